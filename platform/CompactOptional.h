// CompactOptional: an optional value kept in the space of the value alone, where one value can never occur.
#pragma once

#include <optional>

/// A std::optional<T> that stores "nothing" as a value `T` never takes (`Absent::value()`), so it
/// spends no flag byte and no padding: a table of a million rows with a few optional fields each
/// is megabytes smaller. It reads and converts as std::optional<T> does, so its readers need not
/// know the difference. `Absent::holds(value)` tells whether `value` is that "nothing".
template <typename T, typename Absent>
class CompactOptional {
public:
    constexpr CompactOptional() = default;
    constexpr CompactOptional(std::nullopt_t) {}
    constexpr CompactOptional(const T& value) : m_value(value) {}
    constexpr CompactOptional(const std::optional<T>& value) : m_value(value ? *value : Absent::value()) {}

    constexpr bool has_value() const { return !Absent::holds(m_value); }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr const T& operator*() const { return m_value; }
    constexpr const T* operator->() const { return &m_value; }
    constexpr T value_or(const T& otherwise) const { return has_value() ? m_value : otherwise; }

    constexpr void reset() { m_value = Absent::value(); }

    constexpr operator std::optional<T>() const { return has_value() ? std::optional<T>(m_value) : std::nullopt; }

    // One comparison for each kind of value std::optional compares with, so that none needs a
    // conversion that another could also make.
    friend constexpr bool operator==(const CompactOptional& a, const CompactOptional& b)
    {
        return std::optional<T>(a) == std::optional<T>(b);
    }
    friend constexpr bool operator==(const CompactOptional& a, const std::optional<T>& b) { return std::optional<T>(a) == b; }
    friend constexpr bool operator==(const CompactOptional& a, const T& b) { return std::optional<T>(a) == b; }
    friend constexpr bool operator==(const CompactOptional& a, std::nullopt_t) { return !a.has_value(); }
    /// As std::optional orders: nothing before every value.
    friend constexpr bool operator<(const CompactOptional& a, const CompactOptional& b)
    {
        return std::optional<T>(a) < std::optional<T>(b);
    }

private:
    T m_value = Absent::value();
};
