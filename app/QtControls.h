// QtControls: the window's Qt widgets seen through the engine's control protocols.
#pragma once

#include "platform/Controls.h"

#include <QList>
#include <QPointer>


class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableView;

/// A line edit as a text field. Every edit the user makes posts the text-change notification
/// from this field, as the engine's live preview expects; text set by the program posts nothing.
class QtTextField final : public TextField {
public:
    explicit QtTextField(QLineEdit* edit);
    ~QtTextField() override;
    QtTextField(const QtTextField&) = delete;
    QtTextField& operator=(const QtTextField&) = delete;
    QString stringValue() const override;
    void setStringValue(const QString& text) override;
    /// Inserts `text` at the cursor (replacing a selection) and posts the text-change
    /// notification, as if the user had typed it.
    void insertAtCursor(const QString& text);

private:
    void postTextDidChange();
    QPointer<QLineEdit> edit_;
    QMetaObject::Connection edited_;
};

/// A label as a text field the program writes: the progress lines.
class QtLabel final : public TextField {
public:
    explicit QtLabel(QLabel* label);
    QString stringValue() const override;
    void setStringValue(const QString& text) override;

private:
    QPointer<QLabel> label_;
};

/// A push button or a check box as a button; a tristate check box's partial state is mixed.
class QtButton final : public Button {
public:
    explicit QtButton(QAbstractButton* button);
    int state() const override;
    void setState(int state) override;
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

private:
    QPointer<QAbstractButton> button_;
};

/// A combo box as a pop-up button.
class QtPopUpButton final : public PopUpButton {
public:
    /// The item data role of a name an item stands for whatever its title says; an item with
    /// one gives it as its title.
    static constexpr int nameRole = Qt::UserRole + 1;

    explicit QtPopUpButton(QComboBox* box);
    int indexOfSelectedItem() const override;
    std::optional<QString> titleOfSelectedItem() const override;

private:
    QPointer<QComboBox> box_;
};

/// One radio button of a matrix and its place in it.
struct MatrixCell {
    QAbstractButton* button = nullptr;
    int row = 0;
    int column = 0;
};

/// A group of radio buttons laid out in rows and columns as a radio matrix.
class QtMatrix final : public Matrix {
public:
    explicit QtMatrix(QList<MatrixCell> cells);
    int selectedRow() const override;
    int selectedColumn() const override;

private:
    const MatrixCell* selectedCell() const;
    QList<MatrixCell> cells_;
};

/// A progress bar. Showing a step only sets the bar and asks for a repaint: the window's long
/// work runs on a worker thread, so the event loop paints it on its next turn and nothing here
/// runs the event loop from inside the work.
class QtProgressIndicator final : public ProgressIndicator {
public:
    explicit QtProgressIndicator(QProgressBar* bar);
    void stopAnimation() override;
    void setIndeterminate(bool indeterminate) override;
    void setMaxValue(double maximum) override;
    void setDoubleValue(double value) override;
    void displayWindow() override;

private:
    QPointer<QProgressBar> bar_;
    int maximum_ = 100;
    bool indeterminate_ = true;
};

/// A Qt menu the engine may add items to; a titled item becomes an action without a handler.
class QtMenu final : public Menu {
public:
    explicit QtMenu(QMenu* menu);
    void addItem(const MenuItem& item) override;

private:
    QPointer<QMenu> menu_;
};

/// A table view and the data source the front end gave it.
class QtTableView final : public TableView {
public:
    QtTableView(QTableView* view, TableDataSource* source);
    TableDataSource* dataSource() const override { return source_; }
    /// Makes the view take drops; the model says which types it reads.
    void registerForDraggedTypes(const QStringList& types) override;
    void deselectAll() override;
    void setNeedsDisplay(bool needed) override;

private:
    QPointer<QTableView> view_;
    TableDataSource* source_;
};
