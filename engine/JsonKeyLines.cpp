#include "engine/JsonKeyLines.h"

#include <QList>

namespace {

// One open object or array of the text, and where in it the scan is.
struct Level {
    bool isObject = true;
    bool expectingKey = true; ///< in an object: the next text is a key
    QString key;              ///< in an object: the last key read
    qsizetype index = 0;      ///< in an array: the place of the value being read

    QString place() const { return isObject ? key : QString::number(index); }
};

// The end of the text that starts at `start` (its opening quote), past its closing quote.
qsizetype endOfText(QByteArrayView json, qsizetype start)
{
    qsizetype at = start + 1;
    while (at < json.size() && json[at] != '"')
        at += json[at] == '\\' ? 2 : 1;
    return at + 1;
}

// Whether the open levels, down to the key just read, are `path`'s first `length` places.
bool isOnPath(const QList<Level>& levels, const QStringList& path, qsizetype length)
{
    if (levels.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (levels[i].place() != path[i])
            return false;
    return true;
}

} // namespace

qsizetype lineOfJsonKey(QByteArrayView json, const QStringList& path)
{
    QList<Level> levels;
    qsizetype line = 1;
    qsizetype best = 1; // the line of the longest part of the path found
    qsizetype bestLength = 0;
    for (qsizetype at = 0; at < json.size();) {
        const char c = json[at];
        if (c == '"') {
            const qsizetype end = endOfText(json, at);
            if (!levels.isEmpty() && levels.last().isObject && levels.last().expectingKey) {
                levels.last().key = QString::fromUtf8(json.sliced(at + 1, std::max<qsizetype>(end - at - 2, 0)));
                if (levels.size() > bestLength && levels.size() <= path.size() && isOnPath(levels, path, levels.size())) {
                    best = line;
                    bestLength = levels.size();
                    if (bestLength == path.size())
                        return best;
                }
            }
            at = end;
            continue;
        }
        if (c == '{' || c == '[')
            levels.append({c == '{', true, QString(), 0});
        else if ((c == '}' || c == ']') && !levels.isEmpty())
            levels.removeLast();
        else if (c == ':' && !levels.isEmpty())
            levels.last().expectingKey = false;
        else if (c == ',' && !levels.isEmpty()) {
            levels.last().expectingKey = true;
            ++levels.last().index;
        } else if (c == '\n')
            ++line;
        ++at;
    }
    return best;
}
