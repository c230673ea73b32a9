/*
 * Implements descriptors: building scalars, 1-based access to list items, record fields and event
 * parameters, structural equality, the text form of record keywords, and coercion between scalar
 * types. Coercion runs within families. Text types convert through a QString, and numeric and
 * Boolean types through a long double. Any type also converts to itself, and every other pair
 * fails. Text stored as bytes goes through the file-name conversion, so stray bytes survive a
 * round trip. LongDateTime conversions shift by the fixed gap between the 1904 and 2001 epochs.
 */
#include "platform/Descriptor.h"

#include "platform/FileNames.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

QString fourCharCodeText(FourCharCode code)
{
    // The most significant byte comes first, so fourCharCode("ldt ") reads back as "ldt ".
    const char bytes[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return QString::fromLatin1(bytes, 4);
}

namespace {

// Seconds from 1904-01-01 to 2001-01-01, both GMT.
constexpr double longDateTimeOffset = 3061152000.0;

} // namespace

LongDateTime longDateTimeFromAbsoluteTime(double absoluteTime)
{
    // Out-of-range times saturate rather than overflow the conversion.
    const double seconds = std::floor(absoluteTime + longDateTimeOffset);
    // NaN maps to 0, and infinities are clamped to ±9.2e18, which lies inside the int64 range, so
    // the cast cannot overflow.
    if (std::isnan(seconds))
        return 0;
    constexpr double limit = 9.2e18;
    return LongDateTime(std::clamp(seconds, -limit, limit));
}

double absoluteTimeFromLongDateTime(LongDateTime longDateTime)
{
    return double(longDateTime) - longDateTimeOffset;
}

Descriptor Descriptor::listDescriptor() { return Descriptor(DescType::list); }
Descriptor Descriptor::recordDescriptor() { return Descriptor(DescType::record); }

Descriptor Descriptor::withBytes(FourCharCode type, const void* bytes, qsizetype length)
{
    return Descriptor(type, QByteArray(static_cast<const char*>(bytes), length));
}

Descriptor Descriptor::withData(FourCharCode type, const QByteArray& data) { return Descriptor(type, data); }

Descriptor Descriptor::withString(const QString& text)
{
    // The length is in bytes, two per UTF-16 unit.
    return withBytes(DescType::unicodeText, text.utf16(), text.size() * qsizetype(sizeof(char16_t)));
}

Descriptor Descriptor::withBoolean(bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return withBytes(DescType::boolean, &byte, 1);
}

// The integer is stored in native byte order.
Descriptor Descriptor::withInt32(std::int32_t value) { return withBytes(DescType::sInt32, &value, sizeof value); }

Descriptor Descriptor::appleEvent(FourCharCode eventClass, FourCharCode eventID, const DescriptorRef& target,
                                  std::int16_t returnID, std::int32_t transactionID)
{
    Descriptor event(DescType::appleEvent);
    event.event_ = {eventClass, eventID, target, returnID, transactionID};
    return event;
}

DescriptorRef Descriptor::shared() const
{
    // Returns the existing owner when this object already lives in a shared_ptr; otherwise a copy
    // whose member pointers refer to the same member objects.
    if (DescriptorRef self = weak_from_this().lock())
        return self;
    return std::make_shared<const Descriptor>(*this);
}

DescriptorRef Descriptor::descriptorAtIndex(qsizetype index) const
{
    // Index 1 is items_[0]; 0, negative indices and indices past the end give null.
    return index >= 1 && index <= items_.size() ? items_[index - 1].descriptor : nullptr;
}

FourCharCode Descriptor::keywordForDescriptorAtIndex(qsizetype index) const
{
    // List items carry keyword 0, so a list item also answers 0.
    return index >= 1 && index <= items_.size() ? items_[index - 1].keyword : 0;
}

DescriptorRef Descriptor::descriptorForKeyword(FourCharCode keyword) const
{
    // Keywords are kept unique by setDescriptor, so the first match is the only one.
    const auto it = std::find_if(items_.cbegin(), items_.cend(), [&](const Item& i) { return i.keyword == keyword; });
    return it != items_.cend() ? it->descriptor : nullptr;
}

void Descriptor::insertDescriptor(const DescriptorRef& item, qsizetype index)
{
    if (!isList())
        return;
    // Out-of-range indices, 0 included, append: with three items, index 0 or 9 puts the new item
    // at position 4.
    const qsizetype at = index >= 1 && index <= items_.size() ? index - 1 : items_.size();
    items_.insert(at, Item{0, item});
}

void Descriptor::setDescriptor(const DescriptorRef& field, FourCharCode keyword)
{
    // Lists and scalars ignore the call; events keep their parameters in items_ like record
    // fields.
    if (!isRecord() && type_ != DescType::appleEvent)
        return;
    // An existing field is replaced in place and keeps its position; a new keyword is appended.
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.keyword == keyword; });
    if (it != items_.end())
        it->descriptor = field;
    else
        items_.append(Item{keyword, field});
}

