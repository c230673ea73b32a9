/*
 * Tests the table model behind the window's list of items. The fixture gives the model five rows,
 * A to E, and links it to a QtTableView in both directions. Drags are run as a view runs them:
 * `mimeData` over the selected cells, then `dropMimeData` at a row between rows. The tests check
 * row order, persistent indexes, drops of local file URLs that leave the rows alone and raise
 * `pathsDropped`, the engine's reads and writes by key, the include box, stable natural sorting,
 * row marks and the text of sizes and dates. The last test uses a whole window, whose drop returns
 * a listing job that the test awaits.
 */
#include "tests/app/WindowFixture.h"
#include "tests/QtPrinters.h"

#include "app/QtControls.h"

#include <QMimeData>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Each record gets the location "/p/" and a size equal to the name's length, so names of different
// lengths sort apart by size and names of equal length tie. Every row starts out included.
ItemRecords rowsNamed(const QStringList& names)
{
    ItemRecords rows;
    for (const QString& name : names)
        rows.append({name, u"/p/"_s, QString(), std::nullopt, std::nullopt, quint32(name.size()), true});
    return rows;
}

// Reads the `original` field of each record in the model's current order, which is the order a
// drag or a sort leaves.
QStringList namesOf(const ItemTableModel& model)
{
    QStringList names;
    for (const ItemRecord& record : model.records())
        names.append(record.original);
    return names;
}

// The model over five rows A to E, as a table view would hold it.
class ItemTableModelTest : public ::testing::Test {
protected:
    // The view is built over the model, and `setTableView` then gives the model its view.
    // `setRecords` follows so that the view already sees the first rows.
    ItemTableModelTest() : view(nullptr, &model)
    {
        model.setTableView(&view);
        model.setRecords(rowsNamed({u"A"_s, u"B"_s, u"C"_s,
                                    u"D"_s, u"E"_s}));
    }

    /// Drags the rows of `rows` (as the view hands over its selected cells) before row `row`.
    bool drag(const QList<int>& rows, int row)
    {
        // Adds a cell for every column of each dragged row, so one row gives `ColumnCount` cells,
        // as a view's row selection would. The rows keep the order given in `rows`.
        QModelIndexList cells;
        for (int r : rows)
            for (int column = 0; column < ItemTableModel::ColumnCount; ++column)
                cells.append(model.index(r, column));
        // The mime data from `mimeData` belongs to the caller, so the unique_ptr frees it once the
        // drop returns. Column 0 and an invalid parent mark a drop between rows, before `row`, and
        // -1 means below the last row.
        std::unique_ptr<QMimeData> data(model.mimeData(cells));
        return model.dropMimeData(data.get(), Qt::MoveAction, row, 0, QModelIndex());
    }

    ItemTableModel model;
    QtTableView view;
};

// Worked case: rows {1, 3} (B and D) dropped before row 1 land after A, so the result is A B D C
// E. In the third case E and A, dropped before C, arrive in table order, A then E, giving B A E C
// D.
TEST_F(ItemTableModelTest, DraggingRowsReordersTheModel)
{
    const struct {
        QList<int> dragged;
        int row;
        QStringList order;
    } cases[] = {
        {{1, 3}, 1, {u"A"_s, u"B"_s, u"D"_s, u"C"_s, u"E"_s}},
        {{0}, -1, {u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"A"_s}}, // below the last row
        {{4, 0}, 2, {u"B"_s, u"A"_s, u"E"_s, u"C"_s, u"D"_s}}, // the view hands rows over in table order
    };
    for (const auto& c : cases) {
        model.setRecords(rowsNamed({u"A"_s, u"B"_s, u"C"_s,
                                    u"D"_s, u"E"_s}));
        // The records are reset and a fresh spy is made for each case, so every case counts
        // exactly one `rowsEdited` for its own drag.
        QSignalSpy edited(&model, &ItemTableModel::rowsEdited);
        EXPECT_TRUE(drag(c.dragged, c.row));
        EXPECT_EQ(namesOf(model), c.order) << "dragging to row " << c.row;
        EXPECT_EQ(edited.size(), 1);
    }
}

// Persistent indexes are taken on the original column before the drag. The test passes only if
// each index still reads the name of the row it was taken on, wherever that row has moved.
TEST_F(ItemTableModelTest, IndexesTheViewKeepsFollowTheirRowsThroughADrag)
{
    const struct {
        QList<int> dragged;
        int row;
    } cases[] = {
        {{1, 3}, 1},  // rows from here and there
        {{3, 4}, 0},  // one block, moved up
        {{0, 1}, -1}, // one block, moved below the last row
        {{4, 0}, 2},  // the first and the last row
    };
    const QStringList names = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
    for (const auto& c : cases) {
        model.setRecords(rowsNamed(names));
        QList<QPersistentModelIndex> kept;
        for (int row = 0; row < names.size(); ++row)
            kept.append(model.index(row, ItemTableModel::OriginalColumn));
        ASSERT_TRUE(drag(c.dragged, c.row));
        for (int row = 0; row < names.size(); ++row)
            EXPECT_EQ(kept[row].data().toString(), names[row]) << "dragging to row " << c.row;
    }
}

