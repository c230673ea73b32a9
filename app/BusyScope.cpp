#include "app/BusyScope.h"

#include "app/ItemTableModel.h"
#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>

namespace {

// Everything in the window that starts a job or changes what a job works from.
QList<QWidget*> jobStarters(Ui::MainWindow& ui)
{
    return {ui.source_box,  ui.prefix_box,    ui.name_box,      ui.suffix_box,
            ui.extension_box, ui.display_realtime_preview, ui.update_preview,
            ui.count_skipped, ui.number_per_folder, ui.skip_taken, ui.undo, ui.update, ui.rename};
}

} // namespace

BusyScope::BusyScope(MainWindow& window, ItemTableModel& table, bool stoppable) : window_(window), table_(table)
{
    Ui::MainWindow& ui = window.ui();
    window.setBusy(true);
    for (QWidget* widget : jobStarters(ui)) {
        widgets_.append({widget, widget->isEnabled()});
        widget->setEnabled(false);
    }
    // The menus themselves stay open to the user; a shortcut of a disabled menu's item (Stop's
    // Esc) would not be heard.
    QList<QAction*> menus;
    for (const QMenu* menu : window.findChildren<QMenu*>())
        menus.append(menu->menuAction());
    for (QAction* action : window.findChildren<QAction*>()) {
        if (menus.contains(action))
            continue;
        actions_.append({action, action->isEnabled()});
        action->setEnabled(stoppable && action == ui.action_stop);
    }
    table.setLocked(true);
    ui.fileTable->horizontalHeader()->setSectionsClickable(false);
    ui.stop_progress->setEnabled(stoppable);
    // Indeterminate until the job's first report.
    ui.theIndicator->setRange(0, 0);
    ui.theIndicator->show();
    ui.stop_progress->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

BusyScope::~BusyScope()
{
    QApplication::restoreOverrideCursor();
    Ui::MainWindow& ui = window_.ui();
    ui.stop_progress->setEnabled(false);
    // Idle, the status bar shows only the outcome in words.
    ui.theIndicator->hide();
    ui.stop_progress->hide();
    ui.fileTable->horizontalHeader()->setSectionsClickable(true);
    table_.setLocked(false);
    for (const auto& [action, enabled] : actions_)
        action->setEnabled(enabled);
    for (const auto& [widget, enabled] : widgets_)
        widget->setEnabled(enabled);
    window_.setBusy(false);
}
