/*
 * Exercises the drag-and-drop helpers in DraggableDataSource against an in-memory table. writeRows
 * puts the dragged row positions on a Pasteboard, validateDrop picks the operation, and acceptDrop
 * reorders the source's rows. RecordingTable captures the calls the helpers make on the view
 * (registration, deselection, redraw), so each test can check those side effects afterwards. Each
 * reorder case starts from a fresh five-row source whose size field holds each row's starting
 * position.
 */
#include "items/DraggableDataSource.h"

#include "platform/MemoryControls.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace drag = DraggableDataSource;

namespace {

// A table that remembers what the drag did to it.
class RecordingTable : public MemoryTableView {
public:
    using MemoryTableView::MemoryTableView;
    // These overrides store what the helpers ask of the view instead of acting on it, so the test
    // can read the effects afterwards.
    void registerForDraggedTypes(const QStringList& types) override { registered = types; }
    void deselectAll() override { selected = false; }
    void setNeedsDisplay(bool needed) override { redraw = needed; }

    QStringList registered;
    // Starts true, so a false value afterwards proves that deselectAll was called.
    bool selected = true;
    bool redraw = false;
};

// Builds one row per character and stores the row's index in size. For example, "ABC" gives A/0,
// B/1 and C/2, which later shows whether other fields travelled with the name.
ItemRecords rowsNamed(const QString& names)
{
    ItemRecords rows;
    for (QChar name : names) {
        ItemRecord row;
        row.original = name;
        row.size = quint32(rows.size());
        rows.append(row);
    }
    return rows;
}

// Joins the names in row order, so a reordered table reads as a string such as "ABDCE".
QString namesOf(const ItemRecords& rows)
{
    QString names;
    for (const ItemRecord& row : rows)
        names += row.original;
    return names;
}

} // namespace

TEST(DraggableDataSource, DropsTheDraggedRowsBeforeTheDropRow)
{
    // Dragged rows are inserted, in the order the drag lists them, before the first undragged row
    // at or after the drop row. For example, dragging {1, 3} to row 1 leaves A C E; the first
    // undragged row from index 1 is C, so B and D go before it: ABDCE. In {4, 0} at row 2, E
    // precedes A, because drag order is kept rather than sorted.
    const struct {
        QList<qsizetype> dragged;
        qsizetype row;
        QString order;
    } cases[] = {
        {{1, 3}, 1, u"ABDCE"_qs},
        {{3}, 1, u"ADBCE"_qs},
        {{0}, 5, u"BCDEA"_qs},
        {{2}, 2, u"ABCDE"_qs},
        {{2}, 3, u"ABCDE"_qs},
        {{4, 0}, 2, u"BEACD"_qs},
        {{4, 3, 2, 1, 0}, 0, u"EDCBA"_qs},
        {{}, 3, u"ABCDE"_qs},
        {{1, 1, 9, -1}, 4, u"ACDBE"_qs},   // repeats and positions outside the table are ignored
        {{0}, 99, u"BCDEA"_qs},             // a drop row past the end is the end
    };
    for (const auto& c : cases) {
        MemoryTableDataSource source(rowsNamed(u"ABCDE"_qs));
        RecordingTable table(&source);
        Pasteboard pasteboard;
        // The drag must be written first, because validateDrop and acceptDrop read the positions
        // back from this pasteboard.
        ASSERT_TRUE(drag::writeRows(source, table, c.dragged, pasteboard));
        // A true first field is what makes validateDrop answer Move; the third test shows that a
        // false one gets Copy.
        const DraggingInfo info{true, &pasteboard};
        ASSERT_EQ(drag::validateDrop(source, table, info, c.row, DropOperation::Above), DragOperation::Move);
        EXPECT_TRUE(drag::acceptDrop(source, table, info, c.row, DropOperation::Above));
        EXPECT_EQ(namesOf(source.rows), c.order) << "row " << c.row;
        EXPECT_FALSE(table.selected);
        EXPECT_TRUE(table.redraw);
        // rowsNamed stored each letter's position in size, so a row whose size no longer matches
        // its letter was not moved whole.
        for (const ItemRecord& row : source.rows) // each row moved whole
            EXPECT_EQ(row.size, quint32(row.original.at(0).unicode() - u'A'));
    }
}

// Registration asks for exactly the drag type. writeRows replaces any types already declared
// rather than adding to them, and it stores the positions in drag order ({2, 0}), not sorted.
TEST(DraggableDataSource, ADragStartsWithOnlyItsRowsOnThePasteboard)
{
    MemoryTableDataSource source(rowsNamed(u"ABC"_qs));
    RecordingTable table(&source);
    drag::registerViewForDraggedTableRows(table);
    EXPECT_EQ(table.registered, QStringList{drag::draggedTableRowsType});

    Pasteboard pasteboard;
    pasteboard.declareTypes({u"other"_qs});
    EXPECT_TRUE(drag::writeRows(source, table, {2, 0}, pasteboard));
    EXPECT_EQ(pasteboard.types(), QStringList{u"DraggedTableRows"_qs});
    EXPECT_EQ(pasteboard.propertyListForType(u"DraggedTableRows"_qs),
              Value(ValueList{Value::fromInt(2), Value::fromInt(0)}));
}

// A drag from this table onto a row is refused, and a foreign drag is offered as a copy for either
// drop kind. Accepting a foreign drop reports success but moves no row and keeps the selection. An
// own drag with an empty pasteboard is also accepted, moves nothing, and still deselects.
TEST(DraggableDataSource, DropsOntoARowOrFromElsewhere)
{
    MemoryTableDataSource source(rowsNamed(u"ABC"_qs));
    RecordingTable table(&source);
    Pasteboard pasteboard;
    drag::writeRows(source, table, {0}, pasteboard);
    const DraggingInfo ours{true, &pasteboard};
    const DraggingInfo foreign{false, &pasteboard};

    EXPECT_EQ(drag::validateDrop(source, table, ours, 1, DropOperation::On), DragOperation::None);
    EXPECT_EQ(drag::validateDrop(source, table, foreign, 1, DropOperation::On), DragOperation::Copy);
    EXPECT_EQ(drag::validateDrop(source, table, foreign, 1, DropOperation::Above), DragOperation::Copy);
    EXPECT_TRUE(drag::acceptDrop(source, table, foreign, 3, DropOperation::Above));
    EXPECT_EQ(namesOf(source.rows), u"ABC"_qs);
    EXPECT_TRUE(table.selected);

    Pasteboard empty;
    EXPECT_TRUE(drag::acceptDrop(source, table, DraggingInfo{true, &empty}, 0, DropOperation::Above));
    EXPECT_EQ(namesOf(source.rows), u"ABC"_qs);
    EXPECT_FALSE(table.selected);
}
