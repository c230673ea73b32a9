/*
 * Kills a separate child process part way through a large batch and checks that undoLastBatch then
 * restores the folder exactly. A probe folder is only planned, never applied, to choose the stop
 * points. For each stop point a fresh folder is made and the child applies the same batch there,
 * writing stopped once it reaches its stop; the test kills it on reading that. The journal left
 * behind must read back as unfinished.
 */
#include "BatchFixture.h"
#include "CrashBatch.h"
#include "batch/BatchPlan.h"
#include "batch/BatchUndo.h"
#include "batch/Journal.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

constexpr int groups = 400; // 2,800 items, 3,600 moves

// The places to stop at: the first move, inside a cycle with its opener at its temporary name,
// half way, and one move before the end.
QList<qsizetype> stopPoints(const BatchPlan& plan)
{
    qsizetype insideCycle = 0;
    // Scans forward from the middle for a ToTemporary step followed by a Direct step, and stops at
    // the first pair. insideCycle = i + 2 stops the child after both: with 3,600 steps and a hit
    // at i = 1,800, after move 1,802. With no such pair it stays 0, which ASSERT_GT below rejects.
    for (qsizetype i = plan.steps.size() / 2; i + 1 < plan.steps.size() && !insideCycle; ++i) {
        if (plan.steps[i].kind == StepKind::ToTemporary && plan.steps[i + 1].kind == StepKind::Direct)
            insideCycle = i + 2;
    }
    return {1, insideCycle, plan.steps.size() / 2, plan.steps.size() - 1};
}

} // namespace

TEST(BatchCrash, AProcessKilledInTheMiddleOfABatchIsUndoneCompletely)
{
    BatchFolder probe;
    probe.addFiles(crashBatchFiles(groups));
    const BatchPlan plan = planBatch(crashBatchRows(probe.path(), groups));
    ASSERT_EQ(plan.count(RowStatus::Planned), groups * 7);

    for (const qsizetype stopAfter : stopPoints(plan)) {
        SCOPED_TRACE(testing::Message() << "killed after move " << stopAfter);
        ASSERT_GT(stopAfter, 0);
        BatchFolder folder;
        folder.addFiles(crashBatchFiles(groups));
        const QStringList before = namesWithContents(folder);

        QProcess child;
        child.start(QStringLiteral(NOMINEX_CRASH_CHILD),
                    {folder.path(), folder.store().folder(), QString::number(groups), QString::number(stopAfter)});
        ASSERT_TRUE(child.waitForReadyRead(60000)) << "the child never reached its stop";
        ASSERT_EQ(child.readAllStandardOutput(), "stopped\n");
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        // Some moves must have happened before the kill, or undo would have nothing to prove.
        ASSERT_NE(namesWithContents(folder), before);

        const QStringList journals = folder.store().journals();
        ASSERT_EQ(journals.size(), 1);
        const JournalReading reading = readJournal(journals.first());
        ASSERT_TRUE(reading.journal) << qPrintable(reading.error);
        EXPECT_FALSE(reading.journal->finished);

        const UndoResult undone = undoLastBatch(folder.store(), directMove());
        EXPECT_TRUE(undone.error.isEmpty()) << qPrintable(undone.error);
        EXPECT_TRUE(undone.problems.isEmpty()) << qPrintable(undone.problems.value(0).reason);
        EXPECT_EQ(namesWithContents(folder), before);
    }
}
