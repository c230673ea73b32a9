/*
 * Turns a batch's rows and their verdicts into either a table with one line a row or a JSON array,
 * both handed out piece by piece through the caller's writer. The table passes each name through
 * printable so that it stays on one line, pads the old names to a shared width and ends with the
 * summary line from summarize. The JSON writer builds each row's object with appendJsonString,
 * appendJsonDate and appendJsonVerdict and flushes its buffer only between rows. Both index
 * verdicts.rows by the position in records, so the two lists must have the same length and order.
 */
#include "cli/Report.h"

#include "platform/CalendarFormat.h"

#include <algorithm>

namespace {

// The old-name column is padded to the longest shown name, up to this many characters; a longer
// name is not cut, so its arrow stands further right. With shown names of 5 and 60 characters the
// width is 40: the first is padded to 40, and the second is printed whole.
constexpr qsizetype widestOldName = 40;

const char* const resetColour = "\033[0m";
const char* const dimColour = "\033[2m";
const char* const newColour = "\033[32m";
const char* const refusedColour = "\033[31m";

// Pieces of JSON are handed on once they are this long.
constexpr qsizetype jsonPieceSize = 64 * 1024;

bool isChange(const ItemRecord& record)
{
    return record.include && record.newName != record.original;
}

bool isTrouble(const RowVerdict& verdict)
{
    return verdict.state == RowState::Refused || verdict.state == RowState::Failed;
}

bool isShown(const ReportRows& report, qsizetype row, bool all)
{
    return all || isChange(report.records[row]) || isTrouble(report.verdicts.rows[row]);
}

bool needsPrintableEscape(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'\\' || c.isSurrogate();
}

// A name as one printable line: control characters, the escapes of bytes that are not UTF-8
// (lone surrogates U+DC80..U+DCFF) and any other lone surrogate written as backslash escapes.
// A surrogate pair is one character and printed as such, whatever its low half.
QString printable(const QString& name)
{
    // Most names need no escape and are shown as they are, without a copy.
    if (std::none_of(name.cbegin(), name.cend(), needsPrintableEscape))
        return name;
    // Each character is checked once, in order; a high surrogate followed by a low one is copied
    // as a pair, and the index skips the low half. A byte escape U+DC9F is written as \x9f, the
    // code less 0xDC00, while a control such as U+0001 becomes \x01; the backslash itself is
    // doubled so that a name holding a backslash cannot look like an escape.
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            out += name.mid(i++, 2);
        else if (c == u'\n')
            out += u"\\n";
        else if (c == u'\t')
            out += u"\\t";
        else if (c == u'\\')
            out += u"\\\\";
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QChar(u'0'));
        else if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            out += QStringLiteral("\\x%1").arg(uint(c.unicode() - 0xDC00), 2, 16, QChar(u'0'));
        else if (c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

QString painted(const QString& text, const char* colour, bool enabled)
{
    return enabled ? QString::fromLatin1(colour) + text + QString::fromLatin1(resetColour) : text;
}

// The renamed and failed counts are added only when applied is set.
QString summaryLine(const ReportSummary& s, bool applied)
{
    QString line = QStringLiteral("%1 rows, %2 changes, %3 refused").arg(s.rows).arg(s.changes).arg(s.refused);
    if (applied)
        line += QStringLiteral(", %1 renamed, %2 failed").arg(s.renamed).arg(s.failed);
    return line;
}

bool needsJsonEscape(QChar c)
{
    return c == u'"' || c == u'\\' || c.unicode() < 0x20 || c.isSurrogate();
}

void appendJsonString(QByteArray& out, const QString& text)
{
    out += '"';
    if (std::none_of(text.cbegin(), text.cend(), needsJsonEscape)) {
        out += text.toUtf8();
        out += '"';
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            out += text.mid(i++, 2).toUtf8();
        } else if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c.unicode());
        } else if (c.unicode() < 0x20 || c.isSurrogate()) {
            out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0')).toLatin1();
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

void appendJsonDate(QByteArray& out, const std::optional<Date>& date)
{
    if (date)
        appendJsonString(out, dateDescription(*date));
    else
        out += "null";
}

void appendJsonVerdict(QByteArray& out, const RowVerdict& verdict, const QString& reason)
{
    out += ", \"status\": \"";
    out += rowStateKey(verdict.state);
    out += '"';
    // Both reason keys are always written, null when the row has none, so every object has the
    // same keys.
    if (verdict.reasonId == ReasonId::None) {
        out += ", \"reason_id\": null, \"reason\": null";
        return;
    }
    out += ", \"reason_id\": \"";
    out += reasonKey(verdict.reasonId);
    out += "\", \"reason\": ";
    appendJsonString(out, reason);
}

} // namespace

// A refused row never counts as a change, even when its new name differs; a failed or renamed row
// that changes a name counts both in changes and in its own total.
ReportSummary summarize(const ReportRows& report)
{
    ReportSummary s;
    s.rows = report.records.size();
    for (qsizetype i = 0; i < report.records.size(); ++i) {
        const RowState state = report.verdicts.rows[i].state;
        s.changes += isChange(report.records[i]) && state != RowState::Refused ? 1 : 0;
        s.refused += state == RowState::Refused ? 1 : 0;
        s.failed += state == RowState::Failed ? 1 : 0;
        s.renamed += state == RowState::Renamed ? 1 : 0;
    }
    return s;
}

void writeTable(const ReportRows& report, bool all, bool colour, bool applied, const LineWriter& writeLine)
{
    const qsizetype rows = report.records.size();
    // A first pass over the shown rows finds the width, so each line can be handed on as soon as
    // it is built without the table being held.
    qsizetype width = 0;
    for (qsizetype i = 0; i < rows; ++i)
        if (isShown(report, i, all))
            width = std::max(width, std::min(widestOldName, printable(report.records[i].original).size()));
    QString line;
    for (qsizetype i = 0; i < rows; ++i) {
        if (!isShown(report, i, all))
            continue;
        const ItemRecord& record = report.records[i];
        const RowVerdict& verdict = report.verdicts.rows[i];
        const bool trouble = isTrouble(verdict);
        // The mark is "! " for a refused or failed row, two spaces for a change, and "= " for a
        // row kept as it is, which is shown only with all.
        const QString mark = trouble ? QStringLiteral("! ") : isChange(record) ? QStringLiteral("  ") : QStringLiteral("= ");
        line = painted(mark + printable(record.original).leftJustified(width), dimColour, colour);
        line += QStringLiteral(" -> ");
        line += painted(printable(record.newName), trouble ? refusedColour : newColour, colour);
        if (trouble)
            line += painted(QStringLiteral("  (%1: %2)").arg(rowStateKey(verdict.state), report.verdicts.reason(i)),
                            refusedColour, colour);
        line += u'\n';
        writeLine(line);
    }
    writeLine(summaryLine(summarize(report), applied) + u'\n');
}

void writeJson(const ReportRows& report, const ByteWriter& write)
{
    // A row after the first is preceded by ",\n  {", so an empty report is "[]" and any other ends
    // with the bracket on its own line.
    QByteArray out = "[";
    for (qsizetype i = 0; i < report.records.size(); ++i) {
        const ItemRecord& r = report.records[i];
        out += i ? ",\n  {" : "\n  {";
        out += "\"include\": ";
        out += r.include ? "true" : "false";
        out += ", \"original\": ";
        appendJsonString(out, r.original);
        out += ", \"new\": ";
        appendJsonString(out, r.newName);
        out += ", \"location\": ";
        appendJsonString(out, r.location);
        out += ", \"creation\": ";
        appendJsonDate(out, r.creation);
        out += ", \"modification\": ";
        appendJsonDate(out, r.modification);
        out += ", \"size\": ";
        out += r.size ? QByteArray::number(*r.size) : QByteArray("\"-\"");
        appendJsonVerdict(out, report.verdicts.rows[i], report.verdicts.reason(i));
        out += '}';
        // The buffer is flushed only after a whole row, once it holds at least 64 KiB, so each
        // piece ends between objects; a single row longer than that still goes out in one piece.
        if (out.size() >= jsonPieceSize) {
            write(out);
            out.truncate(0);
        }
    }
    out += report.records.isEmpty() ? "]\n" : "\n]\n";
    write(out);
}