// A drop between rows is accepted, while a drop whose parent is row 2 is refused. The drop of URLs
// keeps only the local file path, reports it with the drop row 2 through `pathsDropped`, and
// leaves the model's own rows unchanged. Plain text is not offered as a drop.
TEST_F(ItemTableModelTest, DropOntoARowIsRefusedAndDropsFromFileManagersAreOffered)
{
    std::unique_ptr<QMimeData> rows(model.mimeData({model.index(0, 0)}));
    EXPECT_TRUE(model.canDropMimeData(rows.get(), Qt::MoveAction, 2, 0, QModelIndex()));
    EXPECT_FALSE(model.canDropMimeData(rows.get(), Qt::MoveAction, -1, 0, model.index(2, 0)));

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u"/tmp/x.jpg"_s), QUrl(u"https://example.org/"_s)});
    QSignalSpy dropped(&model, &ItemTableModel::pathsDropped);
    ASSERT_TRUE(model.dropMimeData(&files, Qt::CopyAction, 2, 0, QModelIndex()));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0][0].toStringList(), QStringList{u"/tmp/x.jpg"_s});
    EXPECT_EQ(dropped[0][1].toInt(), 2);
    EXPECT_EQ(namesOf(model), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));

    QMimeData text;
    text.setText(u"A"_s);
    EXPECT_FALSE(model.canDropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
}

// The engine writes by column key and row: key "new" at row 1 is the cell in `NewColumn`, and one
// `dataChanged` names that cell alone. Row 9 is past the five rows and "nothing" is no key, so
// both reads are absent. The write to row 9 raises no further signal, so the count stays at one.
TEST_F(ItemTableModelTest, TheEngineReadsAndWritesCellsByItsKeys)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setObjectValue(Value(u"b.jpg"_s), u"new"_s, 1);
    EXPECT_EQ(model.objectValue(u"new"_s, 1), Value(u"b.jpg"_s));
    EXPECT_EQ(model.index(1, ItemTableModel::NewColumn).data().toString(), u"b.jpg"_s);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, ItemTableModel::NewColumn));

    EXPECT_TRUE(model.objectValue(u"new"_s, 9).isAbsent());
    EXPECT_TRUE(model.objectValue(u"nothing"_s, 0).isAbsent());
    model.setObjectValue(Value(u"x"_s), u"original"_s, 9);
    EXPECT_EQ(changed.size(), 1);
}

