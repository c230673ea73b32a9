/*
 * Tests ItemRecord, a table row with optional date, size and identity fields, and the table data
 * sources that serve such rows. The dictionary form must round-trip every field, including a size
 * past 32 bits and an absent size. Unknown keys and values of the wrong type read as absent, and
 * TableDataSource builds a record from values it asks for column by column.
 */
#include "tests/QtPrinters.h"
#include "platform/ItemRecord.h"
#include "platform/MemoryControls.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ItemRecord fileRow()
{
    ItemRecord r;
    r.include = true;
    r.original = u"a.jpg"_s;
    r.location = u"/p/"_s;
    r.creation = Date{10};
    r.modification = Date{20};
    // 5 << 30 is 5368709120, above 2^32 = 4294967296.
    r.size = 5ull << 30; // past 32 bits, so a narrower size field would show
    r.newName = u"b.jpg"_s;
    return r;
}

TEST(ItemRecordTest, RoundTripsThroughTheDictionaryForm)
{
    const ItemRecord file = fileRow();
    const ValueMap dictionary = file.toDictionary();
    // Seven entries, one for each field fileRow sets.
    EXPECT_EQ(dictionary.size(), 7);
    // 'Q' is the type code of an unsigned long long, so the size is stored at full width.
    EXPECT_EQ(dictionary[u"size"_s].number()->objCType(), 'Q');
    EXPECT_EQ(dictionary[u"size"_s].number()->unsignedLongLongValue(), 5ull << 30);
    EXPECT_EQ(ItemRecord::fromDictionary(dictionary), file);

    ItemRecord folder = file;
    folder.size.reset();
    // A folder has no size, and its size column shows "-".
    EXPECT_EQ(folder.value(u"size"_s), Value(u"-"_s));
    EXPECT_EQ(ItemRecord::fromDictionary(folder.toDictionary()), folder);
}

TEST(ItemRecordTest, MissingOrOddValuesReadAsAbsent)
{
    // The text "YES" reads as true. "x" is no date, so creation stays absent. Keys not given leave
    // their fields at the defaults.
    const ItemRecord empty = ItemRecord::fromDictionary({{u"include"_s, Value(u"YES"_s)}, {u"creation"_s, Value(u"x"_s)}});
    EXPECT_TRUE(empty.include);
    EXPECT_EQ(empty.creation, std::nullopt);
    EXPECT_EQ(empty.original, QString());
    ItemRecord r;
    // An unknown column is refused by setValue and reads as an empty Value.
    EXPECT_FALSE(r.setValue(u"colour"_s, Value(u"red"_s)));
    EXPECT_EQ(r.value(u"colour"_s), Value());
}

// The optional fields keep "nothing" as a value they never take: the values next to it, and the
// zeros an empty file or the reference date have, are still values.
TEST(ItemRecordTest, OptionalFieldsTellNothingFromEveryValueNearIt)
{
    ItemRecord r;
    EXPECT_FALSE(r.creation || r.modification || r.size || r.listedIdentity);
    struct Case {
        const char* name;
        OptionalDate date;
        OptionalSize size;
        OptionalIdentity identity;
    };
    // Each row puts values at the edges of each field's range. Every one must still test as
    // present and survive the round trip.
    const Case values[] = {
        {"zeros", Date{0}, 0ull, FileIdentity{0, 1}},
        {"largest", Date{std::numeric_limits<double>::max()}, std::numeric_limits<quint64>::max() - 1,
         FileIdentity{~dev_t(0), ~ino_t(0)}},
        {"negative and infinite dates", Date{-std::numeric_limits<double>::infinity()}, 1ull, FileIdentity{1, 1}},
    };
    for (const Case& c : values) {
        r.creation = c.date;
        r.size = c.size;
        r.listedIdentity = c.identity;
        EXPECT_TRUE(r.creation && r.size && r.listedIdentity) << c.name;
        EXPECT_EQ(std::optional<Date>(r.creation), std::optional<Date>(c.date)) << c.name;
        EXPECT_EQ(ItemRecord::fromDictionary(r.toDictionary()).size, c.size) << c.name;
    }
    r.creation = std::nullopt;
    // Clearing by reset and by assigning nullopt must both read as absent.
    r.size.reset();
    EXPECT_FALSE(r.creation || r.size);
    EXPECT_EQ(r.value(u"creation"_s), Value());
    // An absent creation gives an empty Value, while an absent size shows "-".
    EXPECT_EQ(r.value(u"size"_s), Value(u"-"_s));
}

TEST(ItemRecordTest, TheDefaultDataSourceAssemblesARecordFromItsColumns)
{
    // A source that only answers by column, like a window's table.
    class ByColumn : public TableDataSource {
    public:
        // Only the per-column calls are overridden, so itemRecord comes from the base class and
        // reads each column of the row.
        qsizetype numberOfRows() const override { return 1; }
        Value objectValue(const QString& column, qsizetype row) const override { return row == 0 ? fileRow().value(column) : Value(); }
        void setObjectValue(const Value&, const QString&, qsizetype) override {}
        void moveRows(const RowMove&) override {}
    } source;
    EXPECT_EQ(source.itemRecord(0), fileRow());
    // Past the last row every column answers empty, so the record comes out with include false.
    EXPECT_FALSE(source.itemRecord(1).include);
    MemoryTableDataSource memory({fileRow()});
    memory.setObjectValue(Value(u"c.jpg"_s), u"new"_s, 0);
    // Row 3 does not exist. The write is dropped, and row 0 keeps its value.
    memory.setObjectValue(Value(u"ignored"_s), u"new"_s, 3);
    EXPECT_EQ(memory.objectValue(u"new"_s, 0), Value(u"c.jpg"_s));
    EXPECT_EQ(memory.objectValue(u"new"_s, 1), Value());
}

} // namespace
