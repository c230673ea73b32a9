// Date: a point in time as seconds since 2001-01-01 00:00:00 GMT.
#pragma once

#include <compare>

/// A moment, counted as the reference-date seconds the behaviour works in.
struct Date {
    double seconds = 0; ///< seconds since 2001-01-01 00:00:00 GMT

    /// Seconds between 1970-01-01 and 2001-01-01, both GMT.
    static constexpr double unixEpochOffset = 978307200.0;

    static constexpr Date fromUnixSeconds(double unixSeconds) { return {unixSeconds - unixEpochOffset}; }
    constexpr double unixSeconds() const { return seconds + unixEpochOffset; }

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};