// Unchecking the include box of row 2 clears that record's `include`, reads back as Unchecked and
// raises `rowsEdited` once. The original name is not editable through `setData`, which returns
// false.
TEST_F(ItemTableModelTest, IncludeCheckBoxTogglesTheRowAndMakesTheNamesStale)
{
    QSignalSpy edited(&model, &ItemTableModel::rowsEdited);
    const QModelIndex box = model.index(2, ItemTableModel::IncludeColumn);
    EXPECT_TRUE(model.flags(box) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model.setData(box, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model.records().at(2).include);
    EXPECT_EQ(box.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(edited.size(), 1);
    EXPECT_FALSE(model.setData(model.index(2, ItemTableModel::OriginalColumn), u"Z"_s, Qt::EditRole));
}

// Natural, case-insensitive order compares runs of digits as numbers: img1 < IMG2 < img10, with
// "b" before all of them. Descending order gives the exact reverse.
TEST_F(ItemTableModelTest, SortingReordersTheRowsStablyAndNaturally)
{
    model.setRecords(rowsNamed({u"img10"_s, u"IMG2"_s, u"img1"_s, u"b"_s}));
    model.sort(ItemTableModel::OriginalColumn, Qt::AscendingOrder);
    EXPECT_EQ(namesOf(model), (QStringList{u"b"_s, u"img1"_s, u"IMG2"_s, u"img10"_s}));
    model.sort(ItemTableModel::OriginalColumn, Qt::DescendingOrder);
    EXPECT_EQ(namesOf(model), (QStringList{u"img10"_s, u"IMG2"_s, u"img1"_s, u"b"_s}));
    // Sizes equal for two rows: they keep the order they had.
    model.sort(ItemTableModel::SizeColumn, Qt::AscendingOrder);
    // Sizes are name lengths: b 1, IMG2 4, img1 4, img10 5. IMG2 and img1 tie at 4 and keep the
    // order the descending sort left them in.
    EXPECT_EQ(namesOf(model), (QStringList{u"b"_s, u"IMG2"_s, u"img1"_s, u"img10"_s}));
}

// `setMarks` takes one mark per row, starting at row 0. A kind with a reason shows as "Kind:
// reason" in the status column and in the tooltip of the other cells, which also get a background.
// A kind without a reason shows alone, and a row past the list shows nothing.
TEST_F(ItemTableModelTest, MarksShowTheOutcomeAndReason)
{
    model.setMarks({{RowMark::Refused, u"“b.txt” already exists"_s}, {RowMark::Renamed, {}}});
    EXPECT_EQ(model.index(0, ItemTableModel::StatusColumn).data().toString(), u"Refused: “b.txt” already exists"_s);
    EXPECT_TRUE(model.index(0, ItemTableModel::OriginalColumn).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.index(0, ItemTableModel::OriginalColumn).data(Qt::ToolTipRole).toString(),
              u"Refused: “b.txt” already exists"_s);
    EXPECT_EQ(model.index(1, ItemTableModel::StatusColumn).data().toString(), u"Renamed"_s);
    EXPECT_EQ(model.index(4, ItemTableModel::StatusColumn).data().toString(), QString());
    EXPECT_EQ(model.markedCount(RowMark::Refused), 1);

    // Any new order makes the marks meaningless.
    drag({0}, 3);
    EXPECT_EQ(model.markedCount(RowMark::Refused), 0);
}

// 1536 bytes is 1.5 × 1024, which shows as "1.5 KB". A row with no size, such as a folder, shows
// "-", and a date that was never set shows an empty string.
TEST_F(ItemTableModelTest, SizesAndDatesAreShownForPeople)
{
    ItemRecords rows = rowsNamed({u"file"_s, u"folder"_s});
    rows[0].size = 1536;
    rows[0].creation = Date::fromUnixSeconds(1141909500); // 2006-03-09 14:05 in Stockholm
    rows[1].size = std::nullopt;
    model.setRecords(rows);
    EXPECT_EQ(model.index(0, ItemTableModel::SizeColumn).data().toString(), u"1.5 KB"_s);
    EXPECT_EQ(model.index(1, ItemTableModel::SizeColumn).data().toString(), u"-"_s);
    EXPECT_EQ(model.index(0, ItemTableModel::CreationColumn).data().toString(), u"2006-03-09 14:05"_s);
    EXPECT_EQ(model.index(0, ItemTableModel::ModificationColumn).data().toString(), QString());
    EXPECT_EQ(ItemTableModel::columnIdentifier(ItemTableModel::SizeColumn), u"size"_s);
}

// 5ull << 30 is 5,368,709,120 bytes, beyond 32 bits. If the size were cut to 32 bits it would
// become 1 << 30, below three's 3 << 30, and the last two rows would change places. "small" has
// the size 5, its name's length.
TEST_F(ItemTableModelTest, SizesPast32BitsShowAndSortByTheirWholeValue)
{
    ItemRecords rows = rowsNamed({u"five"_s, u"three"_s, u"small"_s});
    rows[0].size = 5ull << 30;
    rows[1].size = 3ull << 30;
    model.setRecords(rows);
    EXPECT_EQ(model.index(0, ItemTableModel::SizeColumn).data().toString(), u"5.00 GB"_s);
    model.sort(ItemTableModel::SizeColumn, Qt::AscendingOrder);
    EXPECT_EQ(namesOf(model), (QStringList{u"small"_s, u"three"_s, u"five"_s}));
}

using WindowDropTest = WindowFixture;

// `chooseFolder` on "more" first lists c.txt and d.txt. The drop at row 1 then adds a.txt by
// itself and the top folder's files a.txt, b.txt and e.txt, but not its subfolder. The new rows go
// between c and d, and a.txt appears only once.
TEST_F(WindowDropTest, FilesDroppedFromAFileManagerAreListedIntoTheTable)
{
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    QDir(folder()).mkdir(u"more"_s);
    makeFiles({u"more/c.txt"_s, u"more/d.txt"_s, u"e.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder() + u"/more"_s)));

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(folder() + u"/a.txt"_s), QUrl::fromLocalFile(folder())});
    // The drop is taken at once; its paths are listed by a job of the window.
    ASSERT_TRUE(awaitJob(table().dropMimeData(&files, Qt::CopyAction, 1, 0, QModelIndex())));
    // The dropped folder is listed like a chosen folder: its files, not its subfolder; the file
    // dropped beside it is one row.
    EXPECT_EQ(originals(), (QStringList{u"c.txt"_s, u"a.txt"_s, u"b.txt"_s, u"e.txt"_s, u"d.txt"_s}));

    // A file dropped again, or its folder, adds no second row of an item the table has.
    QMimeData again;
    // Both c.txt and "more" stand for items that are already rows, so the second job adds nothing
    // and the order stays the same.
    again.setUrls({QUrl::fromLocalFile(folder() + u"/more/c.txt"_s), QUrl::fromLocalFile(folder() + u"/more"_s)});
    ASSERT_TRUE(awaitJob(table().dropMimeData(&again, Qt::CopyAction, 0, 0, QModelIndex())));
    EXPECT_EQ(originals(), (QStringList{u"c.txt"_s, u"a.txt"_s, u"b.txt"_s, u"e.txt"_s, u"d.txt"_s}));
}

} // namespace
