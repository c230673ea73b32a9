/*
 * Keeps the file table's rows as a list of item records beside a list of row marks indexed the
 * same way, and serves both to a Qt view (data, flags, headers, sort, drag and drop) and to the
 * engine through TableDataSource's cell accessors. A static column table fixes each view column's
 * record key, title, alignment and sort key, and a mark table fixes the status word and tint of
 * each mark kind. Name freshness is kept apart from the rows: setNamesStale makes every name out
 * of date, takeShownNames flags a window of rows as names for a first look, and setRecords or
 * updateRecords make all of them current again. While locked, the model refuses check edits, sorts
 * and drops and offers no drag.
 */
#include "app/ItemTableModel.h"

#include "app/OpenedPaths.h"
#include "items/DraggableDataSource.h"
#include "items/KLOByteFormatter.h"
#include "items/RowOrder.h"
#include "platform/CalendarFormat.h"
#include "platform/RowMove.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <optional>

const QString ItemTableModel::draggedRowsMimeType = QStringLiteral("application/x-nominex-draggedtablerows");

namespace {

// How each view column is titled, aligned and ordered; one row per column, in view order.
struct ColumnInfo {
    // The item record key the column shows; empty for the status column.
    const char* identifier;
    const char* title;
    // nullptr when the column has no header tooltip.
    const char* toolTip;
    Qt::Alignment alignment;
    std::optional<SortKey> sortKey; ///< nothing: a click on the header leaves the rows as they are
};

// columnInfo indexes these entries by column number, so they must stay in the order of the Column
// enum, one per column before ColumnCount.
const QList<ColumnInfo>& columnTable()
{
    static const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    static const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    static const QList<ColumnInfo> table = {
        {"include", "", QT_TRANSLATE_NOOP("ItemTableModel", "Only checked rows are renamed"), Qt::AlignCenter,
         SortKey::Include},
        {"original", QT_TRANSLATE_NOOP("ItemTableModel", "Name"), nullptr, left, SortKey::Name},
        {"new", QT_TRANSLATE_NOOP("ItemTableModel", "New name"), nullptr, left, SortKey::NewName},
        {"location", QT_TRANSLATE_NOOP("ItemTableModel", "Folder"), nullptr, left, SortKey::Folder},
        {"creation", QT_TRANSLATE_NOOP("ItemTableModel", "Created"), nullptr, left, SortKey::Created},
        {"modification", QT_TRANSLATE_NOOP("ItemTableModel", "Modified"), nullptr, left, SortKey::Modified},
        {"size", QT_TRANSLATE_NOOP("ItemTableModel", "Size"), nullptr, right, SortKey::Size},
        {"", QT_TRANSLATE_NOOP("ItemTableModel", "Status"), nullptr, left, std::nullopt},
    };
    return table;
}

// Expects a column from 0 to ColumnCount-1; the index is not checked here.
const ColumnInfo& columnInfo(int column)
{
    return columnTable().at(column);
}

// Rows without a date show an empty cell; others show year-month-day and hour:minute.
QString shownDate(const std::optional<Date>& date)
{
    return date ? formatCalendarDate(*date, QStringLiteral("%Y-%m-%d %H:%M")) : QString();
}

// The status column's word for each kind of mark, and the tint of a row that needs a look.
struct MarkLook {
    RowMark::Kind kind;
    const char* word;
    QColor tint;
};

// Indexed directly by Kind in markText and markBrush, so the entries keep the enum's order from
// None to Restored; a default colour means no tint.
const QList<MarkLook>& markLooks()
{
    static const QList<MarkLook> table = {
        {RowMark::None, "", {}},
        {RowMark::Ready, QT_TRANSLATE_NOOP("ItemTableModel", "Ready"), {}},
        {RowMark::Unchanged, QT_TRANSLATE_NOOP("ItemTableModel", "Unchanged"), {}},
        {RowMark::Refused, QT_TRANSLATE_NOOP("ItemTableModel", "Refused"), QColor(0xf8, 0xd7, 0xa8)},
        {RowMark::Renamed, QT_TRANSLATE_NOOP("ItemTableModel", "Renamed"), QColor(0xd4, 0xee, 0xd1)},
        {RowMark::Failed, QT_TRANSLATE_NOOP("ItemTableModel", "Failed"), QColor(0xf4, 0xc4, 0xc4)},
        {RowMark::Restored, QT_TRANSLATE_NOOP("ItemTableModel", "Restored"), {}},
    };
    return table;
}

// A static default lets mark() return a reference for rows that have no mark.
const RowMark noMark;

// A new name made before the rules or the rows changed: grey (the foreground) and slanted.
QFont staleFont()
{
    // A default font with only italic set; the grey comes from data's ForegroundRole.
    QFont font;
    font.setItalic(true);
    return font;
}

// A drag of rows inside this program: the pasteboard the drag answers fill and read.
class DraggedRowsData final : public QMimeData {
public:
    // Filled by DraggableDataSource::writeRows when the drag starts and read back at the drop;
    // only drags started by this model carry it.
    Pasteboard pasteboard;
};

// Where Qt proposes a drop, as the drag answers see it: onto a row when Qt names a cell,
// else above row `row`, where -1 means below the last row.
struct ProposedDrop {
    qsizetype row;
    DropOperation operation;
};

// With 5 rows: row -1 and an invalid parent give {5, Above}; row 2 gives {2, Above}; row -1 with a
// parent at row 3 gives {3, On}.
ProposedDrop proposedDrop(int row, const QModelIndex& parent, qsizetype rowCount)
{
    if (row < 0 && parent.isValid())
        return {parent.row(), DropOperation::On};
    return {row < 0 ? rowCount : row, DropOperation::Above};
}

// What a drop tells the drag answers: its pasteboard when it is a drag of our rows.
DraggingInfo draggingInfo(const QMimeData* data)
{
    // The dynamic_cast tells this model's row drags from another program's drops, which arrive as
    // plain QMimeData without a pasteboard.
    const auto* rows = dynamic_cast<const DraggedRowsData*>(data);
    return {rows != nullptr, rows ? &rows->pasteboard : nullptr};
}

} // namespace

