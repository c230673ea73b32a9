/*
 * Tests numbers crossing into descriptors and back. aeDescriptorValue chooses the descriptor type
 * from the number's encoding, and objCObjectValue chooses the number's width from the descriptor
 * type. The VOK_ routines that take a byte count choose between reading the given bytes and
 * converting the receiver. Unsupported sizes or types throw an Exception, whose name and reason
 * expectRaises checks.
 */
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/Exception.h"
#include "tests/Descriptors.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace VOK_ScriptSubroutines;

namespace {

// ADD_FAILURE is not fatal, so the caller's remaining checks still run when no exception comes.
void expectRaises(const std::function<void()>& action, const QString& name, const QString& reason)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << reason.toStdString();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), name);
        EXPECT_EQ(e.reason(), reason);
    }
}

} // namespace

TEST(NumberConversions, NumbersBecomeDescriptorsByTheirEncoding)
{
    const struct {
        Number number;
        Descriptor expected;
    } cases[] = {
        {Number::fromBool(true), Descriptor::withBoolean(true)},
        {Number::fromChar(5), Descriptor::withBoolean(true)},
        {Number::fromChar(0), Descriptor::withBoolean(false)},
        {Number::fromShort(-2), scalar<std::int16_t>(DescType::sInt16, -2)},
        {Number::fromInt(-70000), Descriptor::withInt32(-70000)},
        {Number::fromLong(7), Descriptor::withInt32(7)},
        {Number::fromLongLong((std::int64_t(1) << 53) + 1), scalar(DescType::float64, std::ldexp(1.0, 53))},
        {Number::fromUnsignedChar(200), scalar<std::uint32_t>(DescType::uInt32, 200)},
        {Number::fromUnsignedShort(65535), scalar<std::uint32_t>(DescType::uInt32, 65535)},
        {Number::fromUnsignedInt(4000000000u), scalar<std::uint32_t>(DescType::uInt32, 4000000000u)},
        {Number::fromUnsignedLong(9), scalar<std::uint32_t>(DescType::uInt32, 9)},
        {Number::fromUnsignedLongLong(std::numeric_limits<std::uint64_t>::max()), scalar(DescType::float64, std::ldexp(1.0, 64))},
        {Number::fromFloat(0.5f), scalar(DescType::float32, 0.5f)},
        {Number::fromDouble(0.1), scalar(DescType::float64, 0.1)},
    };
    // Booleans and chars become booleans, nonzero being true. Signed types up to long become 16-
    // or 32-bit integers, and unsigned ones become unsigned 32-bit. long long and unsigned long
    // long become doubles and lose precision: 2^53 + 1 becomes 2^53, and the largest 64-bit value
    // becomes 2^64.
    for (const auto& c : cases)
        EXPECT_EQ(*aeDescriptorValue(c.number), c.expected) << c.number.objCType();
}

TEST(NumberConversions, DescriptorsBecomeNumbersOfTheirWidth)
{
    const struct {
        Descriptor descriptor;
        char type;
        double value;
    } cases[] = {
        {Descriptor::withBoolean(true), 'c', 1},
        {Descriptor::withData(DescType::trueValue, {}), 'c', 1},
        {Descriptor::withData(DescType::falseValue, {}), 'c', 0},
        {scalar<std::int16_t>(DescType::sInt16, -3), 's', -3},
        {Descriptor::withInt32(-1), 'i', -1},
        {scalar(DescType::uInt32, std::numeric_limits<std::uint32_t>::max()), 'I', 4294967295.0},
        {scalar(DescType::float32, 1.5f), 'f', 1.5},
        {scalar(DescType::float64, 0.1), 'f', double(0.1f)},
        {scalar<std::int64_t>(DescType::sInt64, 3), 'f', 3},
    };
    // Booleans read as char 'c', and 16- and 32-bit integers keep their width. Both float widths
    // and 64-bit integers come back as float 'f', so a double of 0.1 reads as double(0.1f).
    for (const auto& c : cases) {
        const Value v = objCObjectValue(c.descriptor.shared());
        ASSERT_TRUE(v.number()) << fourCharCodeText(c.descriptor.descriptorType()).toStdString();
        EXPECT_EQ(v.number()->objCType(), c.type) << fourCharCodeText(c.descriptor.descriptorType()).toStdString();
        EXPECT_EQ(v.number()->doubleValue(), c.value) << fourCharCodeText(c.descriptor.descriptorType()).toStdString();
    }
}

TEST(NumberConversions, ADoubleComesBackAsSinglePrecision)
{
    const Value v = objCObjectValue(scalar(DescType::float64, 0.1).shared());
    // The double is narrowed to float on reading, so it goes back out as a 32-bit float descriptor
    // and 0.1 does not round-trip as a double.
    EXPECT_EQ(*aeDescriptorValue(v), scalar(DescType::float32, 0.1f));
}

