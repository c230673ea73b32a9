/*
 * Every keyed access to an ItemRecord goes through one table of seven keys, each with a getter and
 * a setter for its field. keys, value, setValue, toDictionary and fromDictionary all walk that
 * table, so key order and how each value is read are set in one place. toValueList turns whole
 * records into the dictionaries the script layer works with.
 */
#include "platform/ItemRecord.h"

#include <functional>

namespace {

// The text shown under "size" for a row without a size. On the way back, sizeOf reads any value
// that gives no number as no size.
const QString folderSize = QStringLiteral("-");

Value optionalDate(const std::optional<Date>& date)
{
    return date ? Value(*date) : Value();
}

// Sizes are 64-bit: files of 4 GiB and more are common.
std::optional<quint64> sizeOf(const Value& value)
{
    const auto number = value.number();
    return number ? std::optional(number->unsignedLongLongValue()) : std::nullopt;
}

// The seven keys with how each reads from and writes to its field: one row of this table per key.
struct Column {
    QString key;
    std::function<Value(const ItemRecord&)> get;
    std::function<void(ItemRecord&, const Value&)> set;
};

const QList<Column>& columns()
{
    // The order of this table is the order of keys() and of insertion in toDictionary. Lookups by
    // key scan it linearly, at most seven comparisons.
    static const QList<Column> table = {
        {QStringLiteral("include"), [](const ItemRecord& r) { return Value::fromBool(r.include); },
         [](ItemRecord& r, const Value& v) { r.include = v.boolValue(); }},
        {QStringLiteral("original"), [](const ItemRecord& r) { return Value(r.original); },
         [](ItemRecord& r, const Value& v) { r.original = v.toString(); }},
        {QStringLiteral("location"), [](const ItemRecord& r) { return Value(r.location); },
         [](ItemRecord& r, const Value& v) { r.location = v.toString(); }},
        {QStringLiteral("creation"), [](const ItemRecord& r) { return optionalDate(r.creation); },
         [](ItemRecord& r, const Value& v) { r.creation = v.date(); }},
        {QStringLiteral("modification"), [](const ItemRecord& r) { return optionalDate(r.modification); },
         [](ItemRecord& r, const Value& v) { r.modification = v.date(); }},
        {QStringLiteral("size"),
         [](const ItemRecord& r) { return r.size ? Value(Number::fromUnsignedLongLong(*r.size)) : Value(folderSize); },
         [](ItemRecord& r, const Value& v) { r.size = sizeOf(v); }},
        {QStringLiteral("new"), [](const ItemRecord& r) { return Value(r.newName); },
         [](ItemRecord& r, const Value& v) { r.newName = v.toString(); }},
    };
    return table;
}

const Column* column(const QString& key)
{
    for (const auto& c : columns())
        if (c.key == key)
            return &c;
    return nullptr;
}

} // namespace

const QStringList& ItemRecord::keys()
{
    // Built from the table on the first call only. Initializing a static local is thread-safe, so
    // concurrent first calls build it once.
    static const QStringList all = [] {
        QStringList k;
        for (const auto& c : columns())
            k.append(c.key);
        return k;
    }();
    return all;
}

Value ItemRecord::value(const QString& key) const
{
    const Column* c = column(key);
    // An unknown key, such as "Size" with a capital letter, gives the default Value rather than
    // failing.
    return c ? c->get(*this) : Value();
}

bool ItemRecord::setValue(const QString& key, const Value& value)
{
    const Column* c = column(key);
    if (c)
        c->set(*this, value);
    // An unknown key leaves the record untouched and reports false, so the caller can tell a typo
    // from a stored value.
    return c != nullptr;
}

ValueMap ItemRecord::toDictionary() const
{
    ValueMap dictionary;
    for (const auto& c : columns())
        dictionary.insert(c.key, c.get(*this));
    return dictionary;
}

ItemRecord ItemRecord::fromDictionary(const ValueMap& dictionary)
{
    ItemRecord record;
    // Only keys present in the dictionary are set. A dictionary holding just "new" leaves every
    // other field at a new record's default, and keys outside the seven are ignored.
    for (const auto& c : columns()) {
        const auto found = dictionary.find(c.key);
        if (found != dictionary.end())
            c.set(record, *found);
    }
    return record;
}

ValueList toValueList(const ItemRecords& records)
{
    ValueList list;
    list.reserve(records.size());
    for (const auto& record : records)
        list.append(Value(record.toDictionary()));
    return list;
}
