// Controls: what the engine may read from and do to the window's controls, front-end neutral.
#pragma once

#include "platform/ItemRecord.h"
#include "platform/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

class RowMove;

/// Anything that can send an action or post a notification: the common base of every control.
class Control {
public:
    virtual ~Control() = default;
};

/// A text field: its text and the platform's integer reading of it.
class TextField : public Control {
public:
    virtual QString stringValue() const = 0;
    virtual void setStringValue(const QString& text) = 0;
    /// The leading decimal integer of the text after white space; 0 when there is none.
    qint32 intValue() const { return Value(stringValue()).intValue(); }
};

/// A push button or a check box.
class Button : public Control {
public:
    /// The states a button can be in; a check box reads as true in any state but off.
    enum State { MixedState = -1, OffState = 0, OnState = 1 };

    virtual int state() const = 0;
    virtual void setState(int state) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

/// A pop-up button: a list of titled items, one of which may be selected.
class PopUpButton : public Control {
public:
    /// The index of the selected item; -1 when none is selected.
    virtual int indexOfSelectedItem() const = 0;
    /// The title of the selected item; nothing when none is selected.
    virtual std::optional<QString> titleOfSelectedItem() const = 0;
};

/// A matrix of radio cells in rows and columns.
class Matrix : public Control {
public:
    /// The row of the selected cell; -1 when no cell is selected.
    virtual int selectedRow() const = 0;
    /// The column of the selected cell; -1 when no cell is selected.
    virtual int selectedColumn() const = 0;
};

/// A progress bar and the window it is drawn in.
class ProgressIndicator : public Control {
public:
    virtual void stopAnimation() = 0;
    virtual void setIndeterminate(bool indeterminate) = 0;
    virtual void setMaxValue(double maximum) = 0;
    virtual void setDoubleValue(double value) = 0;
    /// Redraws the content of the bar's window at once, without waiting for an event loop.
    virtual void displayWindow() = 0;
};

/// The rows of a table, addressed by column identifier (the item record's keys) and row.
class TableDataSource {
public:
    virtual ~TableDataSource() = default;
    virtual qsizetype numberOfRows() const = 0;
    /// The cell's value; the absent value outside the table or for an unknown column.
    virtual Value objectValue(const QString& columnIdentifier, qsizetype row) const = 0;
    /// Stores a cell's value; does nothing outside the table or for an unknown column.
    virtual void setObjectValue(const Value& value, const QString& columnIdentifier, qsizetype row) = 0;
    /// The whole row as a typed record. Sources that keep typed rows answer without boxing
    /// each cell; the default reads the record's columns one by one.
    virtual ItemRecord itemRecord(qsizetype row) const;
    /// Moves whole rows as `move` says, in one step: a drag of one row among a million moves
    /// that row, not a million rows' cells.
    virtual void moveRows(const RowMove& move) = 0;
};

/// A table view: the engine only ever asks it for its data source.
class TableView : public Control {
public:
    /// The data source, not owned; none when the table has none.
    virtual TableDataSource* dataSource() const = 0;
    /// Accepts drags that carry one of `types`; a table that takes no drags ignores it.
    virtual void registerForDraggedTypes(const QStringList& types) { Q_UNUSED(types); }
    /// Clears the selection; a table without one has nothing to clear.
    virtual void deselectAll() {}
    /// Marks the table for redrawing; a table that is not drawn ignores it.
    virtual void setNeedsDisplay(bool needed) { Q_UNUSED(needed); }
};

/// One item of a menu; a separator has no title.
struct MenuItem {
    QString title;
    bool isSeparator = false;
    static MenuItem separatorItem() { return {QString(), true}; }
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

/// A menu the engine may add items to.
class Menu : public Control {
public:
    virtual void addItem(const MenuItem& item) = 0;
};
