/*
 * Reads and checks the lists by which names are given as text. One kind is a list of OLD,NEW or
 * OLD<TAB>NEW lines. The other is a list of names, one a line, written out for editing and read
 * back. Bytes become lines through textLines and lines become fields by CSV or TAB rules. Names
 * become text through fileNameToText. A problem comes back as a one-line reason, most of them
 * naming the line. renameListProblem then checks the renames once each has a location, keyed by
 * folder plus name.
 */
#include "cli/RenameList.h"

#include "platform/FileNames.h"

#include <QHash>

#include <algorithm>

namespace {

// The lines of a text as a person wrote it: without a byte-order mark, CR LF read as LF, and
// the break after the last line not taken for the start of another.
QList<QByteArray> textLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A text of nothing, or of only the mark, has no lines rather than one empty line.
    if (bytes.isEmpty())
        return {};
    QList<QByteArray> lines = bytes.split('\n');
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped; "a\n\n" keeps one empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    // The CR is taken off only at a line's end, so a CR inside a line stays part of the name.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

QString lineError(qsizetype line, const QString& reason)
{
    // Lines are counted from 1, as a person reads them.
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

// The fields of one CSV record, or why it does not read.
std::variant<QList<QByteArray>, QString> csvFields(const QByteArray& line)
{
    QList<QByteArray> fields;
    qsizetype i = 0;
    for (;;) {
        QByteArray field;
        // A quoted field: "a""b" reads as a"b.
        if (i < line.size() && line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size())
                    return QStringLiteral("a quoted name has no closing quote");
                // A quote ends the field unless a second quote follows it.
                if (line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"'))
                    break;
                if (line[i] == '"')
                    ++i; // a quote written twice is one quote
                field += line[i];
            }
            // After the closing quote only a comma or the end of the line may follow, so "ab"x is
            // refused.
            if (++i < line.size() && line[i] != ',')
                return QStringLiteral("text follows a closing quote (a quote inside a quoted name is written twice)");
        } else {
            const qsizetype comma = line.indexOf(',', i);
            // An unquoted field runs to the next comma or, with none, to the end; mid with -1
            // takes the rest.
            field = line.mid(i, comma < 0 ? -1 : comma - i);
            if (field.contains('"'))
                return QStringLiteral("a quote inside a name that is not quoted (quote the whole name, the quote twice)");
            i = comma < 0 ? line.size() : comma;
        }
        fields.append(field);
        // A trailing comma still yields a field: "a," goes round once more and reads "a" and an
        // empty name.
        if (i >= line.size())
            return fields;
        ++i; // past the comma
    }
}

// The two names of one line, or why the line does not hold two.
std::variant<QList<QByteArray>, QString> lineFields(const QByteArray& line, bool tabs)
{
    if (!tabs) {
        auto fields = csvFields(line);
        if (const auto* names = std::get_if<QList<QByteArray>>(&fields); names && names->size() != 2)
            return QStringLiteral("a line is OLD,NEW: two names, not %1 (quote a name that holds a comma)")
                .arg(names->size());
        return fields;
    }
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 2)
        return QStringLiteral("a line is OLD<TAB>NEW: one TAB, not %1").arg(fields.size() - 1);
    return fields;
}

} // namespace

std::variant<QList<ListedRename>, QString> readRenameList(const QByteArray& bytes)
{
    const QList<QByteArray> lines = textLines(bytes);
    // One TAB anywhere makes every line TAB-separated, so commas are then part of names.
    const bool tabs = std::any_of(lines.cbegin(), lines.cend(), [](const QByteArray& l) { return l.contains('\t'); });
    QList<ListedRename> renames;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Empty lines are skipped but still count, so errors name the line as it stands in the
        // file.
        if (lines[i].isEmpty())
            continue;
        auto fields = lineFields(lines[i], tabs);
        if (const auto* reason = std::get_if<QString>(&fields))
            return lineError(i + 1, *reason);
        const auto& names = std::get<QList<QByteArray>>(fields);
        // Only the old name is checked here; an empty new name is refused later by
        // renameListProblem, which knows the item's location.
        if (names[0].isEmpty())
            return lineError(i + 1, QStringLiteral("the item to rename is empty"));
        renames.append({i + 1, fileNameToText(names[0]), fileNameToText(names[1])});
    }
    return renames;
}

std::variant<QByteArray, QString> namesForEditing(const QStringList& names)
{
    QByteArray text;
    for (const QString& name : names) {
        // A name holding a line break would split into two lines and shift every later item, so it
        // is refused, with the breaks shown as \n and \r.
        if (name.contains(u'\n') || name.contains(u'\r'))
            return QStringLiteral("\"%1\" holds a line break, which a list of a name a line cannot show")
                .arg(QString(name).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")));
        text += textToFileName(name) + '\n';
    }
    return text;
}

std::variant<QStringList, QString> readEditedNames(const QByteArray& bytes, qsizetype expected)
{
    QList<QByteArray> lines = textLines(bytes);
    // Blank lines past the expected count at the end are dropped: with 3 expected, "a", "b", "c",
    // "" reads as 3 lines.
    while (lines.size() > expected && lines.last().isEmpty())
        lines.removeLast();
    // Lines match items by position, so any other count is refused rather than guessed at.
    if (lines.size() != expected)
        return QStringLiteral("the edited list has %1 lines where it had %2: each line stands for its item, "
                              "so none may be added or taken out").arg(lines.size()).arg(expected);
    QStringList names;
    for (const QByteArray& line : lines)
        names.append(fileNameToText(line));
    return names;
}

std::optional<QString> renameListProblem(const QList<ListedName>& names)
{
    // value() gives 0 for an unseen key, and lines count from 1, so 0 means not seen yet.
    QHash<QString, qsizetype> lineOfItem;
    QHash<QString, qsizetype> lineOfTarget;
    for (const ListedName& name : names) {
        if (name.newName.isEmpty())
            return lineError(name.line, QStringLiteral("the new name of %1 is empty").arg(name.location + name.original));
        if (name.newName.contains(u'/'))
            return lineError(name.line, QStringLiteral("the new name \"%1\" holds a \"/\": an item is renamed "
                                                       "within its folder").arg(name.newName));
        const QString item = name.location + name.original;
        // The same item named on two lines is refused, naming both lines.
        if (const qsizetype other = lineOfItem.value(item))
            return QStringLiteral("lines %1 and %2 both rename %3").arg(other).arg(name.line).arg(item);
        lineOfItem.insert(item, name.line);
        const QString target = name.location + name.newName;
        // Two renames to one target in the same folder are refused; a target that is another
        // line's item passes this check, so a swap is not refused here.
        if (const qsizetype other = lineOfTarget.value(target))
            return QStringLiteral("lines %1 and %2 both name an item \"%3\" in %4")
                .arg(other).arg(name.line).arg(name.newName, name.location);
        lineOfTarget.insert(target, name.line);
    }
    return std::nullopt;
}
