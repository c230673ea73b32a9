/*
 * Turns HTML into the text a reader would see in one left-to-right pass, and tests text against a
 * Mac OS Roman table. htmlToPlainText scans the markup. It skips comments and names each tag with
 * tagName. A tag then opens or closes a hidden element, forces a line break, or is dropped. Every
 * other character goes to PlainTextBuilder, which collapses white space and line breaks, after
 * characterReference decodes any "&...;" reference. The hidden state is a single closing-tag name,
 * so hidden elements do not nest: only the close that matches the element that started hiding ends
 * it.
 */
#include "support/HtmlText.h"

#include <QHash>
#include <QSet>

namespace {

// The characters of Mac OS Roman's upper half, bytes 0x80 to 0xFF in order.
constexpr char16_t macRomanUpperHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Named references are looked up case-sensitively by the text between '&' and ';', so "Auml" and
// "auml" are separate entries. The table is built once, on first use.
const QHash<QString, char16_t>& namedReferences()
{
    static const QHash<QString, char16_t> table = {
        {QStringLiteral("amp"), u'&'},     {QStringLiteral("lt"), u'<'},      {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},    {QStringLiteral("apos"), u'\''},   {QStringLiteral("nbsp"), 0x00A0},
        {QStringLiteral("copy"), 0x00A9},  {QStringLiteral("reg"), 0x00AE},   {QStringLiteral("trade"), 0x2122},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("mdash"), 0x2014}, {QStringLiteral("ndash"), 0x2013},
        {QStringLiteral("lsquo"), 0x2018}, {QStringLiteral("rsquo"), 0x2019}, {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D}, {QStringLiteral("laquo"), 0x00AB}, {QStringLiteral("raquo"), 0x00BB},
        {QStringLiteral("euro"), 0x20AC},  {QStringLiteral("pound"), 0x00A3}, {QStringLiteral("yen"), 0x00A5},
        {QStringLiteral("cent"), 0x00A2},  {QStringLiteral("sect"), 0x00A7},  {QStringLiteral("deg"), 0x00B0},
        {QStringLiteral("middot"), 0x00B7}, {QStringLiteral("times"), 0x00D7}, {QStringLiteral("divide"), 0x00F7},
        {QStringLiteral("eacute"), 0x00E9}, {QStringLiteral("egrave"), 0x00E8}, {QStringLiteral("agrave"), 0x00E0},
        {QStringLiteral("auml"), 0x00E4},  {QStringLiteral("ouml"), 0x00F6},  {QStringLiteral("uuml"), 0x00FC},
        {QStringLiteral("Auml"), 0x00C4},  {QStringLiteral("Ouml"), 0x00D6},  {QStringLiteral("Uuml"), 0x00DC},
        {QStringLiteral("szlig"), 0x00DF}, {QStringLiteral("ccedil"), 0x00E7}, {QStringLiteral("aring"), 0x00E5},
        {QStringLiteral("oslash"), 0x00F8}, {QStringLiteral("ntilde"), 0x00F1},
    };
    return table;
}

// Elements whose content a reader never sees.
const QSet<QString>& hiddenElements()
{
    static const QSet<QString> names = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("title"),
                                        QStringLiteral("head")};
    return names;
}

// Elements that start and end lines of their own.
const QSet<QString>& blockElements()
{
    static const QSet<QString> names = {
        QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"),  QStringLiteral("h5"), QStringLiteral("h6"),
        QStringLiteral("li"), QStringLiteral("ul"),  QStringLiteral("ol"), QStringLiteral("tr"),
        QStringLiteral("table"), QStringLiteral("blockquote"), QStringLiteral("pre"), QStringLiteral("dt"),
        QStringLiteral("dd"), QStringLiteral("hr")};
    return names;
}

// Builds the visible text, collapsing white space as a browser does.
class PlainTextBuilder {
public:
    void addText(QChar c)
    {
        // White space other than the no-break space only marks a space as pending. That space is
        // written once, before the next visible character, so a run becomes one space and spaces
        // at the start of the text or of a line vanish. Example: "a \n\t b" gives "a b".
        if (c.isSpace() && c != QChar(0x00A0)) {
            pendingSpace_ = !text_.isEmpty() && !text_.endsWith(u'\n');
            return;
        }
        if (pendingSpace_)
            text_ += u' ';
        pendingSpace_ = false;
        text_ += c;
    }
    void addText(const QString& s)
    {
        for (QChar c : s)
            addText(c);
    }
    // With onlyIfNeeded, a newline is added only after text that does not already end a line, so
    // adjacent or nested blocks give one break and an empty start gives none. Without it, as for
    // <br>, each call adds one, so two <br> leave an empty line. A pending space is dropped either
    // way.
    void breakLine(bool onlyIfNeeded)
    {
        pendingSpace_ = false;
        if (!onlyIfNeeded || (!text_.isEmpty() && !text_.endsWith(u'\n')))
            text_ += u'\n';
    }
    // Trailing newlines are trimmed, so a block element closing at the end leaves no empty last
    // line.
    QString result() const
    {
        QString r = text_;
        while (r.endsWith(u'\n'))
            r.chop(1);
        return r;
    }

private:
    QString text_;
    bool pendingSpace_ = false;
};

