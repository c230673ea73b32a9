// Values to descriptors by kind, and the routines that turn descriptors back into values.
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/Exception.h"

#include <algorithm>
#include <iterator>

namespace VOK_ScriptSubroutines {

namespace {

// The base behaviour of a collection: a list of its members' descriptors, in order.
DescriptorRef listOf(const ValueList& members)
{
    Descriptor list = Descriptor::listDescriptor();
    // List positions start at 1, so member i goes to position i + 1 and the order is kept.
    for (qsizetype i = 0; i < members.size(); ++i)
        list.insertDescriptor(aeDescriptorValue(members[i]), i + 1);
    return list.shared();
}

// The base behaviour of anything else: Unicode text of its description.
DescriptorRef descriptionOf(const QString& description) { return Descriptor::withString(description).shared(); }

QString dataDescription(const QByteArray& data)
{
    QString hex = QString::fromLatin1(data.toHex());
    // Hex digits are split into groups of 8 (four bytes), counting from the front; positions are
    // filled from the end so earlier ones stay valid. Five bytes give 10 digits: at = 9 / 8 * 8 =
    // 8, giving "01020304 05". Four bytes give at = 0, so no space, and empty data gives "<>".
    for (qsizetype at = (hex.size() - 1) / 8 * 8; at > 0; at -= 8)
        hex.insert(at, u' ');
    return u'<' + hex + u'>';
}

// Keyword keys become record fields; every other key goes, with its value, into 'usrf'.
DescriptorRef recordOf(const ValueMap& dictionary)
{
    Descriptor record = Descriptor::recordDescriptor();
    ValueList userFields;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (const auto keyword = Descriptor::keywordFromKey(it.key())) {
            record.setDescriptor(aeDescriptorValue(it.value()), *keyword);
        } else {
            // Keys that are not keywords go flat into one list, key then value, so the 'usrf' list
            // alternates text and value.
            userFields.append(it.key());
            userFields.append(it.value());
        }
    }
    // A 'usrf' field is added only when some key was not a keyword.
    if (!userFields.isEmpty())
        record.setDescriptor(listOf(userFields), DescKeyword::userFields);
    return record.shared();
}

struct BoxedRow {
    const char* encoding;
    ValueList (*members)(const BoxedStruct&);
};

// A range travels as its start and end, a rectangle as its two corners.
const BoxedRow boxedRows[] = {
    {"{_NSSize=ff}",
     [](const BoxedStruct& b) { return ValueList{Number::fromFloat(float(b.fields[0])), Number::fromFloat(float(b.fields[1]))}; }},
    {"{_NSPoint=ff}",
     [](const BoxedStruct& b) { return ValueList{Number::fromFloat(float(b.fields[0])), Number::fromFloat(float(b.fields[1]))}; }},
    {"{_NSRange=II}",
     [](const BoxedStruct& b) {
         // The end is computed as location plus length in 32-bit unsigned arithmetic, so a sum
         // past 2^32 − 1 wraps.
         const auto location = quint32(b.fields[0]);
         return ValueList{Number::fromUnsignedInt(location), Number::fromUnsignedInt(location + quint32(b.fields[1]))};
     }},
    {"{_NSRect={_NSPoint=ff}{_NSSize=ff}}",
     [](const BoxedStruct& b) {
         const float x = float(b.fields[0]);
         const float y = float(b.fields[1]);
         // Width and height become the far corner: a rect at (10, 20) sized 5 by 8 becomes the
         // list 10, 20, 15, 28.
         return ValueList{Number::fromFloat(x), Number::fromFloat(y), Number::fromFloat(x + float(b.fields[2])),
                          Number::fromFloat(y + float(b.fields[3]))};
     }},
};

DescriptorRef boxedOf(const BoxedStruct& boxed)
{
    // The encoding must match a row exactly; a struct of the same shape under another encoding
    // raises.
    const auto* row = std::find_if(std::begin(boxedRows), std::end(boxedRows),
                                   [&](const BoxedRow& r) { return boxed.objCType == r.encoding; });
    if (row == std::end(boxedRows))
        throw Exception(unsupportedConversion,
                        QStringLiteral("ScriptSubroutines: conversion of an NSNumber with type '%1' to an aeDescriptor is "
                                       "not supported.")
                            .arg(QString::fromLatin1(boxed.objCType)));
    return listOf(row->members(boxed));
}

DescriptorRef dateOf(const Date& date) { return descriptorWithLongDateTime(longDateTimeFromAbsoluteTime(date.seconds)).shared(); }

using KindConversion = DescriptorRef (*)(const Value&);

// By Value::Kind, in its order. An absent value, which no collection can hold on the
// platform, goes as the null descriptor.
constexpr KindConversion kindConversions[] = {
    [](const Value&) { return Descriptor::nullDescriptor().shared(); },
    [](const Value&) { return Descriptor::nullDescriptor().shared(); },
    [](const Value& v) { return Descriptor::withString(*v.text()).shared(); },
    [](const Value& v) { return aeDescriptorValue(*v.number()); },
    [](const Value& v) { return dateOf(*v.date()); },
    [](const Value& v) { return descriptionOf(dataDescription(v.data())); },
    [](const Value& v) { return listOf(v.array()); },
    [](const Value& v) { return recordOf(v.dictionary()); },
    [](const Value& v) { return listOf(v.array()); },
    [](const Value& v) { return boxedOf(*v.boxed()); },
    [](const Value& v) { return descriptionOf(v.url()->toString(QUrl::FullyEncoded)); },
    [](const Value& v) { return v.descriptor()->shared(); },
};

// Only the count is checked: a kind added without an entry stops the build, but the entries must
// still follow the enum's order by hand.
static_assert(std::size(kindConversions) == std::size_t(Value::Kind::Descriptor) + 1);

} // namespace

