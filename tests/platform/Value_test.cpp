/*
 * Checks how Value reads numbers and booleans out of texts, what readings give for kinds they do
 * not fit, and how Number keeps its objCType encoding while converting when read.
 */
#include "platform/Value.h"

#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

TEST(Value, IntegerReadingOfTexts)
{
    // A text reads as a leading integer after spaces and a sign and stops at the first non-digit;
    // a text with no digits gives 0, and overflow clamps to INT32_MAX or INT32_MIN.
    const struct {
        const char* text;
        qint32 expected;
    } cases[] = {{"12abc", 12}, {"  -7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN}, {"1.9", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Value(QString::fromUtf8(c.text)).intValue(), c.expected) << c.text;
}

TEST(Value, BooleanReadingOfTexts)
{
    // As these cases show, a leading Y or T or a nonzero leading integer reads as true, while "x1"
    // shows that a digit after another character does not count.
    for (const char* yes : {"YES", "true", "1", " 007", "-2", "t"})
        EXPECT_TRUE(Value(QString::fromUtf8(yes)).boolValue()) << yes;
    for (const char* no : {"NO", "false", "0", "", "  ", "x1"})
        EXPECT_FALSE(Value(QString::fromUtf8(no)).boolValue()) << no;
}

TEST(Value, ReadingsOfOtherKindsAreEmpty)
{
    const Value absent;
    EXPECT_TRUE(absent.isAbsent());
    EXPECT_EQ(absent.intValue(), 0);
    EXPECT_FALSE(absent.text());
    EXPECT_TRUE(absent.array().isEmpty());
    EXPECT_FALSE(Value::null().isAbsent());
    EXPECT_FALSE(Value(QStringLiteral("5")).unsignedIntValue());
    EXPECT_FALSE(Value(Date{3}).text());
    EXPECT_EQ(Value(ValueMap{{QStringLiteral("k"), Value::fromInt(4)}})[QStringLiteral("k")].intValue(), 4);
}

TEST(Number, KeepsItsEncodingAndConvertsOnReading)
{
    EXPECT_EQ(Number::fromBool(true).objCType(), 'c');
    EXPECT_EQ(Number::fromLong(-1).objCType(), 'l');
    // unsignedIntValue keeps the low 32 bits: 5 << 30 is 0x140000000, and its low 32 bits are
    // 0x40000000, which is 1 << 30.
    EXPECT_EQ(Number::fromUnsignedLongLong(5ull << 30).unsignedIntValue(), 1u << 30);
    EXPECT_EQ(Number::fromInt(-1).unsignedIntValue(), 0xFFFFFFFFu);
    EXPECT_EQ(Number::fromDouble(2.9).intValue(), 2);
    // Doubles convert by truncating, and values out of range clamp.
    EXPECT_EQ(Number::fromDouble(1e300).intValue(), INT32_MAX);
    // Equality compares numeric values across encodings, so 3 equals 3.0, while -1 and 0xFFFFFFFF
    // differ even though their 32 bits are the same.
    EXPECT_EQ(Number::fromInt(3), Number::fromDouble(3.0));
    EXPECT_FALSE(Number::fromInt(-1) == Number::fromUnsignedInt(0xFFFFFFFF));
}
