/*
 * Stores each number in one of three union members (64-bit signed, 64-bit unsigned or double),
 * chosen by its encoding's storage, and converts on every read. Integer readings narrower than 64
 * bits wrap, readings of a float saturate, and equality compares values across storages.
 */
#include "platform/Number.h"

#include <cmath>
#include <limits>

namespace {

// Float to integer the way a C cast does on the hardware the behaviour came from, but
// without undefined behaviour: out-of-range and NaN values saturate instead of trapping.
template <typename Int>
Int saturatingCast(double value)
{
    // NaN has no integer value and reads as 0. Values at or past a limit read as that limit: 1e10
    // as int32 gives 2147483647, and -1e10 gives -2147483648.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    // The limit as a double may round up (int64 max becomes 2^63), so >= catches values the
    // integer cannot hold before the cast.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

} // namespace

template <typename Int>
Int Number::as() const
{
    switch (storage_) {
    // Integers keep their low bits: fromInt(300).charValue() is 44, and
    // fromInt(-1).unsignedCharValue() is 255.
    case Storage::Signed: return static_cast<Int>(signed_);
    case Storage::Unsigned: return static_cast<Int>(unsigned_);
    case Storage::Real: return saturatingCast<Int>(real_);
    }
    return 0;
}

// Only these widths are instantiated; the 64-bit readings have their own members.
template std::int8_t Number::as<std::int8_t>() const;
template std::int16_t Number::as<std::int16_t>() const;
template std::int32_t Number::as<std::int32_t>() const;
template std::uint8_t Number::as<std::uint8_t>() const;
template std::uint16_t Number::as<std::uint16_t>() const;
template std::uint32_t Number::as<std::uint32_t>() const;

// The private constructor sets the encoding and storage, and the union starts as signed 0. Only
// the member named by storage_ is written and read.
Number Number::makeSigned(char type, std::int64_t value)
{
    Number n(type, Storage::Signed);
    n.signed_ = value;
    return n;
}

Number Number::makeUnsigned(char type, std::uint64_t value)
{
    Number n(type, Storage::Unsigned);
    n.unsigned_ = value;
    return n;
}

Number Number::fromChar(std::int8_t value) { return makeSigned('c', value); }
Number Number::fromShort(std::int16_t value) { return makeSigned('s', value); }
Number Number::fromInt(std::int32_t value) { return makeSigned('i', value); }
Number Number::fromLong(std::int32_t value) { return makeSigned('l', value); }
Number Number::fromLongLong(std::int64_t value) { return makeSigned('q', value); }
Number Number::fromUnsignedChar(std::uint8_t value) { return makeUnsigned('C', value); }
Number Number::fromUnsignedShort(std::uint16_t value) { return makeUnsigned('S', value); }
Number Number::fromUnsignedInt(std::uint32_t value) { return makeUnsigned('I', value); }
Number Number::fromUnsignedLong(std::uint32_t value) { return makeUnsigned('L', value); }
Number Number::fromUnsignedLongLong(std::uint64_t value) { return makeUnsigned('Q', value); }

// A bool is a 'c' number holding 1 or 0.
Number Number::fromBool(bool value)
{
    return fromChar(value ? 1 : 0);
}

Number Number::fromFloat(float value)
{
    Number n('f', Storage::Real);
    n.real_ = value;
    return n;
}

Number Number::fromDouble(double value)
{
    Number n('d', Storage::Real);
    n.real_ = value;
    return n;
}

bool Number::boolValue() const
{
    switch (storage_) {
    case Storage::Signed: return signed_ != 0;
    case Storage::Unsigned: return unsigned_ != 0;
    case Storage::Real: return real_ != 0.0;
    }
    return false;
}

std::int64_t Number::longLongValue() const
{
    switch (storage_) {
    case Storage::Signed: return signed_;
    case Storage::Unsigned: return static_cast<std::int64_t>(unsigned_);
    case Storage::Real: return saturatingCast<std::int64_t>(real_);
    }
    return 0;
}

std::uint64_t Number::unsignedLongLongValue() const
{
    switch (storage_) {
    case Storage::Signed: return static_cast<std::uint64_t>(signed_);
    case Storage::Unsigned: return unsigned_;
    // For example, -1.0 reads as -1 through int64 and so as 18446744073709551615, while 1e30
    // saturates to the uint64 maximum.
    case Storage::Real:
        // A negative float reads as its two's complement, as a C cast through a signed integer does.
        return real_ < 0 ? static_cast<std::uint64_t>(saturatingCast<std::int64_t>(real_))
                         : saturatingCast<std::uint64_t>(real_);
    }
    return 0;
}

double Number::doubleValue() const
{
    switch (storage_) {
    case Storage::Signed: return static_cast<double>(signed_);
    case Storage::Unsigned: return static_cast<double>(unsigned_);
    case Storage::Real: return real_;
    }
    return 0;
}

bool operator==(const Number& a, const Number& b)
{
    // If either side is a float, both compare as doubles, so fromInt(1) equals fromDouble(1.0).
    if (a.isFloatingPoint() || b.isFloatingPoint())
        return a.doubleValue() == b.doubleValue();
    if (a.storage_ == Number::Storage::Signed && b.storage_ == Number::Storage::Signed)
        return a.signed_ == b.signed_;
    if (a.storage_ == Number::Storage::Unsigned && b.storage_ == Number::Storage::Unsigned)
        return a.unsigned_ == b.unsigned_;
    // With mixed signed and unsigned, a negative value never equals an unsigned one, so -1 and
    // 18446744073709551615 differ even though their bits match.
    const auto& s = a.storage_ == Number::Storage::Signed ? a : b;
    const auto& u = a.storage_ == Number::Storage::Signed ? b : a;
    return s.signed_ >= 0 && static_cast<std::uint64_t>(s.signed_) == u.unsigned_;
}
