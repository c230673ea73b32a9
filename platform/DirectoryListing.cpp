#include "platform/DirectoryListing.h"

#include "platform/FileNames.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digit run starting at `i`, without its leading zeros; `i` moves past the run.
QStringView digitRun(QStringView text, qsizetype& i)
{
    while (i < text.size() && text[i] == u'0' && i + 1 < text.size() && isAsciiDigit(text[i + 1]))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    return text.sliced(start, i - start);
}

// Compares two digit runs by value: the longer run (without leading zeros) is larger, runs of
// one length compare digit by digit.
int compareNumbers(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The natural comparison without the final tie-break.
int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            if (const int c = compareNumbers(digitRun(a, i), digitRun(b, j)))
                return c;
            continue;
        }
        const char16_t x = a[i++].toCaseFolded().unicode();
        const char16_t y = b[j++].toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return (i < a.size()) - (j < b.size());
}

EntryKind kindOf(unsigned char type)
{
    switch (type) {
    case DT_UNKNOWN: return EntryKind::Unknown;
    case DT_DIR: return EntryKind::Folder;
    case DT_LNK: return EntryKind::SymbolicLink;
    default: return EntryKind::Other;
    }
}

// A text whose order by code units is the natural order of names up to its final tie-break. A
// digit run becomes "0", its length and its digits without leading zeros: the "0" places it
// among other characters as its first digit would be placed, and within runs the length
// decides before the digits do. Other characters are case folded.
QString naturalSortKey(QStringView name)
{
    QString key;
    key.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size();) {
        if (!isAsciiDigit(name[i])) {
            key += name[i++].toCaseFolded();
            continue;
        }
        const QStringView run = digitRun(name, i);
        key += u'0';
        key += QChar(char16_t(run.size()));
        key += run;
    }
    return key;
}

struct DirectoryCloser {
    void operator()(DIR* d) const { closedir(d); }
};

} // namespace

bool naturalNameLess(const QString& a, const QString& b)
{
    if (const int c = naturalCompare(a, b))
        return c < 0;
    return a < b;
}

QList<qsizetype> naturalOrder(qsizetype count, const std::function<QString(qsizetype)>& nameAt, bool descending)
{
    struct Keyed {
        QString key;
        QString name;
        qsizetype position;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        QString name = nameAt(i);
        keyed.push_back({naturalSortKey(name), std::move(name), i});
    }
    const auto less = [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.name < b.name; };
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const Keyed& a, const Keyed& b) { return descending ? less(b, a) : less(a, b); });
    QList<qsizetype> positions;
    positions.reserve(count);
    for (const Keyed& entry : keyed)
        positions.append(entry.position);
    return positions;
}

std::optional<QList<DirectoryEntry>> directoryListing(const QString& path)
{
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(textToFileName(path).constData()));
    if (!directory)
        return std::nullopt;
    QList<DirectoryEntry> entries;
    while (const dirent* entry = readdir(directory.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries.append({fileNameToText(QByteArray::fromRawData(entry->d_name, qstrlen(entry->d_name))),
                            kindOf(entry->d_type)});
    }
    QList<DirectoryEntry> sorted;
    sorted.reserve(entries.size());
    for (const qsizetype i : naturalOrder(entries.size(), [&entries](qsizetype i) { return entries[i].name; }))
        sorted.append(std::move(entries[i]));
    return sorted;
}

std::optional<QStringList> directoryEntries(const QString& path)
{
    const auto entries = directoryListing(path);
    if (!entries)
        return std::nullopt;
    QStringList names;
    names.reserve(entries->size());
    for (const DirectoryEntry& entry : *entries)
        names.append(entry.name);
    return names;
}
