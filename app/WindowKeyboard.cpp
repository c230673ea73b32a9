/*
 * Sets up the Tab order for widgets made in code, and puts menu shortcuts into the command
 * buttons' tooltips. `tabStopsIn` walks the focus chain to collect a group's stops, and
 * `chainTabOrder` links the widgets it is given one after another.
 */
#include "app/WindowKeyboard.h"

#include "ui_MainWindow.h"

#include <QCoreApplication>

namespace {

bool takesTab(const QWidget* widget)
{
    // A widget that passes its focus to a proxy is not a stop of its own.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

} // namespace

void chainTabOrder(QWidget* before, const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets) {
        QWidget::setTabOrder(before, widget);
        before = widget;
    }
}

QList<QWidget*> tabStopsIn(QWidget* group)
{
    QList<QWidget*> stops;
    QWidget* widget = group;
    // The walk starts at the group itself and follows the focus chain round until it comes back to
    // the group. Only widgets inside the group that take Tab are kept.
    do {
        if ((widget == group || group->isAncestorOf(widget)) && takesTab(widget))
            stops.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != group);
    return stops;
}

void showShortcutsInToolTips(Ui::MainWindow& ui)
{
    // Four button and menu action pairs: Update, Rename, Undo and Stop.
    const std::pair<QAbstractButton*, QAction*> commands[] = {
        {ui.update, ui.action_update}, {ui.rename, ui.action_rename}, {ui.undo, ui.action_undo},
        {ui.stop_progress, ui.action_stop}};
    for (const auto& [button, action] : commands)
        button->setToolTip(toolTipWithShortcut(button->toolTip(), *action));
}

QString toolTipWithShortcut(const QString& tip, const QAction& action)
{
    // `NativeText` writes the key the way the platform shows it.
    const QString key = action.shortcut().toString(QKeySequence::NativeText);
    return QCoreApplication::translate("WindowKeyboard", "%1 (%2)").arg(tip, key);
}
