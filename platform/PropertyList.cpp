#include "platform/PropertyList.h"

#include "platform/Date.h"
#include "platform/PropertyListScreen.h"

#include <QFile>

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

constexpr int64_t microsecondsPerSecond = 1'000'000;

// The library keeps a date as 32-bit whole seconds and microseconds, stored as their sum in
// a double: a date outside 1932-12-13 .. 2069-01-19 has no node.
plist_t microsecondsNode(int64_t microseconds)
{
    const auto seconds = flooredInteger<int32_t>(double(microseconds) / microsecondsPerSecond);
    if (!seconds)
        return nullptr;
    // Floored seconds keep the microseconds in 0 ..< 1 s, before the reference date too.
    const int64_t fraction = microseconds - int64_t(*seconds) * microsecondsPerSecond;
    return plist_new_date(*seconds, int32_t(fraction));
}

// The library reports whole seconds truncated towards zero and the fraction's size alone,
// truncated to whole microseconds. A date stored from whole microseconds is often a hair
// short of its value (.070312 as .0703119999...), so truncation alone would lose one
// microsecond on every read and write; and in the last second before the reference date the
// seconds are 0 and carry no sign. The date is the candidate whose stored value is exactly
// the node's, else the truncated one.
Date dateOf(plist_t node)
{
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    const int64_t sign = seconds < 0 ? -1 : 1;
    const int64_t whole = int64_t(seconds) * microsecondsPerSecond;
    const int64_t fraction = std::abs(microseconds);
    const int64_t truncated = whole + sign * fraction;
    // One microsecond further from zero; with no seconds to give the sign, the other side too.
    std::vector<int64_t> candidates = {truncated + sign};
    if (seconds == 0)
        candidates.insert(candidates.end(), {-fraction, -fraction - 1});
    for (const int64_t candidate : candidates) {
        const PlistHandle candidateNode(microsecondsNode(candidate));
        if (candidateNode && plist_compare_node_value(node, candidateNode.get()))
            return Date{double(candidate) / microsecondsPerSecond};
    }
    return Date{double(truncated) / microsecondsPerSecond};
}

Value toValue(plist_t node);

QString stringOf(plist_t node)
{
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return QString::fromUtf8(text, qsizetype(length));
}

Value arrayOf(plist_t node)
{
    ValueList members;
    const uint32_t count = plist_array_get_size(node);
    members.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        members.append(toValue(plist_array_get_item(node, i)));
    return members;
}

Value dictionaryOf(plist_t node)
{
    ValueMap entries;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t member = nullptr;
        plist_dict_next_item(node, iter, &key, &member);
        if (!key)
            break;
        entries.insert(QString::fromUtf8(key), toValue(member));
        free(key);
    }
    free(iter);
    return entries;
}

Value scalarOf(plist_t node, plist_type type)
{
    switch (type) {
    case PLIST_BOOLEAN:
        return Value::fromBool(plist_bool_val_is_true(node));
    case PLIST_UINT: {
        // The format's integers are signed 64-bit; the library hands them over unsigned.
        uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        return Number::fromLongLong(static_cast<int64_t>(bits));
    }
    case PLIST_UID: {
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return Number::fromUnsignedLongLong(uid);
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return Number::fromDouble(real);
    }
    case PLIST_DATE:
        return dateOf(node);
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QByteArray(bytes, qsizetype(length));
    }
    case PLIST_STRING:
        return stringOf(node);
    default:
        return {};
    }
}

Value toValue(plist_t node)
{
    if (!node)
        return {};
    const plist_type type = plist_get_node_type(node);
    if (type == PLIST_ARRAY)
        return arrayOf(node);
    if (type == PLIST_DICT)
        return dictionaryOf(node);
    return scalarOf(node, type);
}

plist_t toNode(const Value& value);

plist_t numberNode(const Number& number)
{
    if (number.isFloatingPoint())
        return plist_new_real(number.doubleValue());
    if (number.objCType() == 'c' && (number.charValue() == 0 || number.charValue() == 1))
        return plist_new_bool(number.boolValue());
    if (number.objCType() == 'Q')
        return plist_new_uint(number.unsignedLongLongValue());
    return plist_new_uint(static_cast<uint64_t>(number.longLongValue()));
}

// A date given as the nearest whole microseconds, the precision the library keeps.
plist_t dateNode(const Date& date)
{
    const auto microseconds = flooredInteger<int64_t>(std::round(date.seconds * microsecondsPerSecond));
    return microseconds ? microsecondsNode(*microseconds) : nullptr;
}

// The library takes texts as C strings, so one holding U+0000 would be cut there.
std::optional<QByteArray> cText(const QString& text)
{
    return text.contains(QChar(u'\0')) ? std::nullopt : std::optional(text.toUtf8());
}

plist_t arrayNode(const ValueList& members)
{
    PlistHandle array(plist_new_array());
    for (const Value& member : members) {
        plist_t node = toNode(member);
        if (!node)
            return nullptr;
        plist_array_append_item(array.get(), node);
    }
    return array.release();
}

plist_t dictionaryNode(const ValueMap& entries)
{
    PlistHandle dictionary(plist_new_dict());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const auto key = cText(it.key());
        plist_t node = key ? toNode(it.value()) : nullptr;
        if (!node)
            return nullptr;
        plist_dict_set_item(dictionary.get(), key->constData(), node);
    }
    return dictionary.release();
}

// A new node for `value`, or null when a property list cannot hold it.
plist_t toNode(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Text: {
        const auto text = cText(value.toString());
        return text ? plist_new_string(text->constData()) : nullptr;
    }
    case Value::Kind::Number:
        return numberNode(*value.number());
    case Value::Kind::Date:
        return dateNode(*value.date());
    case Value::Kind::Data:
        return plist_new_data(value.data().constData(), uint64_t(value.data().size()));
    case Value::Kind::Array:
        return arrayNode(value.array());
    case Value::Kind::Dictionary:
        return dictionaryNode(value.dictionary());
    default:
        return nullptr;
    }
}

} // namespace

ParsedPropertyList parsePropertyList(const QByteArray& data)
{
    if (data.isEmpty())
        return {{}, QStringLiteral("No property list: the data is empty")};
    if (data.size() > std::numeric_limits<uint32_t>::max())
        return {{}, QStringLiteral("No property list: the data is too large")};
    if (const auto fault = propertyListDataFault(data))
        return {{}, QStringLiteral("No property list: %1").arg(*fault)};
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    const PlistHandle owner(root);
    if (!root)
        return {{}, QStringLiteral("No property list: the data is neither an XML nor a binary property list")};
    return {toValue(root), {}};
}

ParsedPropertyList readPropertyListFile(const QString& path)
{
    QFile file(path);
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return parsePropertyList(data);
}

Value dictionaryWithContentsOfFile(const QString& path)
{
    Value top = readPropertyListFile(path).value;
    return top.kind() == Value::Kind::Dictionary ? top : Value();
}

std::optional<QByteArray> binaryPropertyList(const Value& value)
{
    const PlistHandle root(toNode(value));
    if (!root)
        return std::nullopt;
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    QByteArray data(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return data;
}
