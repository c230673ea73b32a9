// Dates as texts: calendar formats in the local time zone, and the one fixed parsable form.
#pragma once

#include "platform/Date.h"

#include <QString>
#include <QtGlobal>

#include <optional>

/// `date` written with a strftime-like format in the local time zone, with no locale:
/// %Y %y %m %d %e %H %I %M %S %p %j %a %A %b %B %Z %z %F %T %D %R %n %t %%; an unknown
/// conversion is copied as it stands. A date outside the years 1 to 9999 is written as the
/// nearest end of that span, and one that is not a number (NaN) as its start.
QString formatCalendarDate(Date date, const QString& format);

/// The first conversion of `format` that formatCalendarDate does not know ("%Q", or a "%" at
/// the end), so that a mistyped format can be refused before it writes names; nothing when
/// every conversion is known.
std::optional<QString> unknownCalendarConversion(const QString& format);

/// The moments formatCalendarDate writes on one local calendar day, so that a format of the
/// day alone (%Y %m %d ...) writes them all alike.
struct LocalDay {
    qint64 startMSecs = 0; ///< its first millisecond since 1970, as the conversions count them
    qint64 endMSecs = 0;   ///< the next day's first
    /// Whether `date` is written on this day.
    bool holds(Date date) const;
};

/// The local calendar day formatCalendarDate writes `date` on; empty where it cannot be bounded.
LocalDay localDayOf(Date date);

/// The date of a text of exactly the form "YYYY-MM-DD HH:MM:SS ±HHMM", its offset at most 14 hours
/// from UTC; nothing otherwise.
std::optional<Date> dateWithString(const QString& text);

/// `date` in the local time zone as "YYYY-MM-DD HH:MM:SS ±HHMM", the form dateWithString reads.
QString dateDescription(Date date);

/// The current moment.
Date dateNow();
