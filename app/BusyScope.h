// BusyScope: the window while a job runs, when nothing may start another one.
#pragma once

#include <QList>
#include <QPair>

class ItemTableModel;
class MainWindow;
class QAction;
class QWidget;

/// For its lifetime the window takes nothing that would start another job or change the rows
/// or the rules under the running one: the source, the rules and the buttons are disabled, the
/// table only scrolls and selects, the menu commands are off, and closing asks for a stop.
/// The progress bar shows and, when `stoppable`, the Stop button and Esc are live. Afterwards
/// every control is as enabled as it was.
class BusyScope {
public:
    BusyScope(MainWindow& window, ItemTableModel& table, bool stoppable);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    MainWindow& window_;
    ItemTableModel& table_;
    QList<QPair<QWidget*, bool>> widgets_;
    QList<QPair<QAction*, bool>> actions_;
};
