#include "items/DraggableDataSource.h"

#include <algorithm>
#include <vector>

namespace {

// The dragged positions that name a row, each once, in their dragged order.
QList<qsizetype> draggedRows(const Value& propertyList, qsizetype rowCount)
{
    QList<qsizetype> rows;
    std::vector<bool> seen(rowCount, false);
    for (const Value& entry : propertyList.array()) {
        const qsizetype row = entry.intValue();
        if (row >= 0 && row < rowCount && !seen[row]) {
            seen[row] = true;
            rows.append(row);
        }
    }
    return rows;
}

// The old position of each row in the new order: the rows before the drop row that were not
// dragged, the dragged rows, then the rest that were not dragged.
QList<qsizetype> orderAfterDrop(qsizetype rowCount, const QList<qsizetype>& dragged, qsizetype dropRow)
{
    std::vector<bool> isDragged(rowCount, false);
    for (qsizetype row : dragged)
        isDragged[row] = true;
    const qsizetype split = std::clamp<qsizetype>(dropRow, 0, rowCount);
    QList<qsizetype> order;
    order.reserve(rowCount);
    for (qsizetype i = 0; i < split; ++i)
        if (!isDragged[i])
            order.append(i);
    order.append(dragged);
    for (qsizetype i = split; i < rowCount; ++i)
        if (!isDragged[i])
            order.append(i);
    return order;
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
    return operation == DropOperation::Above ? DragOperation::Move : DragOperation::None;
}

bool acceptDrop(TableDataSource& self, TableView& table, const DraggingInfo& info, qsizetype row, DropOperation)
{
    if (!info.hasSource)
        return true;
    const qsizetype rowCount = self.numberOfRows();
    const Value propertyList =
        info.draggingPasteboard ? info.draggingPasteboard->propertyListForType(draggedTableRowsType) : Value();
    const QList<qsizetype> order = orderAfterDrop(rowCount, draggedRows(propertyList, rowCount), row);
    ItemRecords before;
    before.reserve(rowCount);
    for (qsizetype i = 0; i < rowCount; ++i)
        before.append(self.itemRecord(i));
    for (qsizetype i = 0; i < rowCount; ++i) {
        if (order[i] == i)
            continue;
        for (const QString& key : ItemRecord::keys())
            self.setObjectValue(before[order[i]].value(key), key, i);
    }
    table.deselectAll();
    table.setNeedsDisplay(true);
    return true;
}

} // namespace DraggableDataSource
