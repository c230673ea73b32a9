/*
 * Each Value holds a shared pointer to an immutable Payload, and a null pointer is the absent
 * value. The payload's variant has one alternative for each Kind except Absent, and kind() relies
 * on that order. Each typed reader picks its alternative with get_if. On a wrong kind it gives
 * nothing, or for readers that return a reference, a shared empty object. Equality compares the
 * pointers first and the contents after. The integer and boolean readings go to Number for numbers
 * and to local parsers for texts.
 */
#include "platform/Value.h"

#include <climits>
#include <variant>

struct Value::Payload {
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    // Wrapping the list gives sets their own alternative, so a set and an array with the same
    // members differ in kind and compare unequal.
    struct SetMembers {
        ValueList members;
        friend bool operator==(const SetMembers&, const SetMembers&) = default;
    };
    using Descriptors = std::shared_ptr<const Descriptor>;
    // The alternatives follow Kind, less Absent (an empty payload).
    std::variant<NullTag, QString, Number, Date, QByteArray, ValueList, ValueMap, SetMembers, BoxedStruct, QUrl,
                 Descriptors>
        content;
};

template <typename T>
std::shared_ptr<const Value::Payload> Value::makePayload(T content)
{
    return std::make_shared<const Payload>(Payload{std::move(content)});
}

namespace {

// These let the reference-returning readers answer a wrong kind with an object that lives to the
// end of the program.
const ValueList emptyList;
const ValueMap emptyMap;
const QByteArray emptyData;

} // namespace

// Each field is widened to double and unused slots stay 0, so equality also compares those zeros.
BoxedStruct BoxedStruct::size(float width, float height) { return {"{_NSSize=ff}", {width, height, 0, 0}}; }
BoxedStruct BoxedStruct::point(float x, float y) { return {"{_NSPoint=ff}", {x, y, 0, 0}}; }
BoxedStruct BoxedStruct::range(quint32 location, quint32 length)
{
    return {"{_NSRange=II}", {double(location), double(length), 0, 0}};
}
BoxedStruct BoxedStruct::rect(float x, float y, float width, float height)
{
    return {"{_NSRect={_NSPoint=ff}{_NSSize=ff}}", {x, y, width, height}};
}

Value::Value(const QString& text) : payload_(makePayload(text)) {}
Value::Value(const Number& number) : payload_(makePayload(number)) {}
Value::Value(const Date& date) : payload_(makePayload(date)) {}
Value::Value(const QByteArray& data) : payload_(makePayload(data)) {}
Value::Value(const ValueList& array) : payload_(makePayload(array)) {}
Value::Value(const ValueMap& dictionary) : payload_(makePayload(dictionary)) {}
Value::Value(const BoxedStruct& boxed) : payload_(makePayload(boxed)) {}
Value::Value(const QUrl& url) : payload_(makePayload(url)) {}
Value::Value(std::shared_ptr<const Descriptor> descriptor) : payload_(makePayload(std::move(descriptor))) {}

Value Value::null()
{
    Value v;
    v.payload_ = makePayload(Payload::NullTag{});
    return v;
}

Value Value::set(const ValueList& members)
{
    Value v;
    // Members are kept in the order given, duplicates included.
    v.payload_ = makePayload(Payload::SetMembers{members});
    return v;
}

Value Value::fromOptional(const std::optional<QString>& text)
{
    return text ? Value(*text) : Value();
}

Value::Kind Value::kind() const
{
    // The variant index plus one is the Kind: a set's payload sits at index 7, giving 8, Set.
    return payload_ ? static_cast<Kind>(payload_->content.index() + 1) : Kind::Absent;
}

std::optional<QString> Value::text() const
{
    if (const auto* t = payload_ ? std::get_if<QString>(&payload_->content) : nullptr)
        return *t;
    return std::nullopt;
}

QString Value::toString() const
{
    return text().value_or(QString());
}

std::optional<Number> Value::number() const
{
    if (const auto* n = payload_ ? std::get_if<Number>(&payload_->content) : nullptr)
        return *n;
    return std::nullopt;
}

std::optional<Date> Value::date() const
{
    if (const auto* d = payload_ ? std::get_if<Date>(&payload_->content) : nullptr)
        return *d;
    return std::nullopt;
}

const QByteArray& Value::data() const
{
    const auto* d = payload_ ? std::get_if<QByteArray>(&payload_->content) : nullptr;
    return d ? *d : emptyData;
}

const ValueList& Value::array() const
{
    // A set answers with its members as well, so callers can walk sets and arrays alike.
    if (!payload_)
        return emptyList;
    if (const auto* a = std::get_if<ValueList>(&payload_->content))
        return *a;
    if (const auto* s = std::get_if<Payload::SetMembers>(&payload_->content))
        return s->members;
    return emptyList;
}

const ValueMap& Value::dictionary() const
{
    const auto* m = payload_ ? std::get_if<ValueMap>(&payload_->content) : nullptr;
    return m ? *m : emptyMap;
}

std::optional<BoxedStruct> Value::boxed() const
{
    if (const auto* b = payload_ ? std::get_if<BoxedStruct>(&payload_->content) : nullptr)
        return *b;
    return std::nullopt;
}

std::optional<QUrl> Value::url() const
{
    if (const auto* u = payload_ ? std::get_if<QUrl>(&payload_->content) : nullptr)
        return *u;
    return std::nullopt;
}

const Descriptor* Value::descriptor() const
{
    const auto* d = payload_ ? std::get_if<Payload::Descriptors>(&payload_->content) : nullptr;
    return d ? d->get() : nullptr;
}

namespace {

// The leading decimal integer of a text after white space, saturating like the platform's reading.
qint32 leadingInteger(const QString& text)
{
    // Parsing stops once the magnitude passes INT_MAX + 1, which keeps the qint64 from
    // overflowing. The clamp then saturates: "-2147483648" gives INT_MIN, "99999999999" gives
    // INT_MAX, " +12x" gives 12, and a text with no digits gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > qint64(INT_MAX) + 1)
            break;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    return static_cast<qint32>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

bool leadingTruth(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // Signs and zeros are skipped in any mix, so "-0007" is true through its '7'. "00" is false
    // because it reaches the end, and "0x" is false at 'x'.
    while (i < text.size() && (text[i] == u'+' || text[i] == u'-' || text[i] == u'0'))
        ++i;
    if (i == text.size())
        return false;
    const char16_t c = text[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

} // namespace

qint32 Value::intValue() const
{
    // A number is read before a text; every other kind gives 0.
    if (const auto n = number())
        return n->intValue();
    if (const auto t = text())
        return leadingInteger(*t);
    return 0;
}

bool Value::boolValue() const
{
    if (const auto n = number())
        return n->boolValue();
    if (const auto t = text())
        return leadingTruth(*t);
    return false;
}

std::optional<quint32> Value::unsignedIntValue() const
{
    if (const auto n = number())
        return n->unsignedIntValue();
    return std::nullopt;
}

Value Value::operator[](const QString& key) const
{
    return dictionary().value(key);
}

bool operator==(const Value& a, const Value& b)
{
    // Equal pointers settle copies of one value at once, and also two absent values. An absent
    // value against any other is unequal. Otherwise the variants compare, which also requires the
    // same alternative.
    if (a.payload_ == b.payload_)
        return true;
    if (!a.payload_ || !b.payload_)
        return false;
    return a.payload_->content == b.payload_->content;
}
