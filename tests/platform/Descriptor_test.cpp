/*
 * Checks Descriptor's parts: four-char codes, lists, records, events, sharing, the null
 * descriptor, text and numeric coercions, keyword keys and long-date-time conversions. Lists count
 * from 1 and take index 0 as the end when inserting. A record keeps one value per keyword, at that
 * keyword's first position. Coercions give no value instead of a lossy or out-of-range result.
 */
#include "platform/Descriptor.h"

#include "tests/Descriptors.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// When long double has 64 mantissa digits, as in the x87 extended format, only its 10 meaningful
// bytes are copied and the rest stay zero. Equal values therefore give equal bytes whatever the
// padding holds.
Descriptor ldbl(long double value)
{
    QByteArray bytes(16, '\0');
    std::memcpy(bytes.data(), &value, std::numeric_limits<long double>::digits == 64 ? 10 : 16);
    return Descriptor::withData(DescType::float128, bytes);
}

} // namespace

TEST(Descriptor, FourCharCodes)
{
    // The first character lands in the high byte: u, t, x, t read as 0x75, 0x74, 0x78, 0x74.
    EXPECT_EQ(fourCharCode("utxt"), 0x75747874u);
    EXPECT_EQ(fourCharCodeText(fourCharCode("ldt ")), u"ldt "_s);
    EXPECT_EQ(fourCharCodeText(fourCharCode("----")), u"----"_s);
}

