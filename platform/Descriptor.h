// Descriptor: a typed value as compiled scripts take and return it (scalars, lists, records, events).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class Descriptor;

/// A shared, unchangeable descriptor: lists, records and values hold their members this way,
/// so a descriptor passed through a conversion stays the very same object.
using DescriptorRef = std::shared_ptr<const Descriptor>;

/// Four 8-bit characters in one unsigned 32-bit value, the first in the most significant byte.
using FourCharCode = std::uint32_t;

/// The code of a four-character literal: fourCharCode("ldt ").
constexpr FourCharCode fourCharCode(const char (&code)[5])
{
    return FourCharCode(std::uint8_t(code[0])) << 24 | FourCharCode(std::uint8_t(code[1])) << 16
         | FourCharCode(std::uint8_t(code[2])) << 8 | FourCharCode(std::uint8_t(code[3]));
}

/// The four characters of a code, each byte read as Latin-1.
QString fourCharCodeText(FourCharCode code);

/// A LongDateTime ('ldt ' data): whole seconds since 1904-01-01 00:00:00 GMT.
using LongDateTime = std::int64_t;

/// The LongDateTime of an absolute time (seconds since 2001-01-01 GMT), rounded down to the
/// second; the two conversions are inverse to the second.
LongDateTime longDateTimeFromAbsoluteTime(double absoluteTime);
/// The absolute time of a LongDateTime.
double absoluteTimeFromLongDateTime(LongDateTime longDateTime);

/// The type codes the platform knows by name.
namespace DescType {
inline constexpr FourCharCode unicodeText = fourCharCode("utxt");
inline constexpr FourCharCode plainText = fourCharCode("TEXT");
inline constexpr FourCharCode utf8Text = fourCharCode("utf8");
inline constexpr FourCharCode cString = fourCharCode("cstr");
inline constexpr FourCharCode boolean = fourCharCode("bool");
inline constexpr FourCharCode trueValue = fourCharCode("true");
inline constexpr FourCharCode falseValue = fourCharCode("fals");
inline constexpr FourCharCode sInt16 = fourCharCode("shor");
inline constexpr FourCharCode sInt32 = fourCharCode("long");
inline constexpr FourCharCode uInt32 = fourCharCode("magn");
inline constexpr FourCharCode sInt64 = fourCharCode("comp");
inline constexpr FourCharCode float32 = fourCharCode("sing");
inline constexpr FourCharCode float64 = fourCharCode("doub");
inline constexpr FourCharCode float128 = fourCharCode("ldbl");
inline constexpr FourCharCode list = fourCharCode("list");
inline constexpr FourCharCode record = fourCharCode("reco");
inline constexpr FourCharCode longDateTime = fourCharCode("ldt ");
inline constexpr FourCharCode null = fourCharCode("null");
inline constexpr FourCharCode appleEvent = fourCharCode("aevt");
inline constexpr FourCharCode processID = fourCharCode("kpid");
inline constexpr FourCharCode enumerated = fourCharCode("enum");
} // namespace DescType

/// Record keywords and event parameters the bridge uses.
namespace DescKeyword {
inline constexpr FourCharCode userFields = fourCharCode("usrf");
inline constexpr FourCharCode directObject = fourCharCode("----");
inline constexpr FourCharCode subroutineName = fourCharCode("snam");
} // namespace DescKeyword

/// A typed value: a type code with data bytes (numbers in native byte order), or a list,
/// a record, the null descriptor or an event. Lists and records count from 1.
class Descriptor : public std::enable_shared_from_this<Descriptor> {
public:
    /// The null descriptor: type 'null', no data.
    Descriptor() = default;

