/*
 * Checks the two-way conversion between script values and Apple event style descriptors.
 * aeDescriptorValue turns a Value into a shared descriptor, and objCObjectValue turns a descriptor
 * back into a Value. Each test builds its inputs with the local listOf and text helpers and
 * compares whole descriptors or values, so any change to an element type, order or keyword shows
 * up as a mismatch. The cases cover texts, null, boxed structures, dictionaries, nested lists,
 * dates and the exception thrown for a structure with no conversion.
 */
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/Exception.h"
#include "tests/Descriptors.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace VOK_ScriptSubroutines;

namespace {

Descriptor listOf(std::initializer_list<Descriptor> items)
{
    // Each item is inserted at index 0, which appends, so the list keeps the order it was given
    // in.
    Descriptor list = Descriptor::listDescriptor();
    for (const Descriptor& item : items)
        list.insertDescriptor(item.shared(), 0);
    return list;
}

Descriptor text(const QString& t) { return Descriptor::withString(t); }

} // namespace

TEST(ValueConversions, TextsNullAndAbsent)
{
    // A string that ends in an unpaired surrogate code unit must come through both directions
    // unchanged, not replaced or dropped.
    const QString lone = QString(u"a\xDC80"_s);
    EXPECT_EQ(*aeDescriptorValue(lone), text(lone));
    EXPECT_EQ(objCObjectValue(text(lone).shared()), Value(lone));
    EXPECT_EQ(*aeDescriptorValue(Value::null()), Descriptor::nullDescriptor());
    EXPECT_TRUE(objCObjectValue(Descriptor::nullDescriptor().shared()).isNull());
    // nullWithAEDesc answers null whatever the descriptor holds, while stringWithAEDesc gives
    // absent, not text, for a non-text descriptor.
    EXPECT_TRUE(nullWithAEDesc(Descriptor::withInt32(3).shared()).isNull());
    // A default Value becomes the null descriptor, just as an explicit null does.
    EXPECT_EQ(*aeDescriptorValue(Value()), Descriptor::nullDescriptor());
    EXPECT_TRUE(stringWithAEDesc(Descriptor::withInt32(3).shared()).isAbsent());
}

// Ranges become location and location plus length as unsigned 32-bit numbers, so 5, 3 gives 5, 8.
// Rects become origin and far corner as 32-bit floats, so 10, 20, 30, 40 gives 10, 20, 40, 60.
// Sizes and points keep their two numbers, with integers widened to floats.
TEST(ValueConversions, BoxedStructuresBecomeListsOfNumbers)
{
    const struct {
        BoxedStruct boxed;
        Descriptor expected;
    } cases[] = {
        {BoxedStruct::range(5, 3), listOf({scalar<std::uint32_t>(DescType::uInt32, 5), scalar<std::uint32_t>(DescType::uInt32, 8)})},
        {BoxedStruct::rect(10, 20, 30, 40),
         listOf({scalar(DescType::float32, 10.0f), scalar(DescType::float32, 20.0f), scalar(DescType::float32, 40.0f),
                 scalar(DescType::float32, 60.0f)})},
        {BoxedStruct::size(1.5f, 2), listOf({scalar(DescType::float32, 1.5f), scalar(DescType::float32, 2.0f)})},
        {BoxedStruct::point(-1, 0.25f), listOf({scalar(DescType::float32, -1.0f), scalar(DescType::float32, 0.25f)})},
    };
    // The type string is streamed so that a failing case names its structure.
    for (const auto& c : cases)
        EXPECT_EQ(*aeDescriptorValue(c.boxed), c.expected) << c.boxed.objCType.toStdString();

    // One unsupported member fails the whole list, even after a supported string. The name and
    // reason are compared exactly, and the reason quotes the structure's type string.
    try {
        aeDescriptorValue(ValueList{u"fine"_s, BoxedStruct{"{CGAffineTransform=dddddd}", {}}});
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), u"UnsupportedAEDescriptorConversion"_s);
        EXPECT_EQ(e.reason(), u"ScriptSubroutines: conversion of an NSNumber with type '{CGAffineTransform=dddddd}' to an "
                              "aeDescriptor is not supported."_s);
    }
}

