/*
 * Adapts the window's Qt widgets to the engine's control interfaces. Each adapter holds its widget
 * through a QPointer and checks it on every call, so after the widget is gone reads give an empty,
 * off or -1 value and writes do nothing. Only the text field talks back, posting
 * controlTextDidChangeNotification through the default NotificationCenter for user edits and
 * inserted text. The progress adapter keeps its own maximum and indeterminate flag, so the bar's
 * range can be restored when its mode changes.
 */
#include "app/QtControls.h"

#include "platform/NotificationCenter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <limits>

QtTextField::QtTextField(QLineEdit* edit) : edit_(edit)
{
    // textEdited, not textChanged: only the user's edits refresh the preview, as with the
    // platform's own notification; restoring saved rules posts nothing.
    edited_ = QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { postTextDidChange(); });
}

QtTextField::~QtTextField()
{
    // The line edit may outlive this adapter; its edits then post nothing.
    QObject::disconnect(edited_);
}

QString QtTextField::stringValue() const
{
    return edit_ ? edit_->text() : QString();
}

void QtTextField::setStringValue(const QString& text)
{
    if (edit_)
        edit_->setText(text);
}

void QtTextField::insertAtCursor(const QString& text)
{
    if (!edit_)
        return;
    // Whatever signals insert() raises are blocked, so the only notification for this insertion is
    // the one posted next.
    const QSignalBlocker quiet(edit_);
    edit_->insert(text);
    postTextDidChange();
}

void QtTextField::postTextDidChange()
{
    // The adapter itself, not the line edit, is the notification's object, so observers compare it
    // with the TextField they were given.
    NotificationCenter::defaultCenter().postNotification({controlTextDidChangeNotification, this});
}

QtLabel::QtLabel(QLabel* label) : label_(label) {}

QString QtLabel::stringValue() const
{
    return label_ ? label_->text() : QString();
}

void QtLabel::setStringValue(const QString& text)
{
    if (label_)
        label_->setText(text);
}

QtButton::QtButton(QAbstractButton* button) : button_(button) {}

int QtButton::state() const
{
    if (!button_)
        return OffState;
    // Only a check box can be partially checked; every other button is on or off by isChecked().
    if (const auto* box = qobject_cast<const QCheckBox*>(button_.data());
        box && box->checkState() == Qt::PartiallyChecked)
        return MixedState;
    return button_->isChecked() ? OnState : OffState;
}

void QtButton::setState(int state)
{
    if (!button_)
        return;
    // Mixed on a check box makes it tristate and partially checked; on any other button mixed
    // falls through and checks it.
    if (auto* box = qobject_cast<QCheckBox*>(button_.data()); box && state == MixedState) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Any state other than OffState checks the button, e.g. OnState, or MixedState on a push
    // button.
    button_->setChecked(state != OffState);
}

bool QtButton::isEnabled() const
{
    return button_ && button_->isEnabled();
}

void QtButton::setEnabled(bool enabled)
{
    if (button_)
        button_->setEnabled(enabled);
}

QtPopUpButton::QtPopUpButton(QComboBox* box) : box_(box) {}

int QtPopUpButton::indexOfSelectedItem() const
{
    // -1 is also QComboBox's own index for no selection.
    return box_ ? box_->currentIndex() : -1;
}

std::optional<QString> QtPopUpButton::titleOfSelectedItem() const
{
    if (!box_ || box_->currentIndex() < 0)
        return std::nullopt;
    // An item carrying a name under nameRole reports that name whatever its translated title says;
    // an item without one reports its visible text.
    const QVariant name = box_->currentData(nameRole);
    return name.isValid() ? name.toString() : box_->currentText();
}

QtMatrix::QtMatrix(QList<MatrixCell> cells) : cells_(std::move(cells)) {}

const MatrixCell* QtMatrix::selectedCell() const
{
    // The first checked button in cells_ order wins; with none checked, row and column are both
    // -1. Each cell must hold a button, since it is dereferenced here.
    const auto found = std::find_if(cells_.begin(), cells_.end(),
                                    [](const MatrixCell& cell) { return cell.button->isChecked(); });
    return found == cells_.end() ? nullptr : &*found;
}

int QtMatrix::selectedRow() const
{
    const MatrixCell* cell = selectedCell();
    return cell ? cell->row : -1;
}

int QtMatrix::selectedColumn() const
{
    const MatrixCell* cell = selectedCell();
    return cell ? cell->column : -1;
}

QtProgressIndicator::QtProgressIndicator(QProgressBar* bar) : bar_(bar) {}

// The range 0..1 stops the animation, but indeterminate_ stays true, so setMaxValue and
// setDoubleValue leave the bar alone until setIndeterminate(false).
void QtProgressIndicator::stopAnimation()
{
    // A Qt bar animates exactly while it is indeterminate (an empty range).
    if (bar_ && indeterminate_)
        bar_->setRange(0, 1);
}

void QtProgressIndicator::setIndeterminate(bool indeterminate)
{
    indeterminate_ = indeterminate;
    if (bar_)
        bar_->setRange(0, indeterminate ? 0 : maximum_);
}

void QtProgressIndicator::setMaxValue(double maximum)
{
    // Worked: 7.9 floors to 7, -3 clamps to 0 and 1e12 clamps to the int maximum, so the
    // conversion to int never overflows.
    constexpr double largest = std::numeric_limits<int>::max();
    maximum_ = int(std::clamp(std::floor(maximum), 0.0, largest));
    if (bar_ && !indeterminate_)
        bar_->setMaximum(maximum_);
}

void QtProgressIndicator::setDoubleValue(double value)
{
    if (bar_ && !indeterminate_)
        bar_->setValue(int(std::clamp(value, 0.0, double(maximum_))));
}

void QtProgressIndicator::displayWindow()
{
    // update() only schedules a repaint, which the event loop performs on its next turn.
    if (bar_)
        bar_->update();
}

QtMenu::QtMenu(QMenu* menu) : menu_(menu) {}

void QtMenu::addItem(const MenuItem& item)
{
    if (!menu_)
        return;
    // A titled item becomes an action with no connection, so choosing it does nothing.
    if (item.isSeparator)
        menu_->addSeparator();
    else
        menu_->addAction(item.title);
}

QtTableView::QtTableView(QTableView* view, TableDataSource* source) : view_(view), source_(source) {}

void QtTableView::registerForDraggedTypes(const QStringList&)
{
    // The type list is ignored: the view takes drops of any type.
    if (view_)
        view_->setAcceptDrops(true);
}

void QtTableView::deselectAll()
{
    if (view_)
        view_->clearSelection();
}

void QtTableView::setNeedsDisplay(bool needed)
{
    // Passing false asks for nothing.
    if (view_ && needed)
        view_->viewport()->update();
}
