/*
 * Turns ASCII brace placeholders into the guillemet placeholders the engine reads.
 * expandAsciiPlaceholders finds each brace pair with no brace inside it and hands its inner text
 * to engineFormOfAscii; when that gives nothing, the braces stay as written. The layout tokens go
 * through one shared table of member pointers, so each engine's own, possibly translated, token
 * texts are read at call time. isEngineLayoutToken reads the same table the other way round.
 */
#include "engine/AsciiPlaceholders.h"

#include "engine/VOKApplication.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The ASCII form of each layout token and the engine field holding its text.
const QList<std::pair<QString, QString VOKApplication::*>>& layoutTokens()
{
    // Built once, on first use; it holds field pointers, not texts, so it serves any engine.
    static const QList<std::pair<QString, QString VOKApplication::*>> tokens = {
        {QStringLiteral("YYYY-MM-DD"), &VOKApplication::YYYY_MM_DD_localized},
        {QStringLiteral("YY-MM-DD"), &VOKApplication::YY_MM_DD_localized},
        {QStringLiteral("MM-DD-YYYY"), &VOKApplication::MM_DD_YYYY_localized},
        {QStringLiteral("MM-DD-YY"), &VOKApplication::MM_DD_YY_localized},
        {QStringLiteral("MM-DD"), &VOKApplication::MM_DD_localized},
        {QStringLiteral("YYYY-DD-MM"), &VOKApplication::YYYY_DD_MM_localized},
        {QStringLiteral("YY-DD-MM"), &VOKApplication::YY_DD_MM_localized},
        {QStringLiteral("DD-MM-YYYY"), &VOKApplication::DD_MM_YYYY_localized},
        {QStringLiteral("DD-MM-YY"), &VOKApplication::DD_MM_YY_localized},
        {QStringLiteral("DD-MM"), &VOKApplication::DD_MM_localized},
    };
    return tokens;
}

} // namespace

std::optional<QString> engineFormOfAscii(const QString& inner, const VOKApplication& engine)
{
    if (inner == u"#")
        return QStringLiteral("\u00ab#\u00bb");
    if (inner == u"folder")
        return QStringLiteral("\u00ab\u0192\u00bb");
    // The space is required: "{date %Y}" becomes «date %Y», while a bare "{date}" matches nothing
    // and stays.
    if (inner.startsWith(u"date "))
        return u"\u00abdate " + inner.mid(5) + u"\u00bb";
    // The tag goes over as written; the engine checks it before anything is named.
    if (inner.startsWith(u"meta:"))
        return u"\u00abmeta:" + inner.mid(5) + u"\u00bb";
    // Matched exactly, case included, so "{yyyy-mm-dd}" is left as it stands.
    for (const auto& [ascii, field] : layoutTokens())
        if (inner == ascii)
            return engine.*field;
    return std::nullopt;
}

bool isEngineLayoutToken(const QString& token, const VOKApplication& engine)
{
    const auto& tokens = layoutTokens();
    return std::any_of(tokens.begin(), tokens.end(), [&](const auto& entry) { return engine.*entry.second == token; });
}

QString expandAsciiPlaceholders(const QString& text, const VOKApplication& engine)
{
    // No braces inside the pair: in "{a{#}b}" only "{#}" matches, giving "{a«#»b}".
    static const QRegularExpression braces(QStringLiteral("\\{([^{}]*)\\}"));
    QString result;
    qsizetype last = 0;
    for (auto it = braces.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        // An unknown inner text puts back the whole match, braces included.
        result += engineFormOfAscii(match.captured(1), engine).value_or(match.captured(0));
        last = match.capturedEnd();
    }
    // The text after the last match, or the whole text when nothing matched.
    result += QStringView(text).mid(last);
    return result;
}
