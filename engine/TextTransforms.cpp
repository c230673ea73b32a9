// The single-text operations name generation is assembled from (those that need no script).
#include "engine/CounterText.h"
#include "engine/VOKApplication.h"
#include "support/VOK_NSStringAdditions.h"

#include <algorithm>
#include <utility>

namespace {

QString replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    return *VOK_NSStringAdditions::snr(text, search, replacement);
}

// Whether the code unit at `i` is a surrogate without its other half: the file-name codec's
// escape of a byte that is not UTF-8, or a stray half a rule produced.
bool isLoneSurrogateAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
    return c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// The length of the character at `i`: a surrogate pair is one character of two units.
qsizetype characterLengthAt(const QString& text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && !isLoneSurrogateAt(text, i) ? 2 : 1;
}

// Qt's case mappings turn a lone surrogate into U+FFFD, which would lose the byte it stands
// for: each run between lone surrogates is mapped on its own and they are kept as they are.
QString mappedKeepingLoneSurrogates(const QString& text, QString (*mapping)(const QString&))
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); }))
        return mapping(text);
    QString result;
    result.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLoneSurrogateAt(text, i))
            continue;
        result += mapping(text.mid(runStart, i - runStart));
        result += text.at(i);
        runStart = i + 1;
    }
    return result + mapping(text.mid(runStart));
}

QString upper(const QString& text)
{
    return mappedKeepingLoneSurrogates(text, [](const QString& run) { return run.toUpper(); });
}

QString lower(const QString& text)
{
    return mappedKeepingLoneSurrogates(text, [](const QString& run) { return run.toLower(); });
}

// First character upper, every other lower, for each run between white space: what the
// platform calls the capitalized form. A character outside the basic plane is one unit here;
// a lone surrogate is a character of its word, kept as it is.
QString capitalized(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = characterLengthAt(text, i);
        const QString character = text.mid(i, length);
        const bool space = length == 1 && text.at(i).isSpace();
        result += space ? character : atWordStart ? upper(character) : lower(character);
        atWordStart = space;
        i += length;
    }
    return result;
}

bool endsWithAny(const QString& word, const QStringList& endings)
{
    for (const QString& ending : endings)
        if (!ending.isEmpty() && word.endsWith(ending))
            return true;
    return false;
}

QString sentenceCase(const QString& text, const QStringList& endings)
{
    if (text.isEmpty())
        return text;
    // The first character, not the first unit: half a pair has no case and would be lost.
    const qsizetype first = characterLengthAt(text, 0);
    const QString cased = upper(text.left(first)) + lower(text.mid(first));
    QStringList words = cased.split(u' ');
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (endsWithAny(words[i], endings))
            words[i + 1] = capitalized(words[i + 1]);
    return words.join(u' ');
}

} // namespace

QString VOKApplication::escapeString(const QString& text)
{
    return replaceAll(replaceAll(text, QStringLiteral("/"), QStringLiteral("\\/")), QStringLiteral("\""),
                      QStringLiteral("\\\""));
}

QString VOKApplication::escapeString_t(const QString& text)
{
    // Backslashes first, so the ones the later steps insert are not doubled.
    return escapeString(replaceAll(text, QStringLiteral("\\"), QStringLiteral("\\\\")));
}

QString VOKApplication::deprefix_string(const QString& text, const QString& prefix)
{
    return !prefix.isEmpty() && text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString VOKApplication::desuffix_string(const QString& text, const QString& suffix)
{
    return *VOK_NSStringAdditions::desuffix_string(text, suffix);
}

bool VOKApplication::stringContains(const QString& text, const QString& subString)
{
    return VOK_NSStringAdditions::containsString(text, subString, true);
}

QString VOKApplication::addLeadingZeros(const LeadingZerosArgs& numbers)
{
    QString text;
    appendZeroPadded(text, numbers.value, std::max<qsizetype>(decimalLength(numbers.referenceValue), numbers.minimumDigits));
    return text;
}

QString VOKApplication::changeCase(const QString& text, CaseChange change) const
{
    using Transform = QString (*)(const QString& text, const QStringList& sentenceEndings);
    static const std::pair<CaseChange, Transform> transforms[] = {
        {CaseChange::Upper, [](const QString& t, const QStringList&) { return upper(t); }},
        {CaseChange::Lower, [](const QString& t, const QStringList&) { return lower(t); }},
        {CaseChange::Title, [](const QString& t, const QStringList&) { return capitalized(t); }},
        {CaseChange::Sentence, sentenceCase},
    };
    for (const auto& [candidate, transform] : transforms)
        if (candidate == change)
            return transform(text, sentenceEndings);
    return text;
}

QString VOKApplication::changeCase(const QString& text, const QString& theCase) const
{
    const auto change = caseChangeNamed(theCase);
    return change ? changeCase(text, *change) : text;
}
