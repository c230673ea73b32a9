#include "cli/ManualPage.h"

namespace {

// Text as roff shows it as written: a backslash is its escape character, "-" a hyphen that
// would not search or paste as the minus of an option, a leading dot or quote a request, and
// a character past ASCII is named by its code point, which every formatter reads whatever the
// encoding it expects.
QString roffText(const QString& text)
{
    QString roff;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\')
            roff += QStringLiteral("\\e");
        else if (c == U'-')
            roff += QStringLiteral("\\-");
        else if (c > 0x7f)
            roff += QStringLiteral("\\[u%1]").arg(QString::number(quint32(c), 16).toUpper().rightJustified(4, u'0'));
        else
            roff += QChar(c);
    }
    if (roff.startsWith(u'.') || roff.startsWith(u'\''))
        roff.prepend(QStringLiteral("\\&"));
    return roff;
}

} // namespace

QString roffOf(const QList<HelpBlock>& blocks)
{
    QString roff;
    for (const HelpBlock& block : blocks) {
        switch (block.kind) {
        case HelpBlock::Kind::Heading: roff += QStringLiteral(".SS ") + roffText(block.text) + u'\n'; break;
        case HelpBlock::Kind::Paragraph: roff += QStringLiteral(".PP\n") + roffText(block.text) + u'\n'; break;
        case HelpBlock::Kind::Entry:
            roff += QStringLiteral(".TP\n\\fB") + roffText(block.tag) + QStringLiteral("\\fR\n");
            if (!block.text.isEmpty())
                roff += roffText(block.text) + u'\n';
            break;
        }
    }
    return roff;
}

QString manualPage(QString page, const QList<HelpBlock>& blocks, const QString& version)
{
    return page.replace(QStringLiteral("@VERSION@"), version).replace(QStringLiteral("@HELP@\n"), roffOf(blocks));
}
