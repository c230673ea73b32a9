/*
 * Checks flooredInteger, which rounds a double down and gives no value when the input is NaN or
 * infinite or its floor does not fit the target integer type.
 */
#include "platform/Date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(FlooredInteger, RoundsDownAndRefusesWhatTheTypeCannotHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // -2^63 is exact as a double and fits int64, but 2^63 is one past INT64_MAX. 2147483647.9
    // floors to INT32_MAX, while -2147483648.5 floors to one below INT32_MIN and fits only int64.
    const struct {
        const char* what;
        double value;
        std::optional<std::int64_t> as64;
        std::optional<std::int32_t> as32;
    } cases[] = {
        {"a fraction rounds down", 1.75, 1, 1},
        {"below zero too", -1.25, -2, -2},
        {"the lowest 32-bit", -2147483648.0, -2147483648LL, INT32_MIN},
        {"a fraction below it", -2147483648.5, -2147483649LL, std::nullopt},
        {"the highest 32-bit with a fraction", 2147483647.9, 2147483647LL, INT32_MAX},
        {"one past it", 2147483648.0, 2147483648LL, std::nullopt},
        {"2^63 itself", 9223372036854775808.0, std::nullopt, std::nullopt},
        {"-2^63 itself", -9223372036854775808.0, INT64_MIN, std::nullopt},
        {"milliseconds of 9.3e15 seconds", 9.3e18, std::nullopt, std::nullopt},
        {"not a number", nan, std::nullopt, std::nullopt},
        {"infinity", infinity, std::nullopt, std::nullopt},
        {"minus infinity", -infinity, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flooredInteger<std::int64_t>(c.value), c.as64) << c.what;
        EXPECT_EQ(flooredInteger<std::int32_t>(c.value), c.as32) << c.what;
    }
}

} // namespace
