// WindowKeyboard: the window's Tab order for controls made in code, and its shortcuts in tooltips.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QWidget;

namespace Ui {
class MainWindow;
}

/// Puts `widgets`, in their order, right after `before` in the Tab order; what followed
/// `before` follows the last of them.
void chainTabOrder(QWidget* before, const QList<QWidget*>& widgets);
/// The widgets inside `group` (and `group` itself) that Tab reaches, in Tab order.
QList<QWidget*> tabStopsIn(QWidget* group);
/// Adds each menu command's shortcut to the tooltip of the button that does the same, so a
/// user who points at the button learns the key.
void showShortcutsInToolTips(Ui::MainWindow& ui);
/// `tip` followed by the key of `action`, as the command buttons' tooltips show it.
QString toolTipWithShortcut(const QString& tip, const QAction& action);