// The character of the reference "&...;" at `i` and the length it takes, or none.
std::optional<std::pair<QString, qsizetype>> characterReference(const QString& html, qsizetype i)
{
    // The semicolon must lie at most 10 positions after the '&', which caps the body at 9
    // characters. The length returned counts both '&' and ';': for "&amp;" at 0, end is 4 and the
    // length is 5.
    const qsizetype end = html.indexOf(u';', i + 1);
    if (end < 0 || end - i > 10)
        return std::nullopt;
    const QString body = html.mid(i + 1, end - i - 1);
    bool ok = false;
    uint code = 0;
    if (body.startsWith(u"#x") || body.startsWith(u"#X"))
        code = body.mid(2).toUInt(&ok, 16);
    else if (body.startsWith(u'#'))
        code = body.mid(1).toUInt(&ok, 10);
    else if (const auto named = namedReferences().constFind(body); named != namedReferences().constEnd())
        return std::pair{QString(QChar(*named)), end - i + 1};
    // A numeric body that fails to parse (such as "#x" alone), is zero, lies beyond U+10FFFF or
    // names a surrogate gives none, so the caller writes the '&' as plain text.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t c = code;
    // fromUcs4 writes a code above U+FFFF as a surrogate pair, so the text returned can be two
    // code units long.
    return std::pair{QString::fromUcs4(&c, 1), end - i + 1};
}

// The name skips a leading '/', stops at the first character that is not a letter or digit, and is
// lower-cased. "/DIV class=x" gives "div", "br/" gives "br", and "!DOCTYPE html" gives the empty
// name, which is in no set.
QString tagName(const QString& tag)
{
    qsizetype start = tag.startsWith(u'/') ? 1 : 0;
    qsizetype end = start;
    while (end < tag.size() && (tag[end].isLetterOrNumber()))
        ++end;
    return tag.mid(start, end - start).toLower();
}

} // namespace

// Code units below 0x80 always pass, and any other must appear in the table, so the empty text
// passes. Each code unit is checked alone, so each half of a surrogate pair is looked up by
// itself.
bool isMacRomanText(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        if (std::find(std::begin(macRomanUpperHalf), std::end(macRomanUpperHalf), c.unicode())
            == std::end(macRomanUpperHalf))
            return false;
    }
    return true;
}

QString htmlToPlainText(const QString& html)
{
    PlainTextBuilder out;
    QString hiddenUntil; // the closing tag that ends a hidden element
    for (qsizetype i = 0; i < html.size();) {
        // Comments are checked before tags and before the hidden state, so a comment is skipped
        // whole even inside a script. A comment without "-->" runs to the end of the input.
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (html[i] == u'<') {
            const qsizetype end = html.indexOf(u'>', i + 1);
            // A '<' with no '>' after it ends the scan, and the rest of the input is written as
            // text through the builder unless a hidden element is open.
            if (end < 0) {
                if (hiddenUntil.isEmpty())
                    out.addText(html.mid(i));
                break;
            }
            const QString tag = html.mid(i + 1, end - i - 1);
            const QString name = tagName(tag);
            const bool closing = tag.startsWith(u'/');
            // While hiding, every tag except the matching close is ignored, so
            // "<script><b></script>" stops hiding at the one </script>.
            if (!hiddenUntil.isEmpty()) {
                if (closing && name == hiddenUntil)
                    hiddenUntil.clear();
            } else if (!closing && hiddenElements().contains(name) && !tag.endsWith(u'/')) {
                // Hiding starts only for an opening tag that does not end in '/', so "<script/>"
                // hides nothing.
                hiddenUntil = name;
            } else if (name == u"br") {
                // Both "<br>" and "</br>" break the line, since tagName drops the '/'.
                out.breakLine(false);
            } else if (blockElements().contains(name)) {
                // Opening and closing block tags alike break the line, but only where a break is
                // needed.
                out.breakLine(true);
            }
            i = end + 1;
            continue;
        }
        // Characters inside a hidden element are dropped one by one, without decoding references.
        if (!hiddenUntil.isEmpty()) {
            ++i;
            continue;
        }
        if (html[i] == u'&') {
            // An unknown or malformed reference falls through: its '&' is written and the
            // characters after it follow as ordinary text.
            if (const auto reference = characterReference(html, i)) {
                out.addText(reference->first);
                i += reference->second;
                continue;
            }
        }
        out.addText(html[i++]);
    }
    return out.result();
}
