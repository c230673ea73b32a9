#include "platform/CalendarFormat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <functional>

namespace {

const std::array<const char16_t*, 7> weekdayNames = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
                                                     u"Friday", u"Saturday", u"Sunday"};
const std::array<const char16_t*, 12> monthNames = {u"January", u"February", u"March",     u"April",
                                                    u"May",     u"June",     u"July",      u"August",
                                                    u"September", u"October", u"November", u"December"};

// The local time zone, made again only when TZ changes. Converting through Qt::LocalTime would
// ask the C library to re-read the zone on every call, a quarter of the time of naming a large
// batch.
const QTimeZone& localZone()
{
    static std::string zoneSetting;
    static QTimeZone zone;
    const char* setting = std::getenv("TZ");
    const std::string current = setting ? std::string("=") + setting : std::string();
    if (!zone.isValid() || current != zoneSetting) {
        zoneSetting = current;
        zone = QTimeZone::systemTimeZone();
    }
    return zone;
}

// The span the conversions write: years of four digits, a day in from each end so that every
// time zone's local time stays inside them. Near the ends of a 64-bit millisecond count the
// local time is not even valid, and its fields are 0.
constexpr qint64 earliestWritableMSecs = -62135510400000; // 0001-01-02 00:00:00 GMT
constexpr qint64 latestWritableMSecs = 253402214399999;   // 9999-12-30 23:59:59.999 GMT

// The millisecond the conversions write for `date`: moved into the writable span; a date that
// is not a number is the earliest, as a missing date is elsewhere.
qint64 writtenMSecs(Date date)
{
    const auto msecs = flooredInteger<qint64>(date.unixSeconds() * 1000.0)
                           .value_or(date.seconds > 0 ? latestWritableMSecs : earliestWritableMSecs);
    return std::clamp(msecs, earliestWritableMSecs, latestWritableMSecs);
}

// The date in the local time zone, as written.
QDateTime localDateTime(Date date)
{
    return QDateTime::fromMSecsSinceEpoch(writtenMSecs(date), localZone());
}

// The entry of a names table for a 1-based field; "" for a field out of its range, as an
// invalid date gives.
template <std::size_t N>
QString nameAt(const std::array<const char16_t*, N>& table, int field)
{
    return field >= 1 && std::size_t(field) <= N ? QString::fromUtf16(table[field - 1]) : QString();
}

QString padded(int value, int width, QChar fill = u'0')
{
    return QString::number(value).rightJustified(width, fill);
}

QString offsetText(int offsetSeconds)
{
    const int minutes = std::abs(offsetSeconds) / 60;
    return (offsetSeconds < 0 ? u"-" : u"+") + padded(minutes / 60, 2) + padded(minutes % 60, 2);
}

int hour12(const QTime& t)
{
    const int h = t.hour() % 12;
    return h == 0 ? 12 : h;
}

using Conversion = std::function<QString(const QDateTime&)>;

// Conversions that stand for a whole layout of other conversions.
const QHash<QChar, QString>& composites()
{
    static const QHash<QChar, QString> table = {
        {u'F', QStringLiteral("%Y-%m-%d")},
        {u'T', QStringLiteral("%H:%M:%S")},
        {u'R', QStringLiteral("%H:%M")},
        {u'D', QStringLiteral("%m/%d/%y")},
    };
    return table;
}

