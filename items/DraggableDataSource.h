// DraggableDataSource: reordering the file table's rows by dragging them.
#pragma once

#include "platform/Controls.h"
#include "platform/Pasteboard.h"

#include <QList>
#include <QString>

/// The drag-and-drop answers a table asks of its data source, for drags of rows within the
/// table. The data source is the receiver, passed first.
namespace DraggableDataSource {

/// The private pasteboard type of a drag of rows: the list of the dragged positions.
inline const QString draggedTableRowsType = QStringLiteral("DraggedTableRows");

/// Makes `view` accept drags of rows.
void registerViewForDraggedTableRows(TableView& view);

/// Starts a drag of the rows at `rows`: the pasteboard then holds only the list of those
/// positions, in the order given, under "DraggedTableRows". Always true.
bool writeRows(TableDataSource& self, TableView& table, const QList<qsizetype>& rows, Pasteboard& pasteboard);

/// Copy for a drag from another application; for one of ours, move when the drop would go
/// above a row and none onto a row.
DragOperation validateDrop(TableDataSource& self, TableView& table, const DraggingInfo& info, qsizetype row,
                           DropOperation operation);

/// Drops the dragged rows before row `row`, keeping their dragged order and the order of the
/// others, in one move of whole rows by the data source; then the table has no selection and
/// is redrawn. Positions outside the table and
/// repeats are ignored, so no row is lost or doubled. A drag from another application changes
/// nothing. Always true.
bool acceptDrop(TableDataSource& self, TableView& table, const DraggingInfo& info, qsizetype row,
                DropOperation operation);

} // namespace DraggableDataSource