bool operator==(const Descriptor& a, const Descriptor& b)
{
    // Members match when they are the same pointer, both null, or equal in value.
    const auto same = [](const DescriptorRef& x, const DescriptorRef& y) { return x == y || (x && y && *x == *y); };
    const auto sameItem = [&](const Descriptor::Item& x, const Descriptor::Item& y) {
        return x.keyword == y.keyword && same(x.descriptor, y.descriptor);
    };
    const auto& e = a.event_;
    const auto& f = b.event_;
    // All four parts are compared for every descriptor kind, and items must match in order, so
    // records with the same fields in a different order are unequal.
    return a.type_ == b.type_ && a.data_ == b.data_ && e.eventClass == f.eventClass && e.eventID == f.eventID
        && same(e.target, f.target) && e.returnID == f.returnID && e.transactionID == f.transactionID
        && std::equal(a.items_.cbegin(), a.items_.cend(), b.items_.cbegin(), b.items_.cend(), sameItem);
}

QString Descriptor::keywordKey(FourCharCode keyword)
{
    // The keyword is printed as a signed 32-bit number, so codes with the top bit set come out
    // negative.
    return QStringLiteral("«keyword %1»").arg(std::int32_t(keyword));
}

std::optional<FourCharCode> Descriptor::keywordFromKey(const QString& key)
{
    static const QRegularExpression form(QStringLiteral("^«keyword (-?\\d{1,10})»$"));
    const auto match = form.match(key);
    bool ok = false;
    const qint64 number = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    // Re-making the key and comparing it rejects other spellings of the same number, such as "007"
    // or "-0", so each keyword has exactly one key.
    if (!ok || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()
        || keywordKey(FourCharCode(std::int32_t(number))) != key)
        return std::nullopt;
    return FourCharCode(std::int32_t(number));
}

// ---- Coercions ------------------------------------------------------------------------------
//
// Three families convert among their own members: the four text types, the numeric types and
// the Boolean types (which count as the numbers 0 and 1). Everything else coerces only to its
// own type.