    static Descriptor nullDescriptor() { return {}; }
    static Descriptor listDescriptor();
    static Descriptor recordDescriptor();
    /// A scalar of `type` holding a copy of `length` bytes at `bytes`.
    static Descriptor withBytes(FourCharCode type, const void* bytes, qsizetype length);
    static Descriptor withData(FourCharCode type, const QByteArray& data);
    /// Unicode text ('utxt', UTF-16 in native order); lone surrogates are kept.
    static Descriptor withString(const QString& text);
    static Descriptor withBoolean(bool value);
    static Descriptor withInt32(std::int32_t value);
    /// An event of `eventClass`/`eventID` addressed to `target`, without parameters.
    static Descriptor appleEvent(FourCharCode eventClass, FourCharCode eventID, const DescriptorRef& target,
                                 std::int16_t returnID, std::int32_t transactionID);

    /// This descriptor, shared: the very same object when it is shared already, else a copy.
    DescriptorRef shared() const;

    FourCharCode descriptorType() const { return type_; }
    /// The data bytes of a scalar; empty for lists, records, events and null.
    const QByteArray& data() const { return data_; }
    bool isList() const { return type_ == DescType::list; }
    bool isRecord() const { return type_ == DescType::record; }

    /// A descriptor of `type` with the same value, or nothing when there is no such coercion.
    /// Coercing to the own type always succeeds with an equal descriptor.
    std::optional<Descriptor> coerceToDescriptorType(FourCharCode type) const;

    /// List items, record fields or event parameters; 0 for scalars.
    qsizetype numberOfItems() const { return items_.size(); }
    /// The item, field or parameter at 1-based `index`; null past either end.
    DescriptorRef descriptorAtIndex(qsizetype index) const;
    /// The keyword of the record field at 1-based `index`; 0 past either end.
    FourCharCode keywordForDescriptorAtIndex(qsizetype index) const;
    /// The record field or event parameter under `keyword`; null when there is none.
    DescriptorRef descriptorForKeyword(FourCharCode keyword) const;

    /// Places `item` in a list at 1-based `index`; 0 (or past the end) appends it.
    void insertDescriptor(const DescriptorRef& item, qsizetype index);
    /// Sets or replaces the record field `keyword`.
    void setDescriptor(const DescriptorRef& field, FourCharCode keyword);
    /// Sets or replaces the event parameter `keyword`.
    void setParamDescriptor(const DescriptorRef& parameter, FourCharCode keyword) { setDescriptor(parameter, keyword); }
    /// The event parameter `keyword`; null when there is none.
    DescriptorRef paramDescriptorForKeyword(FourCharCode keyword) const { return descriptorForKeyword(keyword); }

    FourCharCode eventClass() const { return event_.eventClass; }
    FourCharCode eventID() const { return event_.eventID; }
    const DescriptorRef& targetDescriptor() const { return event_.target; }
    std::int16_t returnID() const { return event_.returnID; }
    std::int32_t transactionID() const { return event_.transactionID; }

    /// The text of the descriptor coerced to Unicode text; nothing when it cannot be.
    std::optional<QString> stringValue() const;
    /// The truth of the descriptor coerced to a Boolean; false when it cannot be.
    bool booleanValue() const;
    /// The descriptor coerced to a signed 32-bit integer; 0 when it cannot be.
    std::int32_t int32Value() const;

    /// Same type, same bytes, equal members under the same keywords, same event attributes.
    friend bool operator==(const Descriptor& a, const Descriptor& b);

    /// The text that stands for a record keyword where keys can only be texts (dictionaries,
    /// script hashes): "«keyword N»", N the keyword as a signed 32-bit decimal.
    static QString keywordKey(FourCharCode keyword);
    /// The keyword a text made by keywordKey stands for; nothing for any other text.
    static std::optional<FourCharCode> keywordFromKey(const QString& key);

private:
    struct Item {
        FourCharCode keyword = 0; // 0 in lists
        DescriptorRef descriptor;
    };
    struct EventAttributes {
        FourCharCode eventClass = 0;
        FourCharCode eventID = 0;
        DescriptorRef target;
        std::int16_t returnID = 0;
        std::int32_t transactionID = 0;
    };

    explicit Descriptor(FourCharCode type, QByteArray data = {}) : type_(type), data_(std::move(data)) {}

    FourCharCode type_ = DescType::null;
    QByteArray data_;
    QList<Item> items_;
    EventAttributes event_;
};
