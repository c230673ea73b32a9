#include "cli/Report.h"

#include "platform/CalendarFormat.h"

namespace {

constexpr qsizetype widestOldName = 40;

const char* const resetColour = "\033[0m";
const char* const dimColour = "\033[2m";
const char* const newColour = "\033[32m";
const char* const refusedColour = "\033[31m";

bool isChange(const RowReport& row)
{
    return row.record.include && row.record.newName != row.record.original;
}

bool isTrouble(const RowReport& row)
{
    return row.verdict.state == RowState::Refused || row.verdict.state == RowState::Failed;
}

// A name as one printable line: control characters, the escapes of bytes that are not UTF-8
// (lone surrogates U+DC80..U+DCFF) and any other lone surrogate written as backslash escapes.
// A surrogate pair is one character and printed as such, whatever its low half.
QString printable(const QString& name)
{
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

void appendJsonVerdict(QByteArray& out, const RowVerdict& verdict)
{
    out += ", \"status\": \"";
    out += rowStateKey(verdict.state);
    out += '"';
    if (verdict.reasonId == ReasonId::None) {
        out += ", \"reason_id\": null, \"reason\": null";
        return;
    }
    out += ", \"reason_id\": \"";
    out += reasonKey(verdict.reasonId);
    out += "\", \"reason\": ";
    appendJsonString(out, verdict.reason);
}

} // namespace

ReportSummary summarize(const QList<RowReport>& rows)
{
    ReportSummary s;
    s.rows = rows.size();
    for (const auto& row : rows) {
        const RowState state = row.verdict.state;
        s.changes += isChange(row) && state != RowState::Refused ? 1 : 0;
        s.refused += state == RowState::Refused ? 1 : 0;
        s.failed += state == RowState::Failed ? 1 : 0;
        s.renamed += state == RowState::Renamed ? 1 : 0;
    }
    return s;
}

void writeTable(const QList<RowReport>& rows, bool all, bool colour, bool applied, const LineWriter& writeLine)
{
    QList<const RowReport*> shown;
    qsizetype width = 0;
    for (const auto& row : rows) {
        if (!all && !isChange(row) && !isTrouble(row))
            continue;
        shown.append(&row);
        width = std::max(width, std::min(widestOldName, printable(row.record.original).size()));
    }
    QString line;
    for (const RowReport* row : shown) {
        const bool trouble = isTrouble(*row);
        const QString mark = trouble ? QStringLiteral("! ") : isChange(*row) ? QStringLiteral("  ") : QStringLiteral("= ");
        line = painted(mark + printable(row->record.original).leftJustified(width), dimColour, colour);
        line += QStringLiteral(" -> ");
        line += painted(printable(row->record.newName), trouble ? refusedColour : newColour, colour);
        if (trouble)
            line += painted(QStringLiteral("  (%1: %2)").arg(rowStateKey(row->verdict.state), row->verdict.reason),
                            refusedColour, colour);
        line += u'\n';
        writeLine(line);
    }
    writeLine(summaryLine(summarize(rows), applied) + u'\n');
}

QByteArray formatJson(const QList<RowReport>& rows)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRecord& r = rows[i].record;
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
        appendJsonVerdict(out, rows[i].verdict);
        out += '}';
    }
    out += rows.isEmpty() ? "]\n" : "\n]\n";
    return out;
}
