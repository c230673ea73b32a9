// BusyScope: the window during long work, when only the Stop button answers.
#pragma once

#include <QList>
#include <QPair>

class MainWindow;
class QAction;
class VOKApplication;
struct WindowOutlets;

/// Thrown from the progress display when the user asked long work to stop.
struct WorkStopped {};

/// For its lifetime the window paints and shows progress but takes no edits, drops, menu
/// commands or closing: the progress display lets the event loop run, and nothing may change
/// the rules or the rows under the work. When `stoppable`, the Stop button is live and a stop
/// request ends the work at its next progress display with WorkStopped. Afterwards the stop
/// flag is clear again, so a request that came too late does not stop the next listing.
class BusyScope {
public:
    BusyScope(MainWindow& window, WindowOutlets& outlets, VOKApplication& engine, bool stoppable);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    MainWindow& window_;
    WindowOutlets& outlets_;
    VOKApplication& engine_;
    QList<QPair<QAction*, bool>> actions_;
};