ItemTableModel::ItemTableModel(QObject* parent) : QAbstractTableModel(parent) {}

Value ItemTableModel::objectValue(const QString& columnIdentifier, qsizetype row) const
{
    return row >= 0 && row < rows_.size() ? rows_.at(row).value(columnIdentifier) : Value();
}

void ItemTableModel::setObjectValue(const Value& value, const QString& columnIdentifier, qsizetype row)
{
    // Nothing is emitted when the row is out of range or the record refuses the key or value.
    if (row < 0 || row >= rows_.size() || !rows_[row].setValue(columnIdentifier, value))
        return;
    // The view column that shows this key is found by its identifier, so only that cell is
    // repainted.
    const auto found = std::find_if(columnTable().begin(), columnTable().end(), [&](const ColumnInfo& s) {
        return QLatin1StringView(s.identifier) == columnIdentifier;
    });
    const QModelIndex cell = index(int(row), int(found - columnTable().begin()));
    Q_EMIT dataChanged(cell, cell);
}

ItemRecord ItemTableModel::itemRecord(qsizetype row) const
{
    return row >= 0 && row < rows_.size() ? rows_.at(row) : ItemRecord();
}

void ItemTableModel::moveRows(const RowMove& move)
{
    // A contiguous block maps onto Qt's row move, whose destination is the row the block goes
    // before.
    if (move.isOneBlock()) {
        // The view refuses a block moved to where it stands; nothing moves then.
        if (!beginMoveRows({}, int(move.moved().front()), int(move.moved().back()), {}, int(move.before())))
            return;
        move.apply(rows_);
        endMoveRows();
        return;
    }
    // Scattered rows cannot be told to Qt as one move, so the layout changes as a whole and every
    // persistent index the view holds moves to its row's new position.
    Q_EMIT layoutAboutToBeChanged();
    move.apply(rows_);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    // The rows have already moved but the persistent indexes still name old rows, which
    // newPosition maps to new ones.
    for (const QModelIndex& cell : persistent)
        moved.append(index(int(move.newPosition(cell.row())), cell.column()));
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged();
}

void ItemTableModel::setRecords(ItemRecords records)
{
    // A reset makes the view drop every index; the marks and the stale flag go with the old rows.
    beginResetModel();
    rows_ = std::move(records);
    marks_.clear();
    namesStale_ = false;
    endResetModel();
}

void ItemTableModel::updateRecords(ItemRecords records)
{
    // A different count cannot be the same rows renamed, so the update falls back to a full reset.
    if (records.size() != rows_.size()) {
        setRecords(std::move(records));
        return;
    }
    // With the same count the view keeps its selection and scroll, and only the cells are
    // repainted.
    rows_ = std::move(records);
    marks_.clear();
    namesStale_ = false;
    emitWholeTableChanged();
}

void ItemTableModel::setNamesStale()
{
    namesStale_ = true;
    // Emptying the shown window makes every row read Stale until takeShownNames or new records
    // come.
    shownFirst_ = shownEnd_ = 0;
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0, NewColumn), index(rowCount() - 1, StatusColumn));
}

