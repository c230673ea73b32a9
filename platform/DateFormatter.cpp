/*
 * Reads dates by turning the format into an anchored regular expression with one capture group per
 * conversion, paired in order with a setter that writes the captured text into a DateFields
 * starting at the reference date; the fields are then checked and turned into a Date. Shorthand
 * conversions such as %F are first expanded into their layouts. When natural language is allowed,
 * a date from dateWithString is returned before the format is tried. Writing is handed to
 * formatCalendarDate.
 */
#include "platform/DateFormatter.h"

#include "platform/CalendarFormat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace {

// The date and time fields a text gives, starting from the reference date.
struct DateFields {
    // The defaults are the reference date at midnight; dayOfYear 0 means no %j was read, so month
    // and day are used instead.
    int year = 2001, month = 1, day = 1, dayOfYear = 0, hour = 0, minute = 0, second = 0;
    bool pm = false, twelveHour = false;
    std::optional<int> offsetSeconds;
};

using Setter = void (*)(DateFields& fields, const QString& captured);

// One row per conversion reading understands: the text it matches and what that text sets.
struct Conversion {
    QChar letter;
    const char* pattern;
    Setter set;
};

// Each pattern admits only digits its setter can read; %y maps 00 to 68 into the 2000s and 69 to
// 99 into the 1900s, so "68" gives 2068 and "69" gives 1969.
const Conversion conversions[] = {
    {u'Y', "[0-9]{1,4}", [](DateFields& p, const QString& c) { p.year = c.toInt(); }},
    {u'y', "[0-9]{2}", [](DateFields& p, const QString& c) { p.year = c.toInt() + (c.toInt() < 69 ? 2000 : 1900); }},
    {u'm', "[0-9]{1,2}", [](DateFields& p, const QString& c) { p.month = c.toInt(); }},
    {u'd', "[0-9]{1,2}", [](DateFields& p, const QString& c) { p.day = c.toInt(); }},
    {u'e', " ?[0-9]{1,2}", [](DateFields& p, const QString& c) { p.day = c.trimmed().toInt(); }},
    {u'j', "[0-9]{1,3}", [](DateFields& p, const QString& c) { p.dayOfYear = c.toInt(); }},
    {u'H', "[0-9]{1,2}", [](DateFields& p, const QString& c) { p.hour = c.toInt(); }},
    {u'I', "[0-9]{1,2}",
     [](DateFields& p, const QString& c) {
         p.hour = c.toInt();
         p.twelveHour = true;
     }},
    {u'M', "[0-9]{1,2}", [](DateFields& p, const QString& c) { p.minute = c.toInt(); }},
    {u'S', "[0-9]{1,2}", [](DateFields& p, const QString& c) { p.second = c.toInt(); }},
    {u'p', "[AaPp][Mm]", [](DateFields& p, const QString& c) { p.pm = c.at(0).toUpper() == u'P'; }},
    {u'z', "[+-][0-9]{4}",
     [](DateFields& p, const QString& c) {
         // For "+0530": 5 * 60 + 30 = 330 minutes, so offsetSeconds becomes 19800; a leading minus
         // gives -19800.
         const int minutes = c.mid(1, 2).toInt() * 60 + c.mid(3, 2).toInt();
         p.offsetSeconds = (c.at(0) == u'-' ? -60 : 60) * minutes;
     }},
};

const Conversion* conversionFor(QChar letter)
{
    for (const auto& c : conversions)
        if (c.letter == letter)
            return &c;
    return nullptr;
}

// The conversions that stand for a layout of others, replaced by that layout.
QString expanded(const QString& format)
{
    static const std::pair<QChar, const char*> layouts[] = {
        {u'F', "%Y-%m-%d"}, {u'T', "%H:%M:%S"}, {u'R', "%H:%M"}, {u'D', "%m/%d/%y"}};
    QString result;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A lone % at the very end is kept as written.
        if (format.at(i) != u'%' || i + 1 == format.size()) {
            result += format.at(i);
            continue;
        }
        const QChar letter = format.at(++i);
        const auto layout = std::find_if(std::begin(layouts), std::end(layouts),
                                         [letter](const auto& row) { return row.first == letter; });
        // Unknown letters stay as "%" plus the letter for dateFromString to deal with; the result
        // is not expanded again, so the layouts may hold only basic conversions.
        result += layout != std::end(layouts) ? QString::fromLatin1(layout->second) : u'%' + QString(letter);
    }
    return result;
}

std::optional<Date> dateOf(const DateFields& p)
{
    // %j wins over %m and %d: day 60 of 2001 is 1 January plus 59 days, which is 1 March.
    QDate day = p.dayOfYear > 0 ? QDate(p.year, 1, 1).addDays(p.dayOfYear - 1) : QDate(p.year, p.month, p.day);
    // A twelve-hour 12 becomes 0 before the afternoon is added: "12" AM is 0, "12" PM is 12, "3"
    // PM is 15.
    const int hour = p.twelveHour ? p.hour % 12 + (p.pm ? 12 : 0) : p.hour;
    const QTime time(hour, p.minute, p.second);
    // The 1 to 12 range is checked on the hour as read, because the modulo above would turn 0 or
    // 13 into a valid time.
    if (!day.isValid() || !time.isValid() || (p.twelveHour && (p.hour < 1 || p.hour > 12)))
        return std::nullopt;
    // Without %z the local time zone applies; the whole Unix seconds are then shifted to
    // reference-date seconds.
    const QDateTime moment = p.offsetSeconds ? QDateTime(day, time, QTimeZone(*p.offsetSeconds))
                                             : QDateTime(day, time, Qt::LocalTime);
    return Date::fromUnixSeconds(double(moment.toSecsSinceEpoch()));
}

} // namespace

QString DateFormatter::stringForDate(Date date) const
{
    return formatCalendarDate(date, format_);
}

std::optional<Date> DateFormatter::dateFromString(const QString& text) const
{
    // The natural-language answer, when there is one, is returned before the format is tried.
    if (naturalLanguage_)
        if (const auto fixed = dateWithString(text))
            return fixed;
    const QString format = expanded(format_);
    QString pattern = QStringLiteral("^");
    QList<Setter> setters;
    // Walks the expanded format: literal characters are escaped, %% matches a percent sign, and
    // each conversion adds one capture group and its setter, in the same order.
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != u'%' || i + 1 == format.size()) {
            pattern += QRegularExpression::escape(format.at(i));
            continue;
        }
        const QChar letter = format.at(++i);
        if (letter == u'%') {
            pattern += QStringLiteral("%");
            continue;
        }
        const Conversion* conversion = conversionFor(letter);
        // One conversion reading does not know makes the whole read fail.
        if (!conversion)
            return std::nullopt;
        pattern += u'(' + QString::fromLatin1(conversion->pattern) + u')';
        setters.append(conversion->set);
    }
    // The pattern is anchored at both ends, so any extra text before or after the date fails the
    // match.
    const auto match = QRegularExpression(pattern + u'$').match(text);
    if (!match.hasMatch())
        return std::nullopt;
    DateFields fields;
    // Capture group n + 1 belongs to setter n; a later conversion of the same field overwrites an
    // earlier one.
    for (qsizetype n = 0; n < setters.size(); ++n)
        setters[n](fields, match.captured(int(n + 1)));
    return dateOf(fields);
}