namespace {

using Real = long double; // wide enough for every 64-bit integer and every 'ldbl' we make

enum class NumericKind { Signed, Unsigned, Float, Boolean };

struct NumericType {
    FourCharCode type;
    NumericKind kind;
    int width; // bytes of data; 0 for 'true' and 'fals', which carry none
};

// The numeric and Boolean types, with the layout of their data.
constexpr NumericType numericTypes[] = {
    {DescType::sInt16, NumericKind::Signed, 2},     {DescType::sInt32, NumericKind::Signed, 4},
    {DescType::uInt32, NumericKind::Unsigned, 4},   {DescType::sInt64, NumericKind::Signed, 8},
    {DescType::float32, NumericKind::Float, 4},     {DescType::float64, NumericKind::Float, 8},
    {DescType::float128, NumericKind::Float, 16},   {DescType::boolean, NumericKind::Boolean, 1},
    {DescType::trueValue, NumericKind::Boolean, 0}, {DescType::falseValue, NumericKind::Boolean, 0},
};

static_assert(sizeof(Real) == 16, "'ldbl' data is the 16 bytes of a long double");
// The bytes that hold a long double's value: 10 for the x87 format, all 16 for a quad.
constexpr std::size_t realValueBytes = std::numeric_limits<Real>::digits == 64 ? 10 : sizeof(Real);

const NumericType* numericType(FourCharCode type)
{
    const auto it = std::find_if(std::begin(numericTypes), std::end(numericTypes),
                                 [&](const NumericType& t) { return t.type == type; });
    return it != std::end(numericTypes) ? it : nullptr;
}

template <typename T>
T readAs(const QByteArray& data)
{
    T value;
    std::memcpy(&value, data.constData(), sizeof value);
    return value;
}

std::optional<Real> readNumber(const NumericType& t, const QByteArray& data)
{
    // Data of the wrong length reads as no number, so such a scalar never coerces to a numeric
    // type.
    if (data.size() != t.width)
        return std::nullopt;
    // 'true' and 'fals' carry their value in the type itself.
    if (t.type == DescType::trueValue || t.type == DescType::falseValue)
        return t.type == DescType::trueValue ? 1 : 0;
    switch (t.kind) {
    case NumericKind::Boolean: return data[0] != 0 ? 1 : 0;
    case NumericKind::Signed:
        // The bytes are read in native order, matching how withInt32 and numberBytes store them.
        return t.width == 2 ? readAs<std::int16_t>(data) : t.width == 4 ? readAs<std::int32_t>(data) : readAs<std::int64_t>(data);
    case NumericKind::Unsigned: return readAs<std::uint32_t>(data);
    case NumericKind::Float:
        return t.width == 4 ? readAs<float>(data) : t.width == 8 ? readAs<double>(data) : readAs<Real>(data);
    }
    return std::nullopt;
}

template <typename T>
QByteArray bytesOf(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// The integer of `Int` equal to `value`; nothing for fractions and values out of its range.
template <typename Int>
std::optional<QByteArray> integerBytes(Real value)
{
    // Only whole values within range convert: 3.0 to 'long' gives 3, while 2.5 and 2^31 fail.
    if (value != std::floor(value) || value < Real(std::numeric_limits<Int>::min())
        || value > Real(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return bytesOf(static_cast<Int>(value));
}

std::optional<QByteArray> numberBytes(const NumericType& t, Real value)
{
    switch (t.kind) {
    case NumericKind::Boolean:
        // Only 0 and 1 become Booleans, so 2 fails instead of reading as true.
        if (value != 0 && value != 1)
            return std::nullopt;
        // 'true' and 'fals' accept only their own value: coercing 1 to 'fals' fails.
        if (t.width == 0)
            return (value == 1) == (t.type == DescType::trueValue) ? std::optional(QByteArray()) : std::nullopt;
        return bytesOf(std::uint8_t(value));
    case NumericKind::Signed:
        return t.width == 2 ? integerBytes<std::int16_t>(value)
             : t.width == 4 ? integerBytes<std::int32_t>(value)
                            : integerBytes<std::int64_t>(value);
    case NumericKind::Unsigned: return integerBytes<std::uint32_t>(value);
    case NumericKind::Float: {
        // Floating targets take the value rounded to their width.
        if (t.width == 4)
            return bytesOf(static_cast<float>(value));
        if (t.width == 8)
            return bytesOf(static_cast<double>(value));
        QByteArray bytes(16, '\0'); // the padding of an x87 long double stays zero
        // Copies only the bytes that hold the value.
        std::memcpy(bytes.data(), &value, realValueBytes);
        return bytes;
    }
    }
    return std::nullopt;
}

bool isTextType(FourCharCode type)
{
    return type == DescType::unicodeText || type == DescType::plainText || type == DescType::utf8Text
        || type == DescType::cString;
}

// Plain text, UTF-8 text and C strings hold UTF-8 in which stray bytes stand for themselves,
// as file names do, so that every text survives a trip through them. A C string ends at NUL.
QString readText(FourCharCode type, const QByteArray& data)
{
    if (type == DescType::unicodeText)
        return QString(reinterpret_cast<const QChar*>(data.constData()), data.size() / qsizetype(sizeof(char16_t)));
    if (type == DescType::cString) {
        const auto end = data.indexOf('\0');
        // Bytes after the first NUL are ignored.
        return fileNameToText(end < 0 ? data : data.left(end));
    }
    return fileNameToText(data);
}

QByteArray textBytes(FourCharCode type, const QString& text)
{
    if (type == DescType::unicodeText)
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    QByteArray bytes = textToFileName(text);
    // C strings gain a terminating NUL, which readText strips again.
    if (type == DescType::cString)
        bytes.append('\0');
    return bytes;
}

} // namespace

std::optional<Descriptor> Descriptor::coerceToDescriptorType(FourCharCode type) const
{
    if (type == type_)
        return *this;
    // Any text type converts to any other: 'utxt' to 'cstr' gives the file-name bytes plus a NUL.
    if (isTextType(type_) && isTextType(type))
        return Descriptor(type, textBytes(type, readText(type_, data_)));
    const NumericType* from = numericType(type_);
    const NumericType* to = numericType(type);
    // Pairs outside both families fail.
    if (!from || !to)
        return std::nullopt;
    const auto value = readNumber(*from, data_);
    // For example, 'doub' 1.0 to 'bool' reads 1 and writes the byte 1, while 'long' 7 to 'bool'
    // fails.
    const auto bytes = value ? numberBytes(*to, *value) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    return Descriptor(type, *bytes);
}

std::optional<QString> Descriptor::stringValue() const
{
    // Reads the four text types directly; any other type, numbers included, gives nothing.
    if (!isTextType(type_))
        return std::nullopt;
    return readText(type_, data_);
}

bool Descriptor::booleanValue() const
{
    const auto coerced = coerceToDescriptorType(DescType::boolean);
    // Any numeric value of exactly 0 or 1 coerces, so 'long' 1 is true, while 'long' 2 fails to
    // coerce and reads as false.
    return coerced && coerced->data_.size() == 1 && coerced->data_[0] != 0;
}

std::int32_t Descriptor::int32Value() const
{
    const auto coerced = coerceToDescriptorType(DescType::sInt32);
    // 'doub' 3.0 gives 3, while 3.5 and values outside the int32 range give 0.
    return coerced && coerced->data_.size() == 4 ? readAs<std::int32_t>(coerced->data_) : 0;
}
