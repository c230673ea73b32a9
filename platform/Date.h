// Date: a point in time as seconds since 2001-01-01 00:00:00 GMT.
#pragma once

#include <cmath>
#include <compare>
#include <limits>
#include <optional>
#include <type_traits>

/// `value` rounded down to a whole `Int`; nothing when it is NaN, infinite or beyond `Int`'s
/// range. Every conversion of a date's double to an integer goes through here: a cast of such
/// a value is undefined, and dates come from file systems, property lists and scripts.
template <typename Int>
std::optional<Int> flooredInteger(double value)
{
    static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
    const double whole = std::floor(value);
    // Both limits are powers of two, so exact as doubles: [-2^(n-1), 2^(n-1)).
    constexpr double lowest = double(std::numeric_limits<Int>::min());
    if (!(whole >= lowest && whole < -lowest))
        return std::nullopt;
    return static_cast<Int>(whole);
}

/// A moment, counted as the reference-date seconds the behaviour works in.
struct Date {
    double seconds = 0; ///< seconds since 2001-01-01 00:00:00 GMT

    /// Seconds between 1970-01-01 and 2001-01-01, both GMT.
    static constexpr double unixEpochOffset = 978307200.0;

    static constexpr Date fromUnixSeconds(double unixSeconds) { return {unixSeconds - unixEpochOffset}; }
    constexpr double unixSeconds() const { return seconds + unixEpochOffset; }

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};
