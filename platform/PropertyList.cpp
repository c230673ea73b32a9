#include "platform/PropertyList.h"

#include "platform/Date.h"

#include <QFile>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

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
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return Date{seconds + microseconds / 1e6};
    }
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

} // namespace

ParsedPropertyList parsePropertyList(const QByteArray& data)
{
    if (data.isEmpty())
        return {{}, QStringLiteral("No property list: the data is empty")};
    if (data.size() > std::numeric_limits<uint32_t>::max())
        return {{}, QStringLiteral("No property list: the data is too large")};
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
