// MemoryControls: plain in-memory controls for the command line and the tests.
#pragma once

#include "platform/Controls.h"

#include <QStringList>

/// A text field holding its text.
class MemoryTextField : public TextField {
public:
    explicit MemoryTextField(QString text = QString()) : text_(std::move(text)) {}
    QString stringValue() const override { return text_; }
    void setStringValue(const QString& text) override { text_ = text; }

private:
    QString text_;
};

/// A button or check box holding its state and whether it is enabled.
class MemoryButton : public Button {
public:
    explicit MemoryButton(int state = OffState, bool enabled = true) : state_(state), enabled_(enabled) {}
    int state() const override { return state_; }
    void setState(int state) override { state_ = state; }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }

private:
    int state_;
    bool enabled_;
};

/// A pop-up button with item titles and a selected index (-1 for none).
class MemoryPopUpButton : public PopUpButton {
public:
    explicit MemoryPopUpButton(QStringList titles = {}, int selected = -1)
        : titles_(std::move(titles)), selected_(selected) {}
    int indexOfSelectedItem() const override { return selected_; }
    std::optional<QString> titleOfSelectedItem() const override;
    /// Selects item `index`; -1, or an index past the items, selects none.
    void selectItemAtIndex(int index) { selected_ = index >= 0 && index < titles_.size() ? index : -1; }
    /// Selects the item titled `title`; none when there is no such item.
    void selectItemWithTitle(const QString& title) { selected_ = int(titles_.indexOf(title)); }

private:
    QStringList titles_;
    int selected_;
};

/// A radio matrix holding its selected cell (-1, -1 for none).
class MemoryMatrix : public Matrix {
public:
    MemoryMatrix(int row = -1, int column = -1) : row_(row), column_(column) {}
    int selectedRow() const override { return row_; }
    int selectedColumn() const override { return column_; }
    void selectCell(int row, int column)
    {
        row_ = row;
        column_ = column;
    }

private:
    int row_;
    int column_;
};

/// A progress bar that records what was done to it, and counts the redraws of its window.
class MemoryProgressIndicator : public ProgressIndicator {
public:
    void stopAnimation() override { animating = false; }
    void setIndeterminate(bool value) override { indeterminate = value; }
    void setMaxValue(double maximum) override { maxValue = maximum; }
    void setDoubleValue(double value) override { doubleValue = value; }
    void displayWindow() override { ++displayCount; }

    bool animating = true;
    bool indeterminate = true;
    double maxValue = 100.0;
    double doubleValue = 0.0;
    int displayCount = 0;
};

/// Table rows kept as typed item records, so a million rows stay small.
class MemoryTableDataSource : public TableDataSource {
public:
    explicit MemoryTableDataSource(ItemRecords rows = {}) : rows(std::move(rows)) {}
    qsizetype numberOfRows() const override { return rows.size(); }
    Value objectValue(const QString& columnIdentifier, qsizetype row) const override;
    void setObjectValue(const Value& value, const QString& columnIdentifier, qsizetype row) override;
    ItemRecord itemRecord(qsizetype row) const override;
    void moveRows(const RowMove& move) override;

    ItemRecords rows;
};

/// A table view showing one data source.
class MemoryTableView : public TableView {
public:
    explicit MemoryTableView(TableDataSource* source = nullptr) : source_(source) {}
    TableDataSource* dataSource() const override { return source_; }
    void setDataSource(TableDataSource* source) { source_ = source; }

private:
    TableDataSource* source_;
};

/// A menu holding its items in order.
class MemoryMenu : public Menu {
public:
    void addItem(const MenuItem& item) override { items.append(item); }
    QList<MenuItem> items;
};
