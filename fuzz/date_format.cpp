// Calendar formats and the date formatter: any format text with any date, NaN and the ends of
// the range included, in zones east and west of UTC. Names of days and months always come
// from their tables, and what the formatter writes it can be asked to read.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTimeZones.h"
#include "platform/CalendarFormat.h"
#include "platform/DateFormatter.h"
#include "platform/FileNames.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

const QStringList weekdays = {u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s,
                              u"Friday"_s, u"Saturday"_s, u"Sunday"_s};
const QStringList months = {u"January"_s, u"February"_s, u"March"_s,     u"April"_s,
                            u"May"_s,     u"June"_s,     u"July"_s,      u"August"_s,
                            u"September"_s, u"October"_s, u"November"_s, u"December"_s};

// Whether `shown` is one of `names`, whole or cut to its first three letters; a date that has
// no calendar day may show nothing.
bool isNameOrEmpty(const QString& shown, const QStringList& names, bool abbreviated)
{
    return shown.isEmpty() || std::any_of(names.begin(), names.end(), [&](const QString& name) {
               return shown == (abbreviated ? name.left(3) : name);
           });
}

void checkNames(Date date)
{
    const QStringList shown = formatCalendarDate(date, u"%A|%a|%B|%b"_s).split(u'|');
    if (shown.size() != 4) {
        fuzzCheck(shown.join(QString()).isEmpty(), "the four names, or nothing");
        return;
    }
    fuzzCheck(isNameOrEmpty(shown[0], weekdays, false) && isNameOrEmpty(shown[1], weekdays, true),
              "a weekday name comes from the table of weekdays");
    fuzzCheck(isNameOrEmpty(shown[2], months, false) && isNameOrEmpty(shown[3], months, true),
              "a month name comes from the table of months");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    useFuzzTimeZone(input.takeByte());
    const Date date{input.takeValue<double>()};
    const bool naturalLanguage = input.takeByte() & 1;
    const QList<QByteArray> pieces = input.takePieces('\0');
    const QString format = fileNameToText(pieces.value(0));
    const QString text = fileNameToText(pieces.value(1));

    checkNames(date);
    formatCalendarDate(date, format);
    dateDescription(date);
    const DateFormatter formatter(format, naturalLanguage);
    formatter.dateFromString(formatter.stringForDate(date));
    formatter.dateFromString(text);
    return 0;
}
