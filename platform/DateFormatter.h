// DateFormatter: writes dates with a calendar format and reads texts written with it.
#pragma once

#include "platform/Date.h"

#include <QString>

#include <optional>

/// A formatter for one calendar format (see formatCalendarDate), for a date field of a window.
/// Reading understands the numeric conversions %Y %y %m %d %e %j %H %I %M %S %p %z %F %T %R %D
/// and %%, with the text between them as written; parts the format lacks are those of
/// 2001-01-01 00:00:00 in the local time zone. With natural language allowed, a text in the
/// form "YYYY-MM-DD HH:MM:SS ±HHMM" is read too.
class DateFormatter {
public:
    DateFormatter(QString dateFormat, bool allowNaturalLanguage)
        : format_(std::move(dateFormat)), naturalLanguage_(allowNaturalLanguage) {}

    const QString& dateFormat() const { return format_; }
    bool allowsNaturalLanguage() const { return naturalLanguage_; }

    /// `date` in the local time zone, written with the format.
    QString stringForDate(Date date) const;
    /// The date a text written with the format stands for; nothing when it does not fit the
    /// format, names a day that does not exist, or the format holds a conversion reading
    /// does not understand.
    std::optional<Date> dateFromString(const QString& text) const;

private:
    QString format_;
    bool naturalLanguage_;
};
