/*
 * Throttles progress reports to the window and resets the sink between jobs.
 */
#include "app/WorkerProgress.h"

void WorkerProgress::progress(const WorkProgress& report)
{
    const bool newStage = report.stage != lastStage_;
    // An invalidated timer lets a job's first report through.
    if (!newStage && sinceReport_.isValid() && sinceReport_.elapsed() < reportInterval)
        return;
    sinceReport_.start();
    lastStage_ = report.stage;
    Q_EMIT reported(report);
}

void WorkerProgress::restart()
{
    stopAsked_.store(false, std::memory_order_relaxed);
    sinceReport_.invalidate();
}