void ItemTableModel::takeShownNames(qsizetype first, const ItemRecords& named)
{
    // A negative start, an empty list or a range past the table changes nothing: with 100 rows, 10
    // names at 90 are taken, 10 names at 95 are not.
    if (first < 0 || first + named.size() > rows_.size() || named.isEmpty())
        return;
    // Only newName is copied; the rest of each row stays as it was.
    for (qsizetype i = 0; i < named.size(); ++i)
        rows_[first + i].newName = named[i].newName;
    // The window replaces any earlier one, so only the latest first look reads Shown.
    shownFirst_ = first;
    shownEnd_ = first + named.size();
    Q_EMIT dataChanged(index(int(first), NewColumn), index(int(shownEnd_ - 1), StatusColumn));
}

ItemTableModel::NameState ItemTableModel::nameState(qsizetype row) const
{
    // Current wins whenever names are not stale, so shownFirst_ and shownEnd_ matter only after
    // setNamesStale.
    if (!namesStale_)
        return NameState::Current;
    return row >= shownFirst_ && row < shownEnd_ ? NameState::Shown : NameState::Stale;
}

void ItemTableModel::insertRecords(qsizetype at, const ItemRecords& records)
{
    if (records.isEmpty())
        return;
    if (at < 0 || at > rows_.size())
        at = rows_.size();
    clearMarks();
    // Qt takes the last row inclusively: 3 records at 5 are rows 5 to 7.
    beginInsertRows({}, int(at), int(at + records.size() - 1));
    // Default records are inserted first, then overwritten in place by the given ones.
    rows_.insert(at, records.size(), ItemRecord());
    std::copy(records.begin(), records.end(), rows_.begin() + at);
    endInsertRows();
}

void ItemTableModel::reorder(const QList<qsizetype>& order)
{
    Q_EMIT layoutAboutToBeChanged();
    putInOrder(rows_, order);
    // Marks follow row positions, not records, so they are dropped rather than reordered.
    marks_.clear();
    // Rows move wholesale; indexes the view keeps (selection, current cell) start over.
    const QModelIndexList persistent = persistentIndexList();
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    Q_EMIT layoutChanged();
}

QString ItemTableModel::columnIdentifier(int column)
{
    return QString::fromLatin1(columnInfo(column).identifier);
}

const RowMark& ItemTableModel::mark(qsizetype row) const
{
    return row >= 0 && row < marks_.size() ? marks_.at(row) : noMark;
}

void ItemTableModel::setMarks(QList<RowMark> marks)
{
    marks_ = std::move(marks);
    emitWholeTableChanged();
}

