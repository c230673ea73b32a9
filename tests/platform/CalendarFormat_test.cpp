/*
 * Tests writing and reading dates. formatCalendarDate expands strftime-style conversions in the
 * local zone; dateDescription writes the fixed form that dateWithString reads back, and
 * dateWithString rejects anything else. Results follow a change of TZ between calls, and dates
 * beyond the calendar are written as its nearest end. The fixture sets the zone before each test.
 */
#include "platform/CalendarFormat.h"

#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// The tests run in a fixed zone with summer time, so offsets and names are known.
class CalendarFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        // tzset makes the C library read the new TZ; without it the change need not take effect.
        setenv("TZ", "Europe/Stockholm", 1);
        tzset();
    }
    // 2006-03-09 14:05:07 local (+0100)
    const Date winter = *dateWithString(QStringLiteral("2006-03-09 14:05:07 +0100"));
};

TEST_F(CalendarFormatTest, ConversionsGiveTheirFields)
{
    // %e pads the day with a space and %j gives the day of the year. An unknown conversion such as
    // %q is kept as written, a trailing lone % is kept, and %% gives one percent sign.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%Y%m%d", "20060309"},
        {"%y-%e-%j", "06- 9-068"},
        {"%H:%M:%S", "14:05:07"},
        {"%I %p", "02 PM"},
        {"%a %A %b %B", "Thu Thursday Mar March"},
        {"%z %Z", "+0100 CET"},
        {"%F %T", "2006-03-09 14:05:07"},
        {"100%% %q", "100% %q"},
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCalendarDate(winter, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;
}

TEST_F(CalendarFormatTest, DescriptionRoundTripsThroughDateWithString)
{
    const QString text = dateDescription(winter);
    EXPECT_EQ(text, QStringLiteral("2006-03-09 14:05:07 +0100"));
    EXPECT_EQ(dateWithString(text), winter);
    const Date summer = *dateWithString(QStringLiteral("2006-07-01 00:00:00 +0000"));
    // The same form in summer: midnight UTC is written as 02:00 local with the +0200 offset.
    EXPECT_EQ(dateDescription(summer), QStringLiteral("2006-07-01 02:00:00 +0200"));
}

TEST_F(CalendarFormatTest, FollowsAChangeOfTheLocalZone)
{
    // The zone is changed between two calls on the same date, so the zone must be read at each
    // call and not kept from an earlier one.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(dateDescription(winter), QStringLiteral("2006-03-09 13:05:07 +0000"));
    setenv("TZ", "Europe/Stockholm", 1);
    tzset();
    EXPECT_EQ(dateDescription(winter), QStringLiteral("2006-03-09 14:05:07 +0100"));
}

// Dates no calendar can write: where a 64-bit millisecond count ends or overflows, not a number,
// infinite. Each is written as the nearest end of the years 1 to 9999, in every zone, with
// names from the tables (the day of the week differs by zone).
TEST_F(CalendarFormatTest, DatesBeyondTheCalendarAreWrittenAsItsNearestEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Date::fromUnixSeconds takes a count from 1970, while Date{...} takes its value as it stands.
    // Far-future values and infinity go to the last day, and far-past values, minus infinity and
    // NaN go to the first.
    const struct {
        const char* what;
        Date date;
        const char* expected;
    } cases[] = {
        {"two hours before the count overflows", Date::fromUnixSeconds(9223372036850000.0), "9999 Dec December"},
        {"past a 64-bit count", Date::fromUnixSeconds(9.3e15), "9999 Dec December"},
        {"far before", Date::fromUnixSeconds(-9.3e15), "0001 Jan January"},
        {"infinity", Date{infinity}, "9999 Dec December"},
        {"minus infinity", Date{-infinity}, "0001 Jan January"},
        {"not a number", Date{nan}, "0001 Jan January"},
    };
    // The zones lie far east, far west, at +14 and at UTC, so the clamped end must stay inside the
    // years in each. Only the weekday's length is checked, since the day itself differs by zone.
    for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles", "Pacific/Kiritimati", "UTC"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (const auto& c : cases) {
            EXPECT_EQ(formatCalendarDate(c.date, QStringLiteral("%Y %b %B")), QString::fromUtf8(c.expected))
                << c.what << " in " << zone;
            EXPECT_EQ(formatCalendarDate(c.date, QStringLiteral("%a")).size(), 3) << c.what << " in " << zone;
        }
    }
}

TEST_F(CalendarFormatTest, DateWithStringReadsOnlyTheExactForm)
{
    // Date{0} is 2001-01-01 00:00:00 UTC. Each offset is subtracted from the written time, so all
    // four texts name the same instant, and +1400 and -1400 are the furthest offsets accepted.
    EXPECT_EQ(dateWithString(QStringLiteral("2001-01-01 00:00:00 +0000")), Date{0});
    EXPECT_EQ(dateWithString(QStringLiteral("2001-01-01 01:00:00 +0100")), Date{0});
    EXPECT_EQ(dateWithString(QStringLiteral("2001-01-01 14:00:00 +1400")), Date{0}) << "the furthest zone east";
    EXPECT_EQ(dateWithString(QStringLiteral("2000-12-31 10:00:00 -1400")), Date{0});
    // Rejected are a missing time or offset, a month or day that does not exist, a leading
    // character, offset minutes of 60, offsets beyond fourteen hours, and the empty string.
    for (const char* bad : {"2001-01-01", "2001-01-01 00:00:00", "2001-13-01 00:00:00 +0000",
                            "2001-02-30 00:00:00 +0000", "x2001-01-01 00:00:00 +0000", "2001-01-01 00:00:00 +0060",
                            "2024-05-05 10:00:00 +1500", "2024-05-05 10:00:00 -1401", "2024-05-05 10:00:00 +9959", ""})
        EXPECT_FALSE(dateWithString(QString::fromUtf8(bad))) << bad;
}

} // namespace
