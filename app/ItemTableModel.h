// ItemTableModel: the file table's rows as typed item records, for the view and for the engine.
#pragma once

#include "batch/Reason.h"
#include "platform/Controls.h"
#include "platform/ItemRecord.h"

#include <QAbstractTableModel>
#include <QList>

class Pasteboard;

/// What the last plan or batch says of a row, shown beside its new name.
struct RowMark {
    enum Kind { None, Ready, Unchanged, Refused, Renamed, Failed, Restored };
    Kind kind = None;
    QString reason;                     ///< why a row was refused or failed
    ReasonId reasonId = ReasonId::None; ///< the stable id of that reason
};

/// The rows of the file table. One typed record per row and no widget per row, so a
/// million rows stay usable. The engine reads and writes cells by the item record's keys
/// (TableDataSource); the view shows them through the Qt model. Main thread only.
class ItemTableModel final : public QAbstractTableModel, public TableDataSource {
    Q_OBJECT
public:
    /// The view's columns, in their order on screen.
    enum Column { IncludeColumn, OriginalColumn, NewColumn, LocationColumn, CreationColumn,
                  ModificationColumn, SizeColumn, StatusColumn, ColumnCount };

    /// The MIME type that carries a drag of rows inside this program.
    static const QString draggedRowsMimeType;

    explicit ItemTableModel(QObject* parent = nullptr);

    /// The table the drag answers are given for; drags of rows need one.
    void setTableView(TableView* table) { table_ = table; }

    qsizetype numberOfRows() const override { return rows_.size(); }
    Value objectValue(const QString& columnIdentifier, qsizetype row) const override;
    void setObjectValue(const Value& value, const QString& columnIdentifier, qsizetype row) override;
    ItemRecord itemRecord(qsizetype row) const override;
    /// Moves the rows the view's way: one block as a move of rows, which the view follows row by
    /// row; rows from here and there as a new layout, the view's indexes following their rows.
    void moveRows(const RowMove& move) override;

    /// The rows in table order.
    const ItemRecords& records() const { return rows_; }
    /// Replaces every row; marks are cleared.
    void setRecords(ItemRecords records);
    /// Takes the records of a batch naming: same rows, same order, new names. Marks are cleared.
    void updateRecords(ItemRecords records);
    /// Inserts `records` before row `at` (at the end for -1 or past the end); marks are cleared.
    void insertRecords(qsizetype at, const ItemRecords& records);
    /// Puts the rows into the order of `order`: every old position once.
    void reorder(const QList<qsizetype>& order);

    /// The column identifier (an item record key) of a view column; empty for the status column.
    static QString columnIdentifier(int column);

    const RowMark& mark(qsizetype row) const;
    /// The marks, indexed like the rows; rows past its end are unmarked.
    const QList<RowMark>& marks() const { return marks_; }
    /// Marks rows; the list is indexed like the rows, shorter lists leave later rows unmarked.
    void setMarks(QList<RowMark> marks);
    void clearMarks();
    qsizetype markedCount(RowMark::Kind kind) const;

    /// How far a row's new name follows the rules and rows as they stand.
    enum class NameState {
        Current, ///< made for the table as it stands, and checked as a batch
        Shown,   ///< made for a first look at the rows on screen; the batch's check is to come
        Stale,   ///< made before the rules or the rows changed
    };
    /// Every new name is out of date from now on: the New name column shows them so and the
    /// Status column says so, until the names of the table as it stands come.
    void setNamesStale();
    /// Takes the names of rows `first` on made for a first look (see NameState::Shown); the other
    /// rows stay as they are.
    void takeShownNames(qsizetype first, const ItemRecords& named);
    NameState nameState(qsizetype row) const;
    /// Whether any new name is out of date or not yet checked as a batch.
    bool namesStale() const { return namesStale_; }

    /// While locked (a job works from the rows) the rows take no edit: no check box, no drag,
    /// no drop. They still show, scroll and select.
    void setLocked(bool locked) { locked_ = locked; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    /// Sorts the rows themselves, stably, so the counters follow the order the user sees;
    /// within each folder where setSortWithinFolders asks for it.
    void sort(int column, Qt::SortOrder order) override;
    /// Makes sorts order each folder's rows among themselves, the folders where they were.
    void setSortWithinFolders(bool within) { sortWithinFolders_ = within; }

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

Q_SIGNALS:
    /// The user changed which rows take part, or their order: the computed names are stale.
    void rowsEdited();
    /// The rows were put into another order by a drag or a sort.
    void rowsReordered();
    /// Files or folders from another program were dropped before row `row`.
    void pathsDropped(const QStringList& paths, int row);

private:
    QVariant displayText(const ItemRecord& record, int column) const;
    QVariant markText(const RowMark& mark) const;
    QVariant markBrush(const RowMark& mark) const;
    QVariant statusText(qsizetype row) const;
    bool staleName(const QModelIndex& index) const;
    void emitWholeTableChanged();

    ItemRecords rows_;
    QList<RowMark> marks_;
    TableView* table_ = nullptr;
    bool locked_ = false;
    bool namesStale_ = false;
    qsizetype shownFirst_ = 0; ///< the rows whose names were made for a first look ...
    qsizetype shownEnd_ = 0;   ///< ... up to here
    bool sortWithinFolders_ = false;
};
