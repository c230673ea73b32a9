/*
 * Tests the byte formatter both ways: byte counts shown in binary units, with a precision that
 * depends on the unit, the same text carrying the attributes it was given, texts read back into
 * float numbers, and the failures it reports. The display cases show counts below 1024 as whole
 * bytes, KB with one decimal, and MB and GB with two, with GB as the largest unit. Negative counts
 * stay in bytes, and values that are not numbers show as "-".
 */
#include "items/KLOByteFormatter.h"

#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KLOByteFormatter, DisplaysSizesInBinaryUnits)
{
    const KLOByteFormatter formatter;
    // Each case pairs an input with its exact display text. 1048575 picks KB because it is below
    // 1048576, then rounds to "1024.0 KB". 3 << 40 stays in GB as "3072.00 GB".
    const struct {
        Value value;
        const char* expected;
    } cases[] = {
        {Value::fromInt(0), "0 B"},
        {Value::fromInt(1023), "1023 B"},
        {Value::fromInt(1024), "1.0 KB"},
        {Value::fromInt(1536), "1.5 KB"},
        {Value::fromInt((1 << 20) - 1), "1024.0 KB"},
        {Value::fromInt(1 << 20), "1.00 MB"},
        {Number::fromDouble(3.5 * (1 << 20)), "3.50 MB"},
        {Value::fromInt(1 << 30), "1.00 GB"},
        {Value::fromInt((1 << 30) - 1), "1.00 GB"}, // equals BytesPerGB as a 32-bit float
        {Number::fromUnsignedInt(0xFFFFFFFF), "4.00 GB"},
        {Number::fromUnsignedLongLong(5ull << 30), "5.00 GB"},
        {Number::fromLongLong(3LL << 40), "3072.00 GB"},
        {Value::fromInt(-5), "-5 B"},
        {Number::fromLongLong(-(5LL << 30)), "-5368709120 B"},
        {QStringLiteral("-"), "-"},
        {Value(), "-"},
    };
    // The expected text is streamed into the message, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(formatter.stringForObjectValue(c.value), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(KLOByteFormatter, AttributedTextCarriesTheAttributes)
{
    const ValueMap attributes{{QStringLiteral("font"), QStringLiteral("Mono")}};
    const auto text = KLOByteFormatter().attributedStringForObjectValue(Value::fromInt(12), attributes);
    EXPECT_EQ(text.string, QStringLiteral("12 B"));
    EXPECT_EQ(text.attributes, attributes);
}

// Read-back values are floats, so each one is compared as a float with a float tolerance, not as a
// double.
TEST(KLOByteFormatter, ReadsDisplayTextsBack)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1.5 GB", 1.5 * (1 << 30)}, {"2 MB", 2.0 * (1 << 20)}, {"0.5 KB", 512}, {"12 B", 12},
        {" GB", 0}, // the space is skipped, the unit no longer follows, "GB" reads as 0
        {"1.5 GB and 3 B", 1.5 * (1 << 30)},
    };
    for (const auto& c : cases) {
        Value result;
        QString error;
        ASSERT_TRUE(KLOByteFormatter().getObjectValue(&result, QString::fromUtf8(c.text), &error)) << c.text;
        ASSERT_TRUE(result.number()) << c.text;
        EXPECT_EQ(result.number()->objCType(), 'f');
        EXPECT_FLOAT_EQ(result.number()->floatValue(), float(c.expected)) << c.text;
        EXPECT_TRUE(error.isEmpty());
    }
}

// A number without a unit fails with a fixed message.
TEST(KLOByteFormatter, ReportsTextsItCannotRead)
{
    const KLOByteFormatter formatter;
    Value result;
    QString error;
    EXPECT_FALSE(formatter.getObjectValue(&result, QStringLiteral("12"), &error));
    EXPECT_EQ(error, QStringLiteral("Couldn't find unit designation"));

    error.clear();
    // A null result pointer fails even when the text is valid, and so does a null error pointer.
    EXPECT_FALSE(formatter.getObjectValue(nullptr, QStringLiteral("12 B"), &error));
    EXPECT_FALSE(formatter.getObjectValue(&result, QStringLiteral("12"), nullptr));
}

} // namespace
