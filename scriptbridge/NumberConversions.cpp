// Numbers to descriptors and back, through the byte-count routines; and the typed descriptors.
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

namespace VOK_ScriptSubroutines {

namespace {

// Copies exactly sizeof(T) bytes through memcpy, so `bytes` may have any alignment; the caller
// must supply at least that many bytes.
template <typename T>
T read(const void* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The value of `descriptor` coerced to `type`, read as a `T`; 0 when the coercion fails.
template <typename T>
T coercedValue(const Descriptor& descriptor, FourCharCode type)
{
    const auto coerced = descriptor.coerceToDescriptorType(type);
    // Both a failed coercion and coerced data of any other width give T{}. This keeps the copy
    // from ever reading more or fewer bytes than T holds, but a stored 0 cannot be told apart from
    // a failure.
    return coerced && coerced->data().size() == qsizetype(sizeof(T)) ? read<T>(coerced->data().constData()) : T{};
}

template <typename T>
Descriptor typed(FourCharCode type, T value)
{
    // The byte count is sizeof(T), so the parameter type of each wrapper below fixes the width;
    // descriptorWithInt16, for example, stores 2 bytes.
    return Descriptor::withBytes(type, &value, sizeof value);
}

// Marked [[noreturn]] so the switch defaults below may end in it without returning a value.
[[noreturn]] void raiseInvalid(const QString& reason)
{
    throw Exception(Exception::invalidArgument, reason);
}

} // namespace

// Each writer pairs a descriptor type with one C++ width, and the matching reader below uses the
// same type and width, so a value written here reads back unchanged.
Descriptor descriptorWithInt16(std::int16_t value) { return typed(DescType::sInt16, value); }
Descriptor descriptorWithUnsignedInt32(std::uint32_t value) { return typed(DescType::uInt32, value); }
Descriptor descriptorWithFloat32(float value) { return typed(DescType::float32, value); }
Descriptor descriptorWithFloat64(double value) { return typed(DescType::float64, value); }
Descriptor descriptorWithLongDateTime(LongDateTime value) { return typed(DescType::longDateTime, value); }

std::int16_t int16Value(const Descriptor& d) { return coercedValue<std::int16_t>(d, DescType::sInt16); }
std::uint32_t unsignedInt32Value(const Descriptor& d) { return coercedValue<std::uint32_t>(d, DescType::uInt32); }
float float32Value(const Descriptor& d) { return coercedValue<float>(d, DescType::float32); }
double float64Value(const Descriptor& d) { return coercedValue<double>(d, DescType::float64); }
LongDateTime longDateTimeValue(const Descriptor& d) { return coercedValue<LongDateTime>(d, DescType::longDateTime); }

// Byte counts compare unsigned, so a negative count counts as a very large one.

DescriptorRef VOK_DescriptorValueWithSignedIntP(const Number& receiver, const void* bytes, std::int32_t byteCount)
{
    // The cast sends a negative byteCount to the default branch as a huge count. Counts 0 and 1
    // take the receiver's int instead of the bytes, so the bytes are not read for them.
    switch (std::uint32_t(byteCount)) {
    case 0:
    case 1: return Descriptor::withInt32(receiver.intValue()).shared();
    case 2: return descriptorWithInt16(read<std::int16_t>(bytes)).shared();
    case 4: return Descriptor::withInt32(read<std::int32_t>(bytes)).shared();
    default: {
        const double value = receiver.doubleValue();
        // Widths other than 0, 1, 2 and 4 leave as an 8-byte 'doub' through the float routine. An
        // 8-byte "q" takes this path, and integers above 2^53 lose precision.
        return VOK_DescriptorValueWithFloatP(receiver, &value, sizeof value);
    }
    }
}

DescriptorRef VOK_DescriptorValueWithUnsignedIntP(const Number& receiver, const void* bytes, std::int32_t byteCount)
{
    // Counts 0 to 3 ignore `bytes` and read the receiver as unsigned int, so every unsigned width
    // up to 32 bits becomes 'magn'.
    const auto count = std::uint32_t(byteCount);
    if (count < 4)
        return descriptorWithUnsignedInt32(receiver.unsignedIntValue()).shared();
    if (count == 4)
        return descriptorWithUnsignedInt32(read<std::uint32_t>(bytes)).shared();
    // Counts above 4, and negative counts, go out as a double through the float routine's 8-byte
    // case, so they become 'doub'.
    const double value = double(receiver.unsignedLongLongValue());
    return VOK_DescriptorValueWithFloatP(receiver, &value, sizeof value);
}

DescriptorRef VOK_DescriptorValueWithFloatP(const Number& receiver, const void* bytes, std::int32_t byteCount)
{
    const auto count = std::uint32_t(byteCount);
    // Counts below 4, 0 included, take the receiver's float, so the bytes are not read.
    if (count < 4)
        return descriptorWithFloat32(receiver.floatValue()).shared();
    if (count == 4)
        return descriptorWithFloat32(read<float>(bytes)).shared();
    // The counts 5 to 7 match neither width and raise; the message shows the signed count.
    if (count < 8)
        raiseInvalid(QStringLiteral("Cannot create an NSAppleEventDescriptor for float with %1 bytes of data.").arg(byteCount));
    if (count == 8)
        return descriptorWithFloat64(read<double>(bytes)).shared();
    // Counts above 8, and negative counts after the unsigned cast, read the receiver's double
    // instead of the bytes.
    return descriptorWithFloat64(receiver.doubleValue()).shared();
}

Number VOK_NumberWithSignedIntP(const void* bytes, std::int32_t byteCount)
{
    // No unsigned cast here: a negative count, like any count but 1, 2, 4 or 8, reaches the
    // default and raises.
    switch (byteCount) {
    case 1: return Number::fromChar(read<std::int8_t>(bytes));
    case 2: return Number::fromShort(read<std::int16_t>(bytes));
    case 4: return Number::fromInt(read<std::int32_t>(bytes));
    case 8: return Number::fromLongLong(read<std::int64_t>(bytes));
    default: raiseInvalid(QStringLiteral("NSNumber: number with %1 bytes not supported.").arg(byteCount));
    }
}

Number VOK_NumberWithUnsignedIntP(const void* bytes, std::int32_t byteCount)
{
    switch (byteCount) {
    case 1: return Number::fromUnsignedChar(read<std::uint8_t>(bytes));
    case 2: return Number::fromUnsignedShort(read<std::uint16_t>(bytes));
    case 4: return Number::fromUnsignedInt(read<std::uint32_t>(bytes));
    case 8: return Number::fromUnsignedLongLong(read<std::uint64_t>(bytes));
    default: raiseInvalid(QStringLiteral("NSNumber: number with %1 bytes not supported.").arg(byteCount));
    }
}

// Even a 64-bit float comes back single precision ("f"), and so goes out again as 'sing'.
Number VOK_NumberWithFloatP(const void* bytes, std::int32_t byteCount)
{
    switch (byteCount) {
    case 4: return Number::fromFloat(read<float>(bytes));
    // The narrowing to float rounds the value, and doubles beyond float's range become infinite.
    case 8: return Number::fromFloat(float(read<double>(bytes)));
    default: raiseInvalid(QStringLiteral("NSNumber: floating point number with %1 bytes not supported.").arg(byteCount));
    }
}

namespace {

template <auto reader, auto routine>
DescriptorRef viaBytes(const Number& number)
{
    // `reader` is a pointer to a Number member; sizeof of its result is the byte count that picks
    // the routine's case. shortValue gives 2, so 'shor', while longValue gives 'long' or 'doub'
    // depending on the platform's width of long.
    const auto value = (number.*reader)();
    return routine(number, &value, std::int32_t(sizeof value));
}

// The encoding "c" is always sent as a Boolean, never as a one-byte integer.
DescriptorRef booleanOf(const Number& number) { return Descriptor::withBoolean(number.boolValue()).shared(); }

struct NumberRow {
    char encoding;
    DescriptorRef (*convert)(const Number&);
};

// By type encoding: how the value is read and which byte-count routine makes its descriptor.
constexpr NumberRow numberRows[] = {
    {'c', booleanOf},
    {'s', viaBytes<&Number::shortValue, VOK_DescriptorValueWithSignedIntP>},
    {'i', viaBytes<&Number::intValue, VOK_DescriptorValueWithSignedIntP>},
    {'l', viaBytes<&Number::longValue, VOK_DescriptorValueWithSignedIntP>},
    {'q', viaBytes<&Number::longLongValue, VOK_DescriptorValueWithSignedIntP>},
    {'C', viaBytes<&Number::unsignedCharValue, VOK_DescriptorValueWithUnsignedIntP>},
    {'S', viaBytes<&Number::unsignedShortValue, VOK_DescriptorValueWithUnsignedIntP>},
    {'I', viaBytes<&Number::unsignedIntValue, VOK_DescriptorValueWithUnsignedIntP>},
    {'L', viaBytes<&Number::unsignedLongValue, VOK_DescriptorValueWithUnsignedIntP>},
    {'Q', viaBytes<&Number::unsignedLongLongValue, VOK_DescriptorValueWithUnsignedIntP>},
    {'f', viaBytes<&Number::floatValue, VOK_DescriptorValueWithFloatP>},
    {'d', viaBytes<&Number::doubleValue, VOK_DescriptorValueWithFloatP>},
};

} // namespace

DescriptorRef aeDescriptorValue(const Number& number)
{
    // The search matches the single type-encoding character exactly; any encoding missing from the
    // table raises the unsupportedConversion exception, naming the character.
    const auto* row = std::find_if(std::begin(numberRows), std::end(numberRows),
                                   [&](const NumberRow& r) { return r.encoding == number.objCType(); });
    if (row == std::end(numberRows))
        throw Exception(unsupportedConversion,
                        QStringLiteral("ScriptSubroutine: unsupported conversion of an NSNumber with type '%1' to an aeDescriptor.")
                            .arg(QChar::fromLatin1(number.objCType())));
    return row->convert(number);
}

namespace {

Value booleanNumber(const Descriptor& d) { return Number::fromBool(d.booleanValue()); }
// Wraps the member accessor so that it fits numberVia's free-function template slot.
std::int32_t int32ValueOf(const Descriptor& d) { return d.int32Value(); }
template <auto accessor, auto routine>
Value numberVia(const Descriptor& d)
{
    // The accessor's result width picks the routine's case; int16Value, for example, yields 2
    // bytes and so fromShort.
    const auto value = accessor(d);
    return routine(&value, std::int32_t(sizeof value));
}

struct DescriptorRow {
    FourCharCode type;
    Value (*convert)(const Descriptor&);
};

constexpr DescriptorRow descriptorRows[] = {
    {DescType::trueValue, booleanNumber},
    {DescType::falseValue, booleanNumber},
    {DescType::boolean, booleanNumber},
    {DescType::sInt16, numberVia<int16Value, VOK_NumberWithSignedIntP>},
    {DescType::sInt32, numberVia<int32ValueOf, VOK_NumberWithSignedIntP>},
    {DescType::uInt32, numberVia<unsignedInt32Value, VOK_NumberWithUnsignedIntP>},
    {DescType::float32, numberVia<float32Value, VOK_NumberWithFloatP>},
    {DescType::float64, numberVia<float64Value, VOK_NumberWithFloatP>},
};

} // namespace

Value numberWithAEDesc(const DescriptorRef& descriptor)
{
    // An exact type match comes first, so a 'long' goes through the 4-byte case and becomes an int
    // Number.
    const auto* row = std::find_if(std::begin(descriptorRows), std::end(descriptorRows),
                                   [&](const DescriptorRow& r) { return r.type == descriptor->descriptorType(); });
    if (row != std::end(descriptorRows))
        return row->convert(*descriptor);
    // Any other type that the platform can coerce to 'doub' becomes a single-precision number; one
    // that cannot raises, naming the four-character type.
    const auto asDouble = descriptor->coerceToDescriptorType(DescType::float64);
    if (!asDouble)
        throw Exception(unsupportedConversion,
                        QStringLiteral("ScriptSubroutines: unsupported conversion of an NSAppleEventDescriptor with type "
                                       "'%1' to an aeDescriptor.")
                            .arg(fourCharCodeText(descriptor->descriptorType())));
    return numberVia<float64Value, VOK_NumberWithFloatP>(*asDouble);
}

} // namespace VOK_ScriptSubroutines
