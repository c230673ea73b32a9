// Dates as texts: calendar formats in the local time zone, and the one fixed parsable form.
#pragma once

#include "platform/Date.h"

#include <QString>

#include <optional>

/// `date` written with a strftime-like format in the local time zone, with no locale:
/// %Y %y %m %d %e %H %I %M %S %p %j %a %A %b %B %Z %z %F %T %D %R %n %t %%; an unknown
/// conversion is copied as it stands. A date outside the years 1 to 9999 is written as the
/// nearest end of that span, and one that is not a number (NaN) as its start.
QString formatCalendarDate(Date date, const QString& format);

/// The date of a text of exactly the form "YYYY-MM-DD HH:MM:SS ±HHMM", its offset at most 14 hours
/// from UTC; nothing otherwise.
std::optional<Date> dateWithString(const QString& text);

/// `date` in the local time zone as "YYYY-MM-DD HH:MM:SS ±HHMM", the form dateWithString reads.
QString dateDescription(Date date);

/// The current moment.
Date dateNow();
