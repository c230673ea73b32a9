// Date texts of the form "YYYY-MM-DD HH:MM:SS +HHMM" (--date, the settings): a text is read
// only when every field, the offset included, lies in its range, and what is read is written
// back to a text that reads as the same moment.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTimeZones.h"
#include "platform/CalendarFormat.h"
#include "platform/FileNames.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Real offsets run from -12:00 to +14:00; no place is further than 14 hours from UTC.
constexpr int largestOffsetMinutes = 14 * 60;
// Seconds since 2001 of moments well inside the years 1001 and 9998, in any zone.
constexpr double earliestFourDigitYear = -3.1e10;
constexpr double latestFourDigitYear = 2.5e11;

// The offset "±HHMM" that ends an accepted text, in minutes east of UTC.
int offsetMinutesOf(const QString& text)
{
    const QString offset = text.right(5);
    const int minutes = offset.mid(1, 2).toInt() * 60 + offset.mid(3, 2).toInt();
    return offset.startsWith(u'-') ? -minutes : minutes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    useFuzzTimeZone(input.takeByte());
    const QString text = fileNameToText(input.takeRest());
    const std::optional<Date> date = dateWithString(text);
    if (!date)
        return 0;
    fuzzCheck(text.size() == 25, "only texts of the one form are read");
    fuzzCheck(std::abs(offsetMinutesOf(text)) <= largestOffsetMinutes && text.right(2).toInt() <= 59,
              "an offset past 14:00 or with more than 59 minutes is refused");
    // Near the ends of years 1 and 9999 the local date needs other than four digits.
    if (date->seconds < earliestFourDigitYear || date->seconds > latestFourDigitYear)
        return 0;
    const QString written = dateDescription(*date);
    const std::optional<Date> reread = dateWithString(written);
    fuzzCheck(reread.has_value(), "a date read is written back to a text that reads");
    fuzzCheck(reread->seconds == date->seconds, "and reads as the same moment");
    return 0;
}
