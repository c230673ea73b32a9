#include "app/BusyScope.h"

#include "app/MainWindow.h"
#include "app/WindowOutlets.h"
#include "engine/VOKApplication.h"

#include "ui_MainWindow.h"

#include <QApplication>

BusyScope::BusyScope(MainWindow& window, WindowOutlets& outlets, VOKApplication& engine, bool stoppable)
    : window_(window), outlets_(outlets), engine_(engine)
{
    Ui::MainWindow& ui = window.ui();
    engine.stopProgressBool = true;
    window.setBusy(true);
    ui.work_area->setEnabled(false);
    for (QAction* action : window.findChildren<QAction*>()) {
        actions_.append({action, action->isEnabled()});
        action->setEnabled(stoppable && action == ui.action_stop);
    }
    ui.stop_progress->setEnabled(stoppable);
    ui.theIndicator->setValue(0);
    ui.theIndicator->show();
    ui.stop_progress->show();
    outlets.theIndicator.forgetLastRedraw();
    if (stoppable)
        outlets.theIndicator.setAfterEvents([&engine] {
            if (!engine.stopProgressBool)
                throw WorkStopped();
        });
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

BusyScope::~BusyScope()
{
    QApplication::restoreOverrideCursor();
    outlets_.theIndicator.setAfterEvents({});
    Ui::MainWindow& ui = window_.ui();
    ui.stop_progress->setEnabled(false);
    // Idle, the status bar shows only the outcome in words.
    ui.theIndicator->hide();
    ui.stop_progress->hide();
    for (const auto& [action, enabled] : actions_)
        action->setEnabled(enabled);
    ui.work_area->setEnabled(true);
    window_.setBusy(false);
    engine_.stopProgressBool = true;
}
