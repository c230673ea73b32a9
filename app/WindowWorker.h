// WindowWorker: the thread the window's long work runs on, one job at a time.
#pragma once

#include "app/WorkerProgress.h"

#include <QObject>
#include <QThread>

#include <memory>
#include <utility>

/// Runs jobs on a thread of its own, so the window's event loop keeps turning. A job is a
/// function of the progress sink that returns a value; the value comes back by a queued call
/// and is handed to the job's `done` on the window's thread. A job gets only values and what
/// may be shared across threads: it never touches a widget.
class WindowWorker final : public QObject {
    Q_OBJECT
public:
    explicit WindowWorker(QObject* parent = nullptr);
    /// Asks the running job to stop and waits for it; its result is dropped.
    ~WindowWorker() override;

    /// Whether a job runs (until its `done` has been called).
    bool busy() const { return busy_; }
    /// The sink of the jobs; its `reported` signal arrives on the window's thread.
    WorkerProgress& progress() { return sink_; }
    /// Asks the running job to stop; it ends at its next question to the sink.
    void stop() { sink_.requestStop(); }

    /// Starts `work` on the worker thread; `done` gets its result on this object's thread.
    /// Only while not busy.
    template <typename Work, typename Done>
    void start(Work work, Done done)
    {
        using Result = decltype(work(std::declval<ProgressSink&>()));
        Q_ASSERT(!busy_);
        busy_ = true;
        sink_.restart();
        QMetaObject::invokeMethod(onThread_.get(), [this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(work(sink_));
            QMetaObject::invokeMethod(this, [this, result, done = std::move(done)]() mutable {
                busy_ = false;
                done(std::move(*result));
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }

    /// Lets go of `value` on the worker thread: freeing a million rows keeps the window waiting
    /// for a tenth of a second.
    template <typename Value>
    void discard(Value value)
    {
        QMetaObject::invokeMethod(onThread_.get(), [value = std::move(value)] {}, Qt::QueuedConnection);
    }

private:
    QThread thread_;
    std::unique_ptr<QObject> onThread_; ///< lives on thread_: what jobs are queued to
    WorkerProgress sink_;
    bool busy_ = false;
};