// One row per conversion character: the calendar formats take no locale, so names are English.
const QHash<QChar, Conversion>& conversions()
{
    static const QHash<QChar, Conversion> table = {
        {u'Y', [](const QDateTime& d) { return padded(d.date().year(), 4); }},
        {u'y', [](const QDateTime& d) { return padded(d.date().year() % 100, 2); }},
        {u'm', [](const QDateTime& d) { return padded(d.date().month(), 2); }},
        {u'd', [](const QDateTime& d) { return padded(d.date().day(), 2); }},
        {u'e', [](const QDateTime& d) { return padded(d.date().day(), 2, u' '); }},
        {u'j', [](const QDateTime& d) { return padded(d.date().dayOfYear(), 3); }},
        {u'H', [](const QDateTime& d) { return padded(d.time().hour(), 2); }},
        {u'I', [](const QDateTime& d) { return padded(hour12(d.time()), 2); }},
        {u'M', [](const QDateTime& d) { return padded(d.time().minute(), 2); }},
        {u'S', [](const QDateTime& d) { return padded(d.time().second(), 2); }},
        {u'p', [](const QDateTime& d) { return QString::fromLatin1(d.time().hour() < 12 ? "AM" : "PM"); }},
        {u'A', [](const QDateTime& d) { return nameAt(weekdayNames, d.date().dayOfWeek()); }},
        {u'a', [](const QDateTime& d) { return nameAt(weekdayNames, d.date().dayOfWeek()).left(3); }},
        {u'B', [](const QDateTime& d) { return nameAt(monthNames, d.date().month()); }},
        {u'b', [](const QDateTime& d) { return nameAt(monthNames, d.date().month()).left(3); }},
        {u'Z', [](const QDateTime& d) { return d.timeZoneAbbreviation(); }},
        {u'z', [](const QDateTime& d) { return offsetText(d.offsetFromUtc()); }},
        {u'n', [](const QDateTime&) { return QStringLiteral("\n"); }},
        {u't', [](const QDateTime&) { return QStringLiteral("\t"); }},
        {u'%', [](const QDateTime&) { return QStringLiteral("%"); }},
    };
    return table;
}

QString formatLocal(const QDateTime& local, const QString& format)
{
    QString out;
    out.reserve(format.size() + 16);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar conversion = i + 1 < format.size() ? format[i + 1] : QChar();
        if (format[i] != u'%' || conversion.isNull()) {
            out += format[i];
        } else if (const auto simple = conversions().constFind(conversion); simple != conversions().constEnd()) {
            out += (*simple)(local);
            ++i;
        } else if (const auto layout = composites().constFind(conversion); layout != composites().constEnd()) {
            out += formatLocal(local, *layout);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace

QString formatCalendarDate(Date date, const QString& format)
{
    return formatLocal(localDateTime(date), format);
}

std::optional<QString> unknownCalendarConversion(const QString& format)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        const QChar conversion = i + 1 < format.size() ? format[i + 1] : QChar();
        if (conversion.isNull() || (!conversions().contains(conversion) && !composites().contains(conversion)))
            return format.mid(i, 2);
        ++i;
    }
    return std::nullopt;
}

bool LocalDay::holds(Date date) const
{
    const qint64 msecs = writtenMSecs(date);
    return msecs >= startMSecs && msecs < endMSecs;
}

LocalDay localDayOf(Date date)
{
    const QDate day = localDateTime(date).date();
    const QDateTime start = day.startOfDay(localZone());
    const QDateTime end = day.addDays(1).startOfDay(localZone());
    if (!start.isValid() || !end.isValid())
        return {};
    return {start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch()};
}

std::optional<Date> dateWithString(const QString& text)
{
    // No place on Earth is further than 14 hours from UTC; a larger offset is a typing error,
    // and the zone Qt would make of it is invalid (its moment reads as 1970).
    constexpr int largestOffsetMinutes = 14 * 60;
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2}) ([+-])(\\d{2})(\\d{2})$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    const int offsetMinutes = m.captured(8).toInt() * 60 + m.captured(9).toInt();
    if (!day.isValid() || !time.isValid() || m.captured(9).toInt() > 59 || offsetMinutes > largestOffsetMinutes)
        return std::nullopt;
    const int offset = (m.captured(7) == u"-" ? -1 : 1) * offsetMinutes * 60;
    const QDateTime moment(day, time, QTimeZone(offset));
    if (!moment.isValid())
        return std::nullopt;
    return Date::fromUnixSeconds(double(moment.toSecsSinceEpoch()));
}

QString dateDescription(Date date)
{
    return formatCalendarDate(date, QStringLiteral("%Y-%m-%d %H:%M:%S %z"));
}

Date dateNow()
{
    return Date::fromUnixSeconds(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}
