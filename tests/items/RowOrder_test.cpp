#include "items/RowOrder.h"

#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <QHash>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One row of the awkward table, shortened: dates in seconds, nothing where the row has none.
struct AwkwardRow {
    const char* folder;
    const char* name;
    const char* newName;
    std::optional<double> created;
    std::optional<double> modified;
    std::optional<quint64> size;
    bool include;
};

constexpr quint64 huge = 1ull << 60; // past the 53 bits a double holds exactly

// Rows that trip a careless order: digit runs of different lengths and with leading zeros,
// names and folders equal but for case, one name in two folders, folders without a size,
// missing dates, equal keys (which must keep this order) and sizes a double cannot tell apart.
const AwkwardRow awkward[] = {
    {"b10", "file10", "x", 300, std::nullopt, huge + 1, true},
    {"b10", "file2", "X10", 100, 200, 5, false},
    {"b9", "File2", "x9", std::nullopt, 200, std::nullopt, true},
    {"b9", "file2", "x", 100, 100, 5, true},
    {"B9", "file02", "", 200, std::nullopt, std::nullopt, false},
    {"b10", "a1b10", "x02", 100, 50, huge, true},
    {"b9", "a1b9", "x2", std::nullopt, 300, 0, false},
};

std::optional<Date> dateOf(std::optional<double> seconds)
{
    return seconds ? std::optional<Date>(Date{*seconds}) : std::nullopt;
}

ItemRecords awkwardRows()
{
    ItemRecords rows;
    for (const AwkwardRow& given : awkward) {
        ItemRecord row;
        row.location = QStringLiteral("/p/%1/").arg(QLatin1StringView(given.folder));
        row.original = QLatin1StringView(given.name);
        row.newName = QLatin1StringView(given.newName);
        row.creation = dateOf(given.created);
        row.modification = dateOf(given.modified);
        row.size = given.size;
        row.include = given.include;
        rows.append(row);
    }
    return rows;
}

// The rows with a folder's path shared as a listing shares it (`every` 1: all rows of a folder
// hold one copy) or only in part (2: every other row of a folder), where awkwardRows gives each
// row a copy of its own: the order must not depend on which rows share a copy.
ItemRecords withSharedPaths(ItemRecords rows, int every)
{
    QHash<QString, QString> firstCopy;
    QHash<QString, int> seen;
    for (ItemRecord& row : rows) {
        const QString first = firstCopy.value(row.location, row.location);
        firstCopy.insert(first, first);
        if (seen[first]++ % every == 0)
            row.location = first;
    }
    return rows;
}

// "folder/name": every awkward row has its own.
QString label(const ItemRecord& row)
{
    return row.location.sliced(3) + row.original;
}

QStringList labels(const ItemRecords& rows)
{
    QStringList texts;
    for (const ItemRecord& row : rows)
        texts.append(label(row));
    return texts;
}

struct OrderCase {
    const char* what;
    SortKey key;
    SortDirection direction;
    QStringList expected;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.what;
}

class RowOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(RowOrderTest, PutsTheAwkwardRowsInTheKeysOrder)
{
    const OrderCase& c = GetParam();
    for (const ItemRecords& rows : {awkwardRows(), withSharedPaths(awkwardRows(), 1), withSharedPaths(awkwardRows(), 2)}) {
        ItemRecords ordered;
        for (const qsizetype i : rowOrder(rows, c.key, c.direction))
            ordered.append(rows.at(i));
        EXPECT_EQ(labels(ordered), c.expected);
        EXPECT_EQ(sortedRows(rows, c.key, c.direction), ordered) << "sortedRows moves the rows rowOrder names";
    }
}

using enum SortDirection;

