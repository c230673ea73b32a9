/*
 * Checks the progress sink a worker thread reports through. Reports made on another thread reach
 * the reported signal only once the receiving thread's event loop runs, and a burst of row reports
 * is thinned to few signals. A stop request made on one thread is seen on others until restart
 * clears it.
 */
#include "tests/QtPrinters.h"

#include "app/WorkerProgress.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <thread>

namespace {

TEST(WorkerProgress, ReportsFromTheWorkerArriveThinnedOnTheWindowsThread)
{
    WorkerProgress sink;
    QList<WorkStage> stages;
    QList<QThread*> threads;
    QObject::connect(&sink, &WorkerProgress::reported, &sink, [&](const WorkProgress& report) {
        stages.append(report.stage);
        threads.append(QThread::currentThread());
    });
    sink.restart();
    // A run of 100,000 row reports is followed by one stage change. At least the first report and
    // the stage change must come through, but far fewer than one per row.
    std::thread worker([&sink] {
        for (qsizetype row = 1; row <= 100000; ++row)
            sink.progress({WorkStage::Naming, row, 100000, {}});
        sink.progress({WorkStage::Renaming, 1, 3, {}});
    });
    worker.join();
    EXPECT_TRUE(stages.isEmpty()) << "reports wait for the window's event loop";
    QCoreApplication::processEvents();

    ASSERT_GE(stages.size(), 2);
    EXPECT_LT(stages.size(), 1000) << "a report per row would flood the window";
    EXPECT_EQ(stages.constFirst(), WorkStage::Naming) << "the first report passes at once";
    EXPECT_EQ(stages.constLast(), WorkStage::Renaming) << "so does the first of a new stage";
    EXPECT_EQ(threads, QList<QThread*>(threads.size(), QThread::currentThread()));
}

TEST(WorkerProgress, AStopIsSeenOnTheWorkerUntilTheNextJobStarts)
{
    WorkerProgress sink;
    sink.restart();
    EXPECT_FALSE(sink.shouldStop());
    sink.requestStop();
    bool seen = false;
    std::thread([&] { seen = sink.shouldStop(); }).join();
    EXPECT_TRUE(seen);
    sink.restart();
    EXPECT_FALSE(sink.shouldStop());
}

} // namespace
