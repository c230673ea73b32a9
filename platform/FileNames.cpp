/*
 * Converts between file-name bytes and text. fileNameToText decodes valid UTF-8 and turns every
 * other byte into the lone surrogate U+DC00 plus that byte. textToFileName turns such escapes back
 * into their bytes and encodes everything else as UTF-8. isFileNameText checks that a text
 * survives the trip to bytes and back. Pure ASCII input and text without surrogates both skip the
 * per-unit work.
 */
#include "platform/FileNames.h"

#include <algorithm>

namespace {

// Only bytes of 0x80 or more are ever escaped, because ASCII always decodes as itself; escapes
// therefore fall in U+DC80..U+DCFF, so a lone byte 0xC3 becomes U+DCC3.
constexpr char16_t escapeBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at `i`, and its code point; 0 when the bytes there are
// not one (overlong forms, surrogates and values past U+10FFFF are not valid).
int validSequence(const QByteArray& bytes, qsizetype i, char32_t* codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 are left out because they can only begin overlong two-byte forms, and F5 and above
    // because they would pass U+10FFFF; a continuation byte as lead returns 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is not valid, so its lead byte is escaped instead.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[i + k]);
        if (!isContinuation(byte))
            return 0;
        value = (value << 6) | (byte & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 minimum, so it is overlong; ED A0 80 decodes to
    // U+D800, a surrogate; both are rejected.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool hasSurrogate(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
}

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

} // namespace

QString fileNameToText(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char32_t c = byte;
        // On failure only the lead byte is escaped and decoding resumes at the next byte, so FF 41
        // gives U+DCFF followed by 'A'.
        const int length = byte < 0x80 ? 1 : validSequence(bytes, i, &c);
        if (length == 0) {
            text += QChar(char16_t(escapeBase + byte));
            ++i;
            continue;
        }
        // Code points of U+10000 and above need a surrogate pair in UTF-16.
        if (QChar::requiresSurrogates(c))
            text.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
        else
            text += QChar(char16_t(c));
        i += length;
    }
    return text;
}

QByteArray textToFileName(const QString& text)
{
    // Every path of every row comes through here several times: text without surrogates is
    // plain UTF-8.
    if (!hasSurrogate(text))
        return text.toUtf8();
    QByteArray out;
    // Three bytes per unit is the most any unit needs, since a surrogate pair gives four bytes for
    // two units.
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A proper pair is taken first, so its low half, which lies in the escape range, is never
        // read as a byte.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF) {
            out += char(c.unicode() - escapeBase);
        } else if (c.isSurrogate()) {
            // Any other lone surrogate, such as U+D800 alone or U+DC41, becomes the three bytes of
            // U+FFFD and does not come back as itself.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, c.unicode());
        }
    }
    return out;
}

// The escapes U+DCC3 U+DCA9 give the bytes C3 A9, which decode back as é rather than as the two
// escapes, so that text fails the check.
bool isFileNameText(const QString& text)
{
    // Text without surrogates is plain UTF-8 both ways.
    return !hasSurrogate(text) || fileNameToText(textToFileName(text)) == text;
}
