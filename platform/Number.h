// Number: a numeric value that remembers the C type it was made with.
#pragma once

#include <cstdint>

/// A number that keeps its type encoding ("c", "s", "i", "l", "q", "C", "S", "I", "L", "Q",
/// "f", "d") and answers every width's reading converted from its stored value.
/// "l" and "L" are 32-bit wide, as on the system the behaviour was written for.
class Number {
public:
    /// The integer 0 with encoding "i".
    Number() = default;

    static Number fromBool(bool value);
    static Number fromChar(std::int8_t value);
    static Number fromShort(std::int16_t value);
    static Number fromInt(std::int32_t value);
    static Number fromLong(std::int32_t value);
    static Number fromLongLong(std::int64_t value);
    static Number fromUnsignedChar(std::uint8_t value);
    static Number fromUnsignedShort(std::uint16_t value);
    static Number fromUnsignedInt(std::uint32_t value);
    static Number fromUnsignedLong(std::uint32_t value);
    static Number fromUnsignedLongLong(std::uint64_t value);
    static Number fromFloat(float value);
    static Number fromDouble(double value);

    /// The one-character type encoding the number was made with.
    char objCType() const { return type_; }
    bool isFloatingPoint() const { return type_ == 'f' || type_ == 'd'; }

    bool boolValue() const;
    std::int8_t charValue() const { return as<std::int8_t>(); }
    std::int16_t shortValue() const { return as<std::int16_t>(); }
    std::int32_t intValue() const { return as<std::int32_t>(); }
    std::int32_t longValue() const { return intValue(); }
    std::int64_t longLongValue() const;
    std::uint8_t unsignedCharValue() const { return as<std::uint8_t>(); }
    std::uint16_t unsignedShortValue() const { return as<std::uint16_t>(); }
    std::uint32_t unsignedIntValue() const { return as<std::uint32_t>(); }
    std::uint32_t unsignedLongValue() const { return unsignedIntValue(); }
    std::uint64_t unsignedLongLongValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    double doubleValue() const;

    /// Numbers are equal when their values are, whatever their encodings.
    friend bool operator==(const Number& a, const Number& b);

private:
    enum class Storage : std::uint8_t { Signed, Unsigned, Real };
    Number(char type, Storage storage) : type_(type), storage_(storage) {}
    static Number makeSigned(char type, std::int64_t value);
    static Number makeUnsigned(char type, std::uint64_t value);
    /// The value converted to `Int`: integers wrap to its width, floats saturate.
    template <typename Int>
    Int as() const;

    char type_ = 'i';
    Storage storage_ = Storage::Signed;
    union {
        std::int64_t signed_ = 0;
        std::uint64_t unsigned_;
        double real_;
    };
};
