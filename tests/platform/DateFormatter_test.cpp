/*
 * Checks DateFormatter reading and writing strftime-style formats, with the zone pinned to
 * Europe/Stockholm so expected descriptions carry +0100 in winter and +0200 in summer. read parses
 * text in a format and returns dateDescription's text, or nothing when parsing fails, so each case
 * compares a single optional string.
 */
#include "tests/QtPrinters.h"
#include "platform/CalendarFormat.h"
#include "platform/DateFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// The tests run in a fixed zone with summer time; descriptions are in local time.
class DateFormatterTest : public testing::Test {
protected:
    // setenv alone does not change the zone the C time functions use; tzset makes them reread TZ.
    void SetUp() override
    {
        setenv("TZ", "Europe/Stockholm", 1);
        tzset();
    }
};

std::optional<QString> read(const QString& format, const QString& text, bool natural = false)
{
    const auto date = DateFormatter(format, natural).dateFromString(text);
    return date ? std::optional<QString>(dateDescription(*date)) : std::nullopt;
}

TEST_F(DateFormatterTest, ReadsWhatItWrites)
{
    const DateFormatter formatter(u"%Y-%m-%d %H:%M:%S"_s, false);
    const Date date = *dateWithString(u"2006-03-09 14:05:07 +0100"_s);
    EXPECT_EQ(formatter.stringForDate(date), u"2006-03-09 14:05:07"_s);
    EXPECT_EQ(formatter.dateFromString(formatter.stringForDate(date)), date);
}

TEST_F(DateFormatterTest, ReadsTheNumericConversions)
{
    struct Case {
        QString format, text;
        std::optional<QString> expected;
    };
    // Fields missing from the format default to 2001-01-01 at midnight, as the %I %p and %e cases
    // show. %j 060 in the leap year 2004 is 29 February, and 12:00 +0500 becomes 08:00 +0100. 31
    // February, the wrong separators, hour 13 with %p and a %A weekday name all fail.
    const Case cases[] = {
        {u"%d.%m.%Y"_s, u"9.3.2006"_s, u"2006-03-09 00:00:00 +0100"_s},
        {u"%F %T"_s, u"2006-07-09 14:05:00"_s, u"2006-07-09 14:05:00 +0200"_s},
        {u"%D %I:%M %p"_s, u"07/09/06 02:05 pm"_s, u"2006-07-09 14:05:00 +0200"_s},
        {u"%I %p"_s, u"12 AM"_s, u"2001-01-01 00:00:00 +0100"_s},
        {u"%Y/%j"_s, u"2004/060"_s, u"2004-02-29 00:00:00 +0100"_s},
        {u"%Y-%m-%d %H:%M %z"_s, u"2006-03-09 12:00 +0500"_s, u"2006-03-09 08:00:00 +0100"_s},
        {u"%e %% %y"_s, u" 5 % 99"_s, u"1999-01-05 00:00:00 +0100"_s},
        {u"%d.%m.%Y"_s, u"31.2.2006"_s, std::nullopt},
        {u"%d.%m.%Y"_s, u"9-3-2006"_s, std::nullopt},
        {u"%I %p"_s, u"13 PM"_s, std::nullopt},
        {u"%A %d"_s, u"Monday 5"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.format, c.text), c.expected) << c.format.toStdString() << " / " << c.text.toStdString();
}

TEST_F(DateFormatterTest, NaturalLanguageAlsoReadsTheFixedForm)
{
    // In natural mode the fixed form with an offset is accepted, 12:00 +0000 becoming 13:00 +0100;
    // in plain mode the same text does not match the format.
    EXPECT_EQ(read(u"%d.%m.%Y"_s, u"2006-03-09 12:00:00 +0000"_s, true), u"2006-03-09 13:00:00 +0100"_s);
    EXPECT_EQ(read(u"%d.%m.%Y"_s, u"2006-03-09 12:00:00 +0000"_s, false), std::nullopt);
}

} // namespace
