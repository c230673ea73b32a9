// WorkerProgress: the sink of the window's long work, passing its progress to the window's thread.
#pragma once

#include "platform/ProgressSink.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>

/// Work on the worker thread reports here; the window hears of it by the queued signal
/// `reported`, at most every `reportInterval` milliseconds and at each new stage, so a million
/// rows do not flood the window's event queue. A stop asked for on the window's thread is seen
/// by the work at its next question.
class WorkerProgress final : public QObject, public ProgressSink {
    Q_OBJECT
public:
    static constexpr qint64 reportInterval = 50;

    /// Called by the work on the worker thread.
    void progress(const WorkProgress& report) override;
    bool shouldStop() const override { return stopAsked_.load(std::memory_order_relaxed); }

    /// Asks the running work to stop; any thread.
    void requestStop() { stopAsked_.store(true, std::memory_order_relaxed); }
    /// Readies the sink for the next job: no stop asked, its first report passes at once.
    /// Called before the job starts.
    void restart();

Q_SIGNALS:
    /// A report, emitted on the worker thread and delivered on the window's.
    void reported(const WorkProgress& report);

private:
    std::atomic<bool> stopAsked_{false};
    QElapsedTimer sinceReport_; ///< the worker's alone while a job runs
    WorkStage lastStage_ = WorkStage::Listing;
};