TEST(NumberConversions, ByteCountRoutinesByCount)
{
    const Number receiver = Number::fromInt(-5);
    const std::int16_t two = -9;
    const std::uint32_t four = 123;
    const double eight = 2.5;
    // The bytes are read only when the count matches: 2 reads the 16-bit -9, 0 gives an Int32 of
    // the receiver -5, and 3 or -1 give a double of the receiver.
    EXPECT_EQ(*VOK_DescriptorValueWithSignedIntP(receiver, &two, 0), Descriptor::withInt32(-5));
    EXPECT_EQ(*VOK_DescriptorValueWithSignedIntP(receiver, &two, 2), scalar<std::int16_t>(DescType::sInt16, -9));
    EXPECT_EQ(*VOK_DescriptorValueWithSignedIntP(receiver, &two, 3), scalar(DescType::float64, -5.0));
    EXPECT_EQ(*VOK_DescriptorValueWithSignedIntP(receiver, &two, -1), scalar(DescType::float64, -5.0));
    // For unsigned, 4 reads 123 from the pointer, while 2 gives the receiver 7 as unsigned 32-bit.
    EXPECT_EQ(*VOK_DescriptorValueWithUnsignedIntP(Number::fromUnsignedInt(7), &four, 2), scalar<std::uint32_t>(DescType::uInt32, 7));
    EXPECT_EQ(*VOK_DescriptorValueWithUnsignedIntP(receiver, &four, 4), scalar<std::uint32_t>(DescType::uInt32, 123));
    // For floats, 8 reads the double 2.5, 1 gives a 32-bit float of the receiver, and 12 gives a
    // 64-bit one.
    EXPECT_EQ(*VOK_DescriptorValueWithFloatP(receiver, &eight, 1), scalar(DescType::float32, -5.0f));
    EXPECT_EQ(*VOK_DescriptorValueWithFloatP(receiver, &eight, 8), scalar(DescType::float64, 2.5));
    EXPECT_EQ(*VOK_DescriptorValueWithFloatP(receiver, &eight, 12), scalar(DescType::float64, -5.0));

    const std::int8_t minusOne = -1;
    // The same byte, 0xFF, reads as char -1 when signed and as unsigned char 255 when unsigned.
    EXPECT_EQ(VOK_NumberWithSignedIntP(&minusOne, 1).objCType(), 'c');
    EXPECT_EQ(VOK_NumberWithSignedIntP(&minusOne, 1).intValue(), -1);
    EXPECT_EQ(VOK_NumberWithUnsignedIntP(&minusOne, 1).objCType(), 'C');
    EXPECT_EQ(VOK_NumberWithUnsignedIntP(&minusOne, 1).intValue(), 255);
    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
    // Eight bytes read as unsigned keep the 64-bit maximum exactly.
    EXPECT_EQ(VOK_NumberWithUnsignedIntP(&big, 8).unsignedLongLongValue(), big);
}

TEST(NumberConversions, UnsupportedByteCountsRaise)
{
    // Sixteen zero bytes, as many as the largest count given below.
    const double bytes[2] = {};
    const QString invalid = Exception::invalidArgument;
    expectRaises([&] { VOK_DescriptorValueWithFloatP(Number::fromDouble(1), bytes, 6); }, invalid,
                 u"Cannot create an NSAppleEventDescriptor for float with 6 bytes of data."_s);
    expectRaises([&] { VOK_NumberWithSignedIntP(bytes, 3); }, invalid, u"NSNumber: number with 3 bytes not supported."_s);
    expectRaises([&] { VOK_NumberWithUnsignedIntP(bytes, 16); }, invalid, u"NSNumber: number with 16 bytes not supported."_s);
    expectRaises([&] { VOK_NumberWithFloatP(bytes, 2); }, invalid,
                 u"NSNumber: floating point number with 2 bytes not supported."_s);
    // A text descriptor has no number reading, so numberWithAEDesc throws unsupportedConversion.
    expectRaises([&] { numberWithAEDesc(Descriptor::withString(u"1"_s).shared()); }, unsupportedConversion,
                 u"ScriptSubroutines: unsupported conversion of an NSAppleEventDescriptor with type 'utxt' to an aeDescriptor."_s);
}

TEST(NumberConversions, TypedDescriptorsAndTheirReadings)
{
    EXPECT_EQ(int16Value(descriptorWithInt16(-300)), -300);
    EXPECT_EQ(unsignedInt32Value(descriptorWithUnsignedInt32(4000000000u)), 4000000000u);
    EXPECT_EQ(float32Value(descriptorWithFloat32(0.25f)), 0.25f);
    EXPECT_EQ(float64Value(descriptorWithFloat64(1e300)), 1e300);
    EXPECT_EQ(longDateTimeValue(descriptorWithLongDateTime(-5)), -5);
    // Readings coerce first, and give 0 where that is impossible.
    EXPECT_EQ(float64Value(Descriptor::withInt32(7)), 7.0);
    // 70000 is beyond the 16-bit range, and "x" cannot become a date-time, so both read 0.
    EXPECT_EQ(int16Value(Descriptor::withInt32(70000)), 0);
    EXPECT_EQ(longDateTimeValue(Descriptor::withString(u"x"_s)), 0);
}
