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

DateParts datePartsOf(const QString& yearMonthDay)
{
    const QStringList parts = yearMonthDay.split(u' ');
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

// Every free-form token, each with its own format, read left to right: a date put in is not read
// again for tokens. A placeholder left as text in a file name is never what its writer meant.
// The closing "»" is the first after the opening, so a "»" before it (the end of a "«#»"
// written first) closes nothing; an opening without a closing after it stays as it is.
QString replaceFreeFormTokens(const QString& text, Date date, DateTextCache& dates)
{
    qsizetype opening = text.indexOf(dateOpening);
    if (opening < 0)
        return text;
    QString result;
    qsizetype from = 0;
    for (; opening >= 0; opening = text.indexOf(dateOpening, from)) {
        const qsizetype formatStart = opening + dateOpening.size();
        const qsizetype closing = text.indexOf(dateClosing, formatStart);
        if (closing < 0)
            break;
        result += QStringView(text).sliced(from, opening - from);
        result += dates.formatted(date, text.sliced(formatStart, closing - formatStart));
        from = closing + dateClosing.size();
    }
    result += QStringView(text).sliced(from);
    return result;
}

} // namespace

QString DateTextCache::formatted(Date date, const QString& format)
{
    const std::pair<double, QString> key{date.seconds, format};
    const auto known = texts_.constFind(key);
    if (known != texts_.cend())
        return *known;
    if (texts_.size() >= 64)
        texts_.clear();
    return *texts_.insert(key, formatCalendarDate(date, format));
}

QString VOKApplication::replaceInsertConstants(const QString& text, Date date) const
{
    return replaceInsertConstants(text, date, formatted_dates);
}

QString VOKApplication::replaceInsertConstants(const QString& text, Date date, DateTextCache& dates) const
{
    QString result = replaceFreeFormTokens(text, date, dates);
    std::optional<DateParts> parts;
    for (const auto& [token, layout] : layouts) {
        const QString& tokenText = this->*token;
        if (tokenText.isEmpty() || !result.contains(tokenText))
            continue;
        if (!parts)
            parts = datePartsOf(dates.formatted(date, QStringLiteral("%Y %m %d")));
        result = *snr(result, tokenText, layout(*parts));
    }
    return result;
}

DateDependence VOKApplication::dateDependenceOf(const QString& text) const
{
    // As replaceInsertConstants reads the text: a free-form token first, then the layouts,
    // which take nothing but the day's "%Y %m %d".
    if (text.contains(dateOpening, Qt::CaseInsensitive))
        return DateDependence::Moment;
    for (const Layout& layout : layouts) {
        const QString& tokenText = this->*layout.token;
        if (!tokenText.isEmpty() && text.contains(tokenText))
            return DateDependence::Day;
    }
    return DateDependence::None;
}

std::unique_ptr<DateFormatter> VOKApplication::make_date_formatter(const QString& format)
{
    return std::make_unique<DateFormatter>(format, true);
}
