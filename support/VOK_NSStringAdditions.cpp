/*
 * Text operations that each take an optional subject and, through onSubject, answer absent for an
 * absent subject without running. replaceAll backs both replacement calls. listedCodeUnits turns a
 * list of one-character entries into the code-unit set that the three clean_string calls use.
 * escapedByte and hexDigit read "%XX" for both URL decoders. The containment and delimiter
 * searches go through findText with canonical comparison, and HTML flattening is handed to
 * htmlToPlainText.
 */
#include "support/VOK_NSStringAdditions.h"

#include "platform/TextSearch.h"
#include "support/HtmlText.h"

#include <QSet>
#include <QStringDecoder>

#include <stdexcept>

namespace VOK_NSStringAdditions {

namespace {

// Runs `operation` on a present subject; an absent subject gives an absent answer.
template <typename Operation>
std::optional<QString> onSubject(const std::optional<QString>& subject, Operation operation)
{
    if (!subject)
        return std::nullopt;
    return operation(*subject);
}

QString replaceAll(QString text, const QString& search, const QString& replacement)
{
    // QString::replace inserts between every code unit for an empty search text; here an empty
    // search text replaces nothing.
    if (!search.isEmpty())
        text.replace(search, replacement, Qt::CaseSensitive);
    return text;
}

// Only entries exactly one code unit long count: longer entries, the empty entry and characters
// written as surrogate pairs are ignored.
QSet<char16_t> listedCodeUnits(const QStringList& characters)
{
    QSet<char16_t> units;
    for (const QString& entry : characters)
        if (entry.size() == 1)
            units.insert(entry[0].unicode());
    return units;
}

// -1 marks a character that is not a hexadecimal digit; both cases of A to F are accepted.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The byte of the escape "%XX" at `i`, or -1 when there is none there.
int escapedByte(const QString& text, qsizetype i)
{
    // The escape needs two characters after the '%': for "%4" at the end, i + 2 equals the size
    // and the answer is -1. "%2F" gives 2 * 16 + 15 = 47.
    if (i + 2 >= text.size() || text[i] != u'%')
        return -1;
    const int high = hexDigit(text[i + 1]);
    const int low = hexDigit(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

std::optional<QString> snr(const std::optional<QString>& subject, const QString& search, const QString& replacement)
{
    return onSubject(subject, [&](const QString& s) { return replaceAll(s, search, replacement); });
}

std::optional<QString> snr_batch(const std::optional<QString>& subject, const QStringList& searches,
                                 const QStringList& replacements)
{
    // The lengths are checked before the subject, so a short replacement list throws even for an
    // absent subject. Extra replacements are ignored.
    if (replacements.size() < searches.size())
        throw std::out_of_range("snr_batch: a search text has no replacement");
    return onSubject(subject, [&](QString s) {
        // Each pair runs on the result of the pairs before it, so text one pair inserts can be
        // matched by a later pair. With searches a, b and replacements b, c, "a" becomes "b" and
        // then "c".
        for (qsizetype i = 0; i < searches.size(); ++i)
            s = replaceAll(std::move(s), searches[i], replacements[i]);
        return s;
    });
}

bool containsString(const std::optional<QString>& subject, const QString& text, bool consderingCase)
{
    if (!subject)
        return false;
    if (consderingCase)
        return findText(*subject, text, Comparison::Canonical).has_value();
    // Without case, both sides are lower-cased with QString::toLower before the canonical search.
    return findText(subject->toLower(), text.toLower(), Comparison::Canonical).has_value();
}

std::optional<QString> substringFromDelim(const std::optional<QString>& subject, const QString& open,
                                          const QString& close)
{
    return onSubject(subject, [&](const QString& s) {
        const auto opening = findText(s, open, Comparison::Canonical);
        if (!opening)
            return s;
        // The search for close starts right after open, with start clamped to the size for
        // findText. Examples: "x[ab]y" with "[" and "]" gives start 2, end 4 and "ab". "x[ab" with
        // no close gives end 3 and "a". "x[" gives start 2, end 1 and the empty text.
        const qsizetype start = opening->location + open.size();
        const auto closing = findText(s, close, Comparison::Canonical, std::min(start, s.size()));
        const qsizetype end = closing ? closing->location : s.size() - 1;
        // An opening delimiter that ends the text, with nothing to close it, leaves no text between.
        return end < start ? QString() : s.mid(start, end - start);
    });
}

std::optional<QString> deprefix_string(const std::optional<QString>& subject, const QString& prefix)
{
    return onSubject(subject, [&](const QString& s) {
        // The candidates are the prefix plus a space, the prefix plus a hyphen, then the prefix
        // alone, tried in that order. With prefix "The", "The Cat" and "The-Cat" give "Cat", and
        // "Theory" gives "ory". With an empty prefix, a leading space or hyphen is still removed,
        // because only the empty candidate is skipped.
        for (const QString& separator : QStringLiteral(" |-|").split(u'|')) {
            const QString candidate = prefix + separator;
            if (!candidate.isEmpty() && s.startsWith(candidate))
                return s.mid(candidate.size());
        }
        return s;
    });
}

std::optional<QString> desuffix_string(const std::optional<QString>& subject, const QString& suffix)
{
    return onSubject(subject, [&](const QString& s) {
        return !suffix.isEmpty() && s.endsWith(suffix) ? s.chopped(suffix.size()) : s;
    });
}

std::optional<QString> first_letter(const std::optional<QString>& subject)
{
    return onSubject(subject, [](const QString& s) { return s.size() <= 1 ? s : s.left(1); });
}

std::optional<QString> clean_string(const std::optional<QString>& subject, const QStringList& characters)
{
    // Keeps the listed code units in their order and drops every other one; the set is built once
    // per call.
    return onSubject(subject, [&](const QString& s) {
        const auto listed = listedCodeUnits(characters);
        QString kept;
        for (QChar c : s)
            if (listed.contains(c.unicode()))
                kept += c;
        return kept;
    });
}

std::optional<QString> clean_string_alt(const std::optional<QString>& subject, const QStringList& characters)
{
    // Removal is replacement by the empty text.
    return clean_string_replace(subject, characters, QString());
}

std::optional<QString> clean_string_replace(const std::optional<QString>& subject, const QStringList& characters,
                                            const QString& replacement)
{
    return onSubject(subject, [&](const QString& s) {
        const auto listed = listedCodeUnits(characters);
        QString result;
        result.reserve(s.size());
        for (QChar c : s) {
            if (listed.contains(c.unicode()))
                result += replacement;
            else
                result += c;
        }
        return result;
    });
}

std::optional<QString> flatten_HTML(const std::optional<QString>& subject)
{
    if (!subject)
        return std::nullopt;
    // Short texts are read in Mac OS Roman; one it cannot represent is given back as it is.
    if (subject->isEmpty() || (subject->size() <= 3 && !isMacRomanText(*subject)))
        return subject;
    // Any text longer than three code units is converted, and so is a shorter one that lies within
    // Mac OS Roman.
    return htmlToPlainText(*subject);
}

std::optional<QString> remove_percent_ecapes(const std::optional<QString>& subject)
{
    if (!subject)
        return std::nullopt;
    const QString& s = *subject;
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        if (s[i] != u'%') {
            result += s[i++];
            continue;
        }
        // Each '%' starts a run of consecutive escapes, which are collected as bytes and decoded
        // together, so a multi-byte UTF-8 character written as several escapes becomes one
        // character. A '%' that does not begin a valid escape leaves the run empty, and the whole
        // answer is absent.
        QByteArray bytes;
        for (int byte; (byte = escapedByte(s, i)) >= 0; i += 3)
            bytes += char(byte);
        if (bytes.isEmpty())
            return std::nullopt;
        // A fresh stateless decoder is used for each run, so a character split across two runs by
        // other text is an error, and the answer is absent.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        result += utf8.decode(bytes);
        if (utf8.hasError())
            return std::nullopt;
    }
    return result;
}

std::optional<QString> decode_URL_string(const std::optional<QString>& subject)
{
    return onSubject(subject, [](const QString& s) {
        QString result;
        result.reserve(s.size());
        for (qsizetype i = 0; i < s.size(); ++i) {
            // Each valid escape becomes one character whose code is its byte, so a multi-byte
            // UTF-8 sequence gives one character per byte, unlike remove_percent_ecapes.
            if (s[i] == u'+') {
                result += u' ';
            } else if (s[i] != u'%') {
                result += s[i];
            } else if (const int byte = escapedByte(s, i); byte >= 0) {
                result += QChar(char16_t(byte)); // the byte read as Latin-1
                i += 2;
            } else {
                // A broken escape is kept as written rather than turned into a guess.
                result += s.mid(i, 3);
                // Skipping two more code units copies the '%' and the two units after it
                // unchanged, even a '+' among them. Near the end fewer units are left, and mid
                // takes whatever is there.
                i += 2;
            }
        }
        return result;
    });
}

std::optional<QString> strip_diacritical(const std::optional<QString>& subject)
{
    return onSubject(subject, [](const QString& s) {
        const QString decomposed = s.normalized(QString::NormalizationForm_D);
        QString result;
        result.reserve(decomposed.size());
        for (qsizetype i = 0; i < decomposed.size(); ++i) {
            // A high surrogate followed by another unit is read with it as one code point, while a
            // high surrogate at the end is taken alone. Only code points that are not marks are
            // copied, and a pair is copied whole. Example: "é" decomposes into "e" and U+0301 and
            // comes back as "e".
            const bool pair = decomposed[i].isHighSurrogate() && i + 1 < decomposed.size();
            const char32_t c = pair ? QChar::surrogateToUcs4(decomposed[i], decomposed[i + 1]) : decomposed[i].unicode();
            if (!QChar::isMark(c))
                result += pair ? decomposed.mid(i, 2) : QString(decomposed[i]);
            i += pair ? 1 : 0;
        }
        return result;
    });
}

} // namespace VOK_NSStringAdditions