INSTANTIATE_TEST_SUITE_P(
    EveryKey, RowOrderTest,
    testing::Values(
        // Digit runs by value, case ignored, names equal so far by code units; the two file2
        // rows tie and keep their order both ways.
        OrderCase{"name", SortKey::Name, Ascending,
                  {u"b9/a1b9"_s, u"b10/a1b10"_s, u"b9/File2"_s, u"B9/file02"_s, u"b10/file2"_s, u"b9/file2"_s, u"b10/file10"_s}},
        OrderCase{"name descending", SortKey::Name, Descending,
                  {u"b10/file10"_s, u"b10/file2"_s, u"b9/file2"_s, u"B9/file02"_s, u"b9/File2"_s, u"b10/a1b10"_s, u"b9/a1b9"_s}},
        OrderCase{"new name", SortKey::NewName, Ascending,
                  {u"B9/file02"_s, u"b10/file10"_s, u"b9/file2"_s, u"b10/a1b10"_s, u"b9/a1b9"_s, u"b9/File2"_s, u"b10/file2"_s}},
        OrderCase{"new name descending", SortKey::NewName, Descending,
                  {u"b10/file2"_s, u"b9/File2"_s, u"b9/a1b9"_s, u"b10/a1b10"_s, u"b10/file10"_s, u"b9/file2"_s, u"B9/file02"_s}},
        OrderCase{"folder", SortKey::Folder, Ascending,
                  {u"B9/file02"_s, u"b9/File2"_s, u"b9/file2"_s, u"b9/a1b9"_s, u"b10/file10"_s, u"b10/file2"_s, u"b10/a1b10"_s}},
        OrderCase{"folder descending", SortKey::Folder, Descending,
                  {u"b10/file10"_s, u"b10/file2"_s, u"b10/a1b10"_s, u"b9/File2"_s, u"b9/file2"_s, u"b9/a1b9"_s, u"B9/file02"_s}},
        // Rows without a date come first, and last when descending.
        OrderCase{"created", SortKey::Created, Ascending,
                  {u"b9/File2"_s, u"b9/a1b9"_s, u"b10/file2"_s, u"b9/file2"_s, u"b10/a1b10"_s, u"B9/file02"_s, u"b10/file10"_s}},
        OrderCase{"created descending", SortKey::Created, Descending,
                  {u"b10/file10"_s, u"B9/file02"_s, u"b10/file2"_s, u"b9/file2"_s, u"b10/a1b10"_s, u"b9/File2"_s, u"b9/a1b9"_s}},
        OrderCase{"modified", SortKey::Modified, Ascending,
                  {u"b10/file10"_s, u"B9/file02"_s, u"b10/a1b10"_s, u"b9/file2"_s, u"b10/file2"_s, u"b9/File2"_s, u"b9/a1b9"_s}},
        OrderCase{"modified descending", SortKey::Modified, Descending,
                  {u"b9/a1b9"_s, u"b10/file2"_s, u"b9/File2"_s, u"b9/file2"_s, u"b10/a1b10"_s, u"b10/file10"_s, u"B9/file02"_s}},
        // Folders have no size; the two sizes past 2^53 differ by one byte.
        OrderCase{"size", SortKey::Size, Ascending,
                  {u"b9/File2"_s, u"B9/file02"_s, u"b9/a1b9"_s, u"b10/file2"_s, u"b9/file2"_s, u"b10/a1b10"_s, u"b10/file10"_s}},
        OrderCase{"size descending", SortKey::Size, Descending,
                  {u"b10/file10"_s, u"b10/a1b10"_s, u"b10/file2"_s, u"b9/file2"_s, u"b9/a1b9"_s, u"b9/File2"_s, u"B9/file02"_s}},
        // Checked rows, the ones renamed, first.
        OrderCase{"include", SortKey::Include, Ascending,
                  {u"b10/file10"_s, u"b9/File2"_s, u"b9/file2"_s, u"b10/a1b10"_s, u"b10/file2"_s, u"B9/file02"_s, u"b9/a1b9"_s}},
        OrderCase{"include descending", SortKey::Include, Descending,
                  {u"b10/file2"_s, u"B9/file02"_s, u"b9/a1b9"_s, u"b10/file10"_s, u"b9/File2"_s, u"b9/file2"_s, u"b10/a1b10"_s}}));

// Each folder's rows in the key's order, in the places that folder's rows held: the awkward rows
// of b10 and b9 lie in turn, so a sort that moved a folder's rows together would show.
TEST(RowOrder, WithinFoldersEachFolderTakesItsOwnPlaces)
{
    for (const ItemRecords& rows : {awkwardRows(), withSharedPaths(awkwardRows(), 1)}) {
        ItemRecords ordered;
        for (const qsizetype i : withinFolders(rows, rowOrder(rows, SortKey::Name, Ascending)))
            ordered.append(rows.at(i));
        EXPECT_EQ(labels(ordered), (QStringList{u"b10/a1b10"_s, u"b10/file2"_s, u"b9/a1b9"_s, u"b9/File2"_s,
                                                u"B9/file02"_s, u"b10/file10"_s, u"b9/file2"_s}));
    }
}

// Values read for the rows beside them: the rows without one first, or last descending; ties
// keep their order either way.
TEST(RowOrder, ValuesBesideTheRowsOrderThemAsTheirOwnFieldsWould)
{
    const QList<OptionalDate> dates = {Date{5}, std::nullopt, Date{1}, Date{5}, std::nullopt};
    EXPECT_EQ(dateOrder(dates, Ascending), (QList<qsizetype>{1, 4, 2, 0, 3}));
    EXPECT_EQ(dateOrder(dates, Descending), (QList<qsizetype>{0, 3, 2, 1, 4}));

    const QStringList texts = {u"200"_s, QString(), u"1600"_s, QString(), u"ISO 9"_s, u"ISO 10"_s, u"200"_s};
    EXPECT_EQ(textValueOrder(texts, Ascending), (QList<qsizetype>{1, 3, 0, 6, 2, 4, 5}));
    EXPECT_EQ(textValueOrder(texts, Descending), (QList<qsizetype>{5, 4, 2, 0, 6, 1, 3}));
}

TEST(RowOrder, NoRowsGiveNoPositions)
{
    EXPECT_TRUE(rowOrder({}, SortKey::Name, Ascending).isEmpty());
    EXPECT_TRUE(sortedRows({}, SortKey::Size, Descending).isEmpty());
}

} // namespace
