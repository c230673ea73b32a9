#include "cli/HelpDocument.h"

#include <QRegularExpression>

namespace {

qsizetype indentOf(const QString& line)
{
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == u' ')
        ++indent;
    return indent;
}

// Adds a line to the block before it, a blank between.
void goOn(HelpBlock& block, const QString& line)
{
    QString& text = block.text;
    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + line.trimmed();
}

// The entry a line indented by two spaces starts.
HelpBlock entryOf(const QString& line)
{
    const QString rest = line.mid(2);
    const qsizetype gap = rest.indexOf(QStringLiteral("  "));
    if (gap < 0)
        return {HelpBlock::Kind::Entry, rest.trimmed(), QString()};
    return {HelpBlock::Kind::Entry, rest.left(gap), rest.mid(gap).trimmed()};
}

// Where `name` ends in an entry's tag, spelt as an option of its own (not the start of a longer
// one); -1 when the tag does not name it.
qsizetype endOfName(const QString& tag, const QString& name)
{
    const QRegularExpression spelled(QStringLiteral("(^|[ ,])") + QRegularExpression::escape(name)
                                     + QStringLiteral("(?=$|[ ,=])"));
    const QRegularExpressionMatch found = spelled.match(tag);
    return found.hasMatch() ? found.capturedEnd() : -1;
}

// The value word after the option that ends at `end` of an entry's tag: "TEXT" of "--prefix
// TEXT", "[MIN]" of "--prefix-zeros [MIN]", "SECONDS" of "--code-time-limit=SECONDS"; "" when
// none follows.
QString valueAfter(const QString& tag, qsizetype end)
{
    static const QRegularExpression value(QStringLiteral("^[ =]([^ ,]+)"));
    const QRegularExpressionMatch word = value.match(tag.mid(end));
    return word.hasMatch() && !word.captured(1).startsWith(u'-') ? word.captured(1) : QString();
}

// The first clause of a description: up to its first ";", or its first line's worth.
QString summaryOf(const QString& text)
{
    QString summary = text.section(u';', 0, 0).trimmed();
    constexpr qsizetype longest = 70;
    if (summary.size() > longest)
        summary = summary.left(summary.lastIndexOf(u' ', longest)) + QStringLiteral("...");
    return summary;
}

} // namespace

QList<HelpBlock> helpBlocks(const QString& help)
{
    QList<HelpBlock> blocks;
    bool open = false; // whether the next line may go on with the last block
    for (const QString& line : help.split(u'\n')) {
        const qsizetype indent = indentOf(line);
        if (line.trimmed().isEmpty() || line.startsWith(QStringLiteral("Usage:"))) {
            open = false;
        } else if (indent == 2) {
            blocks.append(entryOf(line));
            open = true;
        } else if (open && (indent > 2 || blocks.last().kind == HelpBlock::Kind::Paragraph)) {
            goOn(blocks.last(), line);
        } else {
            blocks.append({HelpBlock::Kind::Paragraph, QString(), line.trimmed()});
            open = true;
        }
    }
    for (HelpBlock& block : blocks)
        if (block.kind == HelpBlock::Kind::Paragraph && block.text.endsWith(u':')) {
            block.kind = HelpBlock::Kind::Heading;
            block.text.chop(1);
        }
    return blocks;
}

QList<OptionHelp> optionHelp(const QList<OptionSpelling>& options, const QList<HelpBlock>& blocks)
{
    QList<OptionHelp> helps;
    for (const OptionSpelling& option : options) {
        OptionHelp help{option.names, option.arity, QString(), QStringList(), QString()};
        for (const HelpBlock& block : blocks) {
            qsizetype end = -1;
            for (qsizetype i = 0; i < option.names.size() && end < 0; ++i)
                end = block.kind == HelpBlock::Kind::Entry ? endOfName(block.tag, option.names[i]) : -1;
            if (end < 0)
                continue;
            QString value = option.arity == Arity::None ? QString() : valueAfter(block.tag, end);
            value.remove(u'[').remove(u']');
            help.valueName = value;
            if (value.contains(u'|'))
                help.choices = value.split(u'|');
            help.summary = summaryOf(block.text);
            break;
        }
        helps.append(help);
    }
    return helps;
}