DescriptorRef aeDescriptorValue(const Value& value)
{
    // Indexes the table directly by kind, so each Value kind has exactly one conversion.
    return kindConversions[std::size_t(value.kind())](value);
}

Value stringWithAEDesc(const DescriptorRef& descriptor)
{
    // A descriptor with no text form gives the absent value instead of raising.
    return Value::fromOptional(descriptor->stringValue());
}

Value arrayWithAEDesc(const DescriptorRef& descriptor)
{
    // Anything the platform cannot coerce to a list gives the absent value; a single item that
    // coerces becomes a one-element array.
    const auto list = descriptor->coerceToDescriptorType(DescType::list);
    if (!list)
        return {};
    ValueList array;
    for (qsizetype i = 1; i <= list->numberOfItems(); ++i)
        array.append(objCObjectValue(list->descriptorAtIndex(i)));
    return array;
}

namespace {

// Pairs of key and value; a key that is no text, or has no value after it, is left out.
void addUserFields(ValueMap& dictionary, const Descriptor& fields)
{
    // Items are read in pairs from position 1; an odd trailing key is skipped. With five items, j
    // is 1 and 3, and then 6 <= 5 ends the loop.
    for (qsizetype j = 1; j + 1 <= fields.numberOfItems(); j += 2) {
        // The pair is dropped when the key's conversion is not text.
        const auto key = objCObjectValue(fields.descriptorAtIndex(j)).text();
        if (key)
            dictionary.insert(*key, objCObjectValue(fields.descriptorAtIndex(j + 1)));
    }
}

} // namespace

Value dictionaryWithAEDesc(const DescriptorRef& descriptor)
{
    const auto record = descriptor->coerceToDescriptorType(DescType::record);
    if (!record)
        return {};
    ValueMap dictionary;
    for (qsizetype i = 1; i <= record->numberOfItems(); ++i) {
        const FourCharCode keyword = record->keywordForDescriptorAtIndex(i);
        const DescriptorRef field = record->descriptorAtIndex(i);
        // A 'usrf' field is expanded into separate entries instead of being stored under its own
        // keyword.
        if (keyword == DescKeyword::userFields)
            addUserFields(dictionary, *field);
        else
            dictionary.insert(Descriptor::keywordKey(keyword), objCObjectValue(field));
    }
    return dictionary;
}

Value dateWithAEDesc(const DescriptorRef& descriptor)
{
    // A descriptor that fails the 'ldt ' coercion reads as 0, which converts to the date of long
    // date time 0 rather than raising.
    return Date{absoluteTimeFromLongDateTime(longDateTimeValue(*descriptor))};
}

Value nullWithAEDesc(const DescriptorRef&)
{
    return Value::null();
}

} // namespace VOK_ScriptSubroutines