void ItemTableModel::emitWholeTableChanged()
{
    // An empty table has no corner indexes to report, so nothing is emitted.
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void ItemTableModel::clearMarks()
{
    if (!marks_.isEmpty())
        setMarks({});
}

qsizetype ItemTableModel::markedCount(RowMark::Kind kind) const
{
    return std::count_if(marks_.begin(), marks_.end(), [kind](const RowMark& m) { return m.kind == kind; });
}

int ItemTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ItemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ItemTableModel::displayText(const ItemRecord& record, int column) const
{
    // One formatter is built on first use and shared by every call.
    static const KLOByteFormatter sizes;
    switch (column) {
    case OriginalColumn: return record.original;
    case NewColumn: return record.newName;
    case LocationColumn: return record.location;
    case CreationColumn: return shownDate(record.creation);
    case ModificationColumn: return shownDate(record.modification);
    // Size is formatted from the record's value under the "size" key.
    case SizeColumn: return sizes.stringForObjectValue(record.value(QStringLiteral("size")));
    default: return {};
    }
}

QVariant ItemTableModel::markText(const RowMark& mark) const
{
    // tr runs at each lookup, so the word follows the current translation. Refused with the reason
    // "exists" shows "Refused: exists"; with no reason it shows the word alone.
    const QString word = tr(markLooks().at(mark.kind).word);
    return mark.reason.isEmpty() ? word : word % u": " % mark.reason;
}

QVariant ItemTableModel::markBrush(const RowMark& mark) const
{
    const QColor tint = markLooks().at(mark.kind).tint;
    // Kinds without a tint give an empty QVariant, so the view keeps its own background.
    return tint.isValid() ? QVariant(QBrush(tint)) : QVariant();
}

// Only the New name cell of a stale row is drawn stale; the rest of the row keeps its look.
bool ItemTableModel::staleName(const QModelIndex& index) const
{
    return index.column() == NewColumn && nameState(index.row()) == NameState::Stale;
}

QVariant ItemTableModel::statusText(qsizetype row) const
{
    switch (nameState(row)) {
    case NameState::Current: return markText(mark(row));
    case NameState::Shown: return tr("Checking…");
    case NameState::Stale: break;
    }
    return tr("Out of date: the new name is being made again");
}

QVariant ItemTableModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give no data.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ItemRecord& record = rows_.at(index.row());
    const RowMark& rowMark = mark(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == StatusColumn ? statusText(index.row()) : displayText(record, index.column());
    case Qt::ToolTipRole:
        // The Status column's tooltip is its text; a row whose mark has a reason shows that
        // tooltip in every column; otherwise only the Folder column has one, the folder itself.
        if (index.column() == StatusColumn || !rowMark.reason.isEmpty())
            return statusText(index.row());
        return index.column() == LocationColumn ? QVariant(record.location) : QVariant();
    case Qt::CheckStateRole:
        return index.column() == IncludeColumn ? QVariant(record.include ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant(columnInfo(index.column()).alignment);
    case Qt::BackgroundRole:
        return markBrush(rowMark);
    case Qt::ForegroundRole:
        // Rows left out of the batch and stale new names are grey; other cells take the view's
        // colour.
        return record.include && !staleName(index) ? QVariant() : QVariant(QBrush(Qt::gray));
    case Qt::FontRole:
        return staleName(index) ? QVariant(staleFont()) : QVariant();
    default:
        return {};
    }
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnInfo& column = columnInfo(section);
    switch (role) {
    // An empty title is not passed to tr, which keeps the include column's header blank.
    case Qt::DisplayRole: return column.title[0] ? tr(column.title) : QString();
    case Qt::ToolTipRole: return column.toolTip ? tr(column.toolTip) : QVariant();
    case Qt::TextAlignmentRole: return QVariant(column.alignment);
    default: return {};
    }
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex& index) const
{
    // Locked rows can still be selected and scrolled but lose the check box and dragging, and the
    // root takes no drops.
    if (locked_)
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == IncludeColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ItemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the include check box is editable, and only through the check state role.
    if (locked_ || !index.isValid() || index.column() != IncludeColumn || role != Qt::CheckStateRole)
        return false;
    rows_[index.row()].include = value.value<Qt::CheckState>() == Qt::Checked;
    // The whole row is repainted because ForegroundRole greys every cell of an excluded row.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
    Q_EMIT rowsEdited();
    return true;
}

void ItemTableModel::sort(int column, Qt::SortOrder order)
{
    // The Status column has no sort key, so a click on its header changes nothing, and neither
    // does any sort while locked.
    if (locked_ || column < 0 || column >= ColumnCount || !columnInfo(column).sortKey)
        return;
    const SortDirection direction = order == Qt::DescendingOrder ? SortDirection::Descending : SortDirection::Ascending;
    // rowOrder gives the old positions in sorted order and reorder applies them; when
    // sortWithinFolders_ is set, that order goes through withinFolders first.
    const QList<qsizetype> sorted = rowOrder(rows_, *columnInfo(column).sortKey, direction);
    reorder(sortWithinFolders_ ? withinFolders(rows_, sorted) : sorted);
    Q_EMIT rowsReordered();
    Q_EMIT rowsEdited();
}

QStringList ItemTableModel::mimeTypes() const
{
    return {draggedRowsMimeType, QStringLiteral("text/uri-list")};
}

QMimeData* ItemTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (!table_)
        return nullptr;
    QList<qsizetype> rows;
    for (const QModelIndex& index : indexes)
        rows.append(index.row());
    // indexes holds one entry per selected cell, so rows are sorted and deduplicated: cells in
    // rows 4, 2 and 4 give rows 2 and 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto* data = new DraggedRowsData;
    // An empty payload under this model's MIME type names the format; the rows themselves travel
    // in the pasteboard.
    data->setData(draggedRowsMimeType, {});
    // writeRows takes the model as non-const, hence the cast inside this const override.
    auto* self = const_cast<ItemTableModel*>(this);
    DraggableDataSource::writeRows(*self, *table_, rows, data->pasteboard);
    return data;
}

bool ItemTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                     const QModelIndex& parent) const
{
    const DraggingInfo info = draggingInfo(data);
    // A drop needs either this model's dragged rows or paths from another program; anything else
    // is refused before the drag answers are asked.
    if (locked_ || !table_ || (!info.hasSource && droppedPaths(*data).isEmpty()))
        return false;
    const ProposedDrop drop = proposedDrop(row, parent, rows_.size());
    auto* self = const_cast<ItemTableModel*>(this);
    return DraggableDataSource::validateDrop(*self, *table_, info, drop.row, drop.operation) != DragOperation::None;
}

bool ItemTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent)
{
    // The hover's checks run again before anything changes.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const DraggingInfo info = draggingInfo(data);
    const ProposedDrop drop = proposedDrop(row, parent, rows_.size());
    DraggableDataSource::acceptDrop(*this, *table_, info, drop.row, drop.operation);
    if (!info.hasSource) {
        // For paths from another program, the model only passes the paths and the drop row on
        // through pathsDropped.
        Q_EMIT pathsDropped(droppedPaths(*data), int(drop.row));
        return true;
    }
    // Rows moved by this model's own drag lose their marks, because marks follow positions.
    clearMarks();
    Q_EMIT rowsReordered();
    Q_EMIT rowsEdited();
    return true;
}