TEST(Descriptor, ListsCountFromOneAndAppendAtZero)
{
    Descriptor list = Descriptor::listDescriptor();
    list.insertDescriptor(Descriptor::withInt32(2).shared(), 0);
    list.insertDescriptor(Descriptor::withInt32(3).shared(), 0);
    // After 2 and 3 are appended, inserting 1 at index 1 puts it first, giving 1, 2, 3.
    list.insertDescriptor(Descriptor::withInt32(1).shared(), 1);
    ASSERT_EQ(list.numberOfItems(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(list.descriptorAtIndex(i)->int32Value(), i);
    // Index 0 and one past the end both give null.
    EXPECT_FALSE(list.descriptorAtIndex(0));
    EXPECT_FALSE(list.descriptorAtIndex(4));
    EXPECT_EQ(Descriptor::listDescriptor().numberOfItems(), 0);
}

TEST(Descriptor, RecordsHoldOneFieldPerKeywordInOrder)
{
    Descriptor record = Descriptor::recordDescriptor();
    record.setDescriptor(Descriptor::withString(u"a"_s).shared(), fourCharCode("pnam"));
    record.setDescriptor(Descriptor::withInt32(1).shared(), fourCharCode("indx"));
    // Setting pnam again replaces its value in place, so the record keeps two fields with pnam
    // still first.
    record.setDescriptor(Descriptor::withString(u"b"_s).shared(), fourCharCode("pnam"));
    ASSERT_EQ(record.numberOfItems(), 2);
    EXPECT_EQ(record.keywordForDescriptorAtIndex(1), fourCharCode("pnam"));
    EXPECT_EQ(record.descriptorAtIndex(1)->stringValue(), u"b"_s);
    EXPECT_EQ(record.keywordForDescriptorAtIndex(2), fourCharCode("indx"));
    // Past the end, the keyword reads as 0.
    EXPECT_EQ(record.keywordForDescriptorAtIndex(3), 0u);
    EXPECT_FALSE(record.descriptorForKeyword(fourCharCode("usrf")));
}

TEST(Descriptor, EventsCarryTheirAttributesAndParameters)
{
    const std::int32_t pid = 77;
    const DescriptorRef target = Descriptor::withBytes(DescType::processID, &pid, 4).shared();
    Descriptor event = Descriptor::appleEvent(fourCharCode("ascr"), fourCharCode("psbr"), target, -1, 0);
    event.setParamDescriptor(Descriptor::withString(u"x"_s).shared(), DescKeyword::subroutineName);
    // Setting the same parameter again replaces it, leaving one parameter with the later value.
    event.setParamDescriptor(Descriptor::withString(u"y"_s).shared(), DescKeyword::subroutineName);
    EXPECT_EQ(event.descriptorType(), DescType::appleEvent);
    EXPECT_EQ(event.eventClass(), fourCharCode("ascr"));
    EXPECT_EQ(event.eventID(), fourCharCode("psbr"));
    EXPECT_EQ(event.targetDescriptor(), target);
    EXPECT_EQ(event.returnID(), -1);
    EXPECT_EQ(event.transactionID(), 0);
    EXPECT_EQ(event.numberOfItems(), 1);
    EXPECT_EQ(event.paramDescriptorForKeyword(DescKeyword::subroutineName)->stringValue(), u"y"_s);
    EXPECT_FALSE(event.paramDescriptorForKeyword(DescKeyword::directObject));
}

TEST(Descriptor, SharingKeepsTheSameObject)
{
    const DescriptorRef shared = Descriptor::withInt32(5).shared();
    // shared() on a descriptor already held by a DescriptorRef returns that same reference, while
    // a copy gets a new object that is equal in value.
    EXPECT_EQ(shared->shared(), shared);
    const Descriptor copy = *shared;
    EXPECT_NE(copy.shared(), shared);
    EXPECT_EQ(*copy.shared(), *shared);
}

TEST(Descriptor, NullDescriptorHasNoData)
{
    const Descriptor null = Descriptor::nullDescriptor();
    EXPECT_EQ(null.descriptorType(), DescType::null);
    EXPECT_TRUE(null.data().isEmpty());
    EXPECT_FALSE(null.stringValue());
    EXPECT_FALSE(null.coerceToDescriptorType(DescType::sInt32));
}

TEST(Descriptor, TextTypesCoerceAmongEachOtherKeepingEveryText)
{
    // Each text, including lone low surrogates and a null string, must survive coercion to every
    // text type and read back the same.
    const QString texts[] = {u"plain"_s, u"Ünïcødé 😀"_s, QString(u"raw\xDC80\xDCFF"_s), QString()};
    const FourCharCode types[] = {DescType::plainText, DescType::utf8Text, DescType::cString, DescType::unicodeText};
    for (const QString& text : texts) {
        for (FourCharCode type : types) {
            const auto coerced = Descriptor::withString(text).coerceToDescriptorType(type);
            ASSERT_TRUE(coerced) << fourCharCodeText(type).toStdString();
            EXPECT_EQ(coerced->descriptorType(), type);
            EXPECT_EQ(coerced->stringValue(), text) << fourCharCodeText(type).toStdString();
        }
    }
    // utf8Text holds UTF-8 bytes, and cString adds a terminating NUL, 3 bytes for ab. Reading a
    // cString stops at the first NUL.
    EXPECT_EQ(Descriptor::withString(u"é"_s).coerceToDescriptorType(DescType::utf8Text)->data(), QByteArray("\xC3\xA9"));
    EXPECT_EQ(Descriptor::withString(u"ab"_s).coerceToDescriptorType(DescType::cString)->data(), QByteArray("ab", 3));
    EXPECT_EQ(Descriptor::withData(DescType::cString, QByteArray("ab\0cd", 5)).stringValue(), u"ab"_s);
    // Text never coerces to a number.
    EXPECT_FALSE(Descriptor::withString(u"12"_s).coerceToDescriptorType(DescType::sInt32));
}

TEST(Descriptor, NumericCoercions)
{
    // Integer coercions succeed only when the value fits: -1 to uInt32, 40000 to sInt16 and
    // UINT32_MAX to sInt32 fail. A double becomes an integer only when it is whole and not NaN,
    // and 1 becomes boolean true while 2 fails. true reaches trueValue but false does not. Data
    // too short for its type, lists and numbers-to-text give nothing.
    const struct {
        const char* name;
        Descriptor from;
        FourCharCode to;
        std::optional<Descriptor> expected;
    } cases[] = {
        {"long to doub", Descriptor::withInt32(-7), DescType::float64, scalar(DescType::float64, -7.0)},
        {"shor to magn", scalar<std::int16_t>(DescType::sInt16, 9), DescType::uInt32, scalar<std::uint32_t>(DescType::uInt32, 9)},
        {"negative to magn", Descriptor::withInt32(-1), DescType::uInt32, std::nullopt},
        {"comp to doub", scalar<std::int64_t>(DescType::sInt64, 3), DescType::float64, scalar(DescType::float64, 3.0)},
        {"ldbl to doub", ldbl(2.5L), DescType::float64, scalar(DescType::float64, 2.5)},
        {"doub to ldbl", scalar(DescType::float64, 0.5), DescType::float128, ldbl(0.5L)},
        {"whole doub to long", scalar(DescType::float64, 12.0), DescType::sInt32, Descriptor::withInt32(12)},
        {"fraction to long", scalar(DescType::float64, 1.5), DescType::sInt32, std::nullopt},
        {"too big for shor", Descriptor::withInt32(40000), DescType::sInt16, std::nullopt},
        {"magn max to long", scalar(DescType::uInt32, std::numeric_limits<std::uint32_t>::max()), DescType::sInt32,
         std::nullopt},
        {"doub to sing", scalar(DescType::float64, 0.1), DescType::float32, scalar(DescType::float32, 0.1f)},
        {"nan to long", scalar(DescType::float64, std::numeric_limits<double>::quiet_NaN()), DescType::sInt32,
         std::nullopt},
        {"true to bool", Descriptor::withData(DescType::trueValue, {}), DescType::boolean, Descriptor::withBoolean(true)},
        {"fals to bool", Descriptor::withData(DescType::falseValue, {}), DescType::boolean, Descriptor::withBoolean(false)},
        {"bool to long", Descriptor::withBoolean(true), DescType::sInt32, Descriptor::withInt32(1)},
        {"one to bool", Descriptor::withInt32(1), DescType::boolean, Descriptor::withBoolean(true)},
        {"two to bool", Descriptor::withInt32(2), DescType::boolean, std::nullopt},
        {"false bool to true", Descriptor::withBoolean(false), DescType::trueValue, std::nullopt},
        {"true bool to true", Descriptor::withBoolean(true), DescType::trueValue, Descriptor::withData(DescType::trueValue, {})},
        {"short data", Descriptor::withData(DescType::sInt32, QByteArray(2, '\0')), DescType::float64, std::nullopt},
        {"list to long", Descriptor::listDescriptor(), DescType::sInt32, std::nullopt},
        {"long to text", Descriptor::withInt32(1), DescType::unicodeText, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.from.coerceToDescriptorType(c.to), c.expected) << c.name;
}

// Coercing to a descriptor's own type returns it unchanged, even an sInt32 holding a single byte.
TEST(Descriptor, EveryDescriptorCoercesToItsOwnType)
{
    Descriptor record = Descriptor::recordDescriptor();
    record.setDescriptor(Descriptor::withInt32(1).shared(), fourCharCode("indx"));
    const Descriptor samples[] = {Descriptor::nullDescriptor(), record, Descriptor::withData(DescType::enumerated, "yes "),
                                  Descriptor::withData(DescType::sInt32, "x")};
    for (const Descriptor& d : samples)
        EXPECT_EQ(d.coerceToDescriptorType(d.descriptorType()), d) << fourCharCodeText(d.descriptorType()).toStdString();
}

TEST(Descriptor, TypedReadingsGiveZeroWhereThereIsNoCoercion)
{
    // int32Value coerces, so the whole double 41.0 reads as 41 while text reads 0. booleanValue
    // accepts trueValue, but the text true reads false.
    EXPECT_EQ(scalar(DescType::float64, 41.0).int32Value(), 41);
    EXPECT_EQ(Descriptor::withString(u"5"_s).int32Value(), 0);
    EXPECT_TRUE(Descriptor::withData(DescType::trueValue, {}).booleanValue());
    EXPECT_FALSE(Descriptor::withString(u"true"_s).booleanValue());
}

TEST(Descriptor, KeywordKeysRoundTrip)
{
    // Keys round-trip across the whole 32-bit range, including 0 and the largest value.
    for (FourCharCode keyword : {fourCharCode("pnam"), FourCharCode(1), FourCharCode(0), FourCharCode(0xFFFFFFFF)})
        EXPECT_EQ(Descriptor::keywordFromKey(Descriptor::keywordKey(keyword)), keyword);
    EXPECT_EQ(Descriptor::keywordKey(1), u"«keyword 1»"_s);
    // Only the exact form parses: a decimal with no leading zero that fits 32 bits. An empty
    // number, a leading zero or a number past 32 bits gives nothing.
    for (const QString& other : {u"name"_s, u"«keyword »"_s, u"«keyword 01»"_s, u"«keyword 99999999999»"_s})
        EXPECT_FALSE(Descriptor::keywordFromKey(other)) << other.toStdString();
}

TEST(Descriptor, LongDateTimesAreInverseToTheSecond)
{
    // Absolute time 0 is count 3061152000, and -0.5 rounds down to one second earlier.
    EXPECT_EQ(longDateTimeFromAbsoluteTime(0), 3061152000);
    EXPECT_EQ(absoluteTimeFromLongDateTime(0), -3061152000.0);
    EXPECT_EQ(longDateTimeFromAbsoluteTime(-0.5), 3061151999);
    // Whole seconds round-trip exactly, negative times included.
    for (double t : {0.0, 123456789.0, -3061152000.0, -4000000000.0})
        EXPECT_EQ(absoluteTimeFromLongDateTime(longDateTimeFromAbsoluteTime(t)), t);
    // NaN converts to a count of 0.
    EXPECT_EQ(longDateTimeFromAbsoluteTime(std::numeric_limits<double>::quiet_NaN()), 0);
}
