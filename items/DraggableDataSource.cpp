/*
 * Drag reordering of the rows of a table. writeRows puts the dragged positions on the pasteboard
 * as a list of numbers under draggedTableRowsType, and validateDrop picks the operation.
 * acceptDrop then reads that list back, filters it with draggedRows against the current row count,
 * and hands the data source one RowMove. A drop with no source is accepted but moves nothing.
 */
#include "items/DraggableDataSource.h"

#include "platform/RowMove.h"

#include <unordered_set>

namespace {

// The dragged positions that name a row, each once, in their dragged order.
QList<qsizetype> draggedRows(const Value& propertyList, qsizetype rowCount)
{
    QList<qsizetype> rows;
    std::unordered_set<qsizetype> seen;
    for (const Value& entry : propertyList.array()) {
        const qsizetype row = entry.intValue();
        // Positions out of range and repeats are skipped, and the first occurrence keeps its
        // place: with 4 rows, [2, 5, 2, -1, 0] gives [2, 0].
        if (row >= 0 && row < rowCount && seen.insert(row).second)
            rows.append(row);
    }
    return rows;
}

} // namespace

namespace DraggableDataSource {

void registerViewForDraggedTableRows(TableView& view)
{
    view.registerForDraggedTypes({draggedTableRowsType});
}

bool writeRows(TableDataSource&, TableView&, const QList<qsizetype>& rows, Pasteboard& pasteboard)
{
    ValueList positions;
    for (qsizetype row : rows)
        positions.append(Number::fromLongLong(row));
    pasteboard.declareTypes({draggedTableRowsType});
    pasteboard.setPropertyList(positions, draggedTableRowsType);
    return true;
}

DragOperation validateDrop(TableDataSource&, TableView&, const DraggingInfo& info, qsizetype, DropOperation operation)
{
    if (!info.hasSource)
        return DragOperation::Copy;
    // Rows are moved only between rows; a drop onto a row is refused.
    return operation == DropOperation::Above ? DragOperation::Move : DragOperation::None;
}

bool acceptDrop(TableDataSource& self, TableView& table, const DraggingInfo& info, qsizetype row, DropOperation)
{
    if (!info.hasSource)
        return true;
    const qsizetype rowCount = self.numberOfRows();
    const Value propertyList =
        info.draggingPasteboard ? info.draggingPasteboard->propertyListForType(draggedTableRowsType) : Value();
    // The row count is taken before the move and serves both the filtering and the RowMove.
    self.moveRows(RowMove(draggedRows(propertyList, rowCount), row, rowCount));
    table.deselectAll();
    table.setNeedsDisplay(true);
    return true;
}

} // namespace DraggableDataSource
