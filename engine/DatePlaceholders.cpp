// Date placeholders in prefix and suffix texts: the free-form token and the ten layout tokens.
#include "engine/VOKApplication.h"
#include "platform/CalendarFormat.h"
#include "support/VOK_NSStringAdditions.h"

namespace {

using namespace VOK_NSStringAdditions;

const QString dateOpening = QStringLiteral("«date ");
const QString dateClosing = QStringLiteral("»");

struct DateParts {
    QString year4;
    QString year2;
    QString month;
    QString day;
};

DateParts datePartsOf(Date date)
{
    // One formatting for the three numbers: each one costs a conversion to local time.
    const QStringList parts = formatCalendarDate(date, QStringLiteral("%Y %m %d")).split(u' ');
    return {parts.value(0), parts.value(0).mid(2), parts.value(1), parts.value(2)};
}

// The ten layout tokens in the order they are replaced, with the layout each stands for.
struct Layout {
    QString VOKApplication::*token;
    QString (*layout)(const DateParts& p);
};

const Layout layouts[] = {
    {&VOKApplication::YYYY_MM_DD_localized, [](const DateParts& p) -> QString { return p.year4 + u'-' + p.month + u'-' + p.day; }},
    {&VOKApplication::YY_MM_DD_localized, [](const DateParts& p) -> QString { return p.year2 + u'-' + p.month + u'-' + p.day; }},
    {&VOKApplication::MM_DD_YYYY_localized, [](const DateParts& p) -> QString { return p.month + u'-' + p.day + u'-' + p.year4; }},
    {&VOKApplication::MM_DD_YY_localized, [](const DateParts& p) -> QString { return p.month + u'-' + p.day + u'-' + p.year2; }},
    {&VOKApplication::MM_DD_localized, [](const DateParts& p) -> QString { return p.month + u'-' + p.day; }},
    {&VOKApplication::YYYY_DD_MM_localized, [](const DateParts& p) -> QString { return p.year4 + u'-' + p.day + u'-' + p.month; }},
    {&VOKApplication::YY_DD_MM_localized, [](const DateParts& p) -> QString { return p.year2 + u'-' + p.day + u'-' + p.month; }},
    {&VOKApplication::DD_MM_YYYY_localized, [](const DateParts& p) -> QString { return p.day + u'-' + p.month + u'-' + p.year4; }},
    {&VOKApplication::DD_MM_YY_localized, [](const DateParts& p) -> QString { return p.day + u'-' + p.month + u'-' + p.year2; }},
    {&VOKApplication::DD_MM_localized, [](const DateParts& p) -> QString { return p.day + u'-' + p.month; }},
};

QString replaceFreeFormToken(const QString& text, Date date)
{
    // No closing guillemet means no token; checking that first spares the case-folded
    // searches on the many texts without one.
    if (!text.contains(dateClosing) || !containsString(text, dateOpening, false) ||
        !containsString(text, dateClosing, false))
        return text;
    const QString format = *substringFromDelim(text, dateOpening, dateClosing);
    const QString token = dateOpening + format + dateClosing;
    return *snr(text, token, formatCalendarDate(date, format));
}

} // namespace

QString VOKApplication::replaceInsertConstants(const QString& text, Date date) const
{
    QString result = replaceFreeFormToken(text, date);
    std::optional<DateParts> parts;
    for (const auto& [token, layout] : layouts) {
        const QString& tokenText = this->*token;
        if (tokenText.isEmpty() || !result.contains(tokenText))
            continue;
        if (!parts)
            parts = datePartsOf(date);
        result = *snr(result, tokenText, layout(*parts));
    }
    return result;
}
