// The single-text operations name generation is assembled from (those that need no script).
#include "engine/VOKApplication.h"
#include "support/VOK_NSStringAdditions.h"

#include <utility>

namespace {

QString replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    return *VOK_NSStringAdditions::snr(text, search, replacement);
}

// First character upper, every other lower, for each run between white space: what the
// platform calls the capitalized form. A character outside the basic plane is one unit here.
QString capitalized(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const bool space = length == 1 && text.at(i).isSpace();
        result += space ? character : atWordStart ? character.toUpper() : character.toLower();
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
    const QString cased = text.left(1).toUpper() + text.mid(1).toLower();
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
    QString text = QString::number(numbers.value);
    const qsizetype width = QString::number(numbers.referenceValue).size();
    if (text.size() < width)
        text.prepend(QString(width - text.size(), u'0'));
    if (text.size() < numbers.minimumDigits)
        text.prepend(QString(numbers.minimumDigits - text.size(), u'0'));
    return text;
}

QString VOKApplication::changeCase(const QString& text, const QString& theCase) const
{
    using Transform = QString (*)(const QString& text, const QStringList& sentenceEndings);
    static const std::pair<QString, Transform> transforms[] = {
        {QStringLiteral("UPPERCASE"), [](const QString& t, const QStringList&) { return t.toUpper(); }},
        {QStringLiteral("lowercase"), [](const QString& t, const QStringList&) { return t.toLower(); }},
        {QStringLiteral("Title Case"), [](const QString& t, const QStringList&) { return capitalized(t); }},
        {QStringLiteral("Sentence case"), sentenceCase},
    };
    for (const auto& [name, transform] : transforms)
        if (name == theCase)
            return transform(text, sentenceEndings);
    return text;
}