TEST(ValueConversions, DictionariesAndRecordsKeepKeywordAndTextKeys)
{
    // keywordKey(1) gives the text form of keyword 1, so this map mixes a keyword key with a plain
    // text key.
    const QString keyword1 = Descriptor::keywordKey(1);
    const ValueMap dictionary{{u"k"_s, u"v"_s}, {keyword1, u"w"_s}};
    const DescriptorRef record = aeDescriptorValue(dictionary);
    ASSERT_TRUE(record->isRecord());
    // The keyword key becomes a keyword entry of the record. Plain text keys go into the
    // userFields list as alternating key and value descriptors.
    EXPECT_EQ(*record->descriptorForKeyword(1), text(u"w"_s));
    EXPECT_EQ(*record->descriptorForKeyword(DescKeyword::userFields), listOf({text(u"k"_s), text(u"v"_s)}));
    // Converting back restores both kinds of key, so the map survives the round trip.
    EXPECT_EQ(objCObjectValue(record), Value(dictionary));

    // With only keyword keys, no userFields entry is written: the result equals a record that
    // holds just keyword 1, here 2 as a 32-bit integer.
    EXPECT_EQ(*aeDescriptorValue(ValueMap{{keyword1, Number::fromInt(2)}}), [] {
        Descriptor r = Descriptor::recordDescriptor();
        r.setDescriptor(Descriptor::withInt32(2).shared(), 1);
        return r;
    }());
    // An empty map still becomes a record.
    EXPECT_EQ(*aeDescriptorValue(ValueMap{}), Descriptor::recordDescriptor());
}

// userFields is read two items at a time, key then value. A repeated key keeps its last value, so
// "x" ends as "2", and a trailing unpaired item is dropped.
TEST(ValueConversions, UserFieldsPairUpAndLaterKeysWin)
{
    Descriptor record = Descriptor::recordDescriptor();
    record.setDescriptor(listOf({text(u"x"_s), text(u"1"_s), text(u"x"_s), text(u"2"_s), text(u"odd"_s)}).shared(),
                         DescKeyword::userFields);
    EXPECT_EQ(objCObjectValue(record.shared()), Value(ValueMap{{u"x"_s, u"2"_s}}));
}

TEST(ValueConversions, NestedListsAndMembersWithoutConversion)
{
    // An enumerated descriptor has no Value form, so it is kept as the descriptor itself. The
    // final check compares pointers, showing that the same shared object comes back.
    const DescriptorRef odd = Descriptor::withData(DescType::enumerated, "yes ").shared();
    Descriptor inner = listOf({Descriptor::withInt32(1)});
    // Index 0 appends: the checks below find this item after the number 1.
    inner.insertDescriptor(odd, 0);
    const Value v = objCObjectValue(listOf({text(u"a"_s), inner}).shared());
    ASSERT_EQ(v.array().size(), 2);
    EXPECT_EQ(v.array()[0], Value(u"a"_s));
    ASSERT_EQ(v.array()[1].array().size(), 2);
    EXPECT_EQ(v.array()[1].array()[0], Value(Number::fromInt(1)));
    EXPECT_EQ(v.array()[1].array()[1].descriptor(), odd.get());
}

TEST(ValueConversions, DatesTravelAsLongDateTimesToTheSecond)
{
    for (double seconds : {0.0, 86400.75, -100000.0, -3200000000.0, 1.2e9}) {
        const DescriptorRef d = aeDescriptorValue(Date{seconds});
        EXPECT_EQ(d->descriptorType(), DescType::longDateTime);
        EXPECT_EQ(objCObjectValue(d), Value(Date{std::floor(seconds)})) << seconds;
    }
    // The zero date must map to exactly this raw count inside the descriptor.
    EXPECT_EQ(longDateTimeValue(*aeDescriptorValue(Date{0})), 3061152000);
}
