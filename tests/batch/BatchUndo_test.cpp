/*
 * Tests undo of applied batches, checking each folder's whole state through namesWithContents,
 * where every file holds the name it was made with. Batches are planned and applied with the
 * platform move; undoLastBatch takes the newest journal that is neither undone nor partly undone,
 * while undoBatch takes a given journal. A full undo renames the journal to its undone path and a
 * partial one to its partly undone path, which undoBatch can finish later. The tests cover names
 * taken or gone since, damaged or torn journals, moves that failed or were made by another
 * process, and undo during an apply.
 */
#include "batch/BatchUndo.h"

#include "BatchFixture.h"
#include "batch/BatchApply.h"
#include "batch/Journal.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList mixedFiles = {u"1"_s, u"2"_s, u"3"_s, u"a"_s, u"b"_s, u"c"_s, u"Photo.JPG"_s, u"keep"_s};

// A chain, a three-cycle, a change of case and a row left alone.
BatchResult applyMixedBatch(const BatchFolder& folder)
{
    folder.addFiles(mixedFiles);
    // Seven rows move: 1->2->3->4 as a chain, a->b->c->a as a cycle, and Photo.JPG->photo.jpg;
    // "keep" keeps its name, so a full undo restores seven.
    const BatchPlan plan = planBatch(folder.rows({{u"1"_s, u"2"_s}, {u"2"_s, u"3"_s}, {u"3"_s, u"4"_s},
                                                 {u"a"_s, u"b"_s}, {u"b"_s, u"c"_s}, {u"c"_s, u"a"_s},
                                                 {u"Photo.JPG"_s, u"photo.jpg"_s}, {u"keep"_s, u"keep"_s}}));
    return applyBatch(plan, directMove(), folder.store());
}

// The state of a folder whose files all hold their own names: {"b", "a"} gives {"a=a", "b=b"}.
QStringList untouched(QStringList names)
{
    for (QString& name : names)
        name += u'=' + name;
    names.sort();
    return names;
}

} // namespace

TEST(BatchUndo, BringsEveryItemBackAndKeepsTheJournalAsUndone)
{
    BatchFolder folder;
    const BatchResult applied = applyMixedBatch(folder);
    // Makes sure the batch changed the folder, so that matching the untouched state afterwards
    // proves the undo.
    ASSERT_NE(namesWithContents(folder), untouched(mixedFiles));

    const UndoResult undone = undoLastBatch(folder.store(), directMove());

    EXPECT_TRUE(undone.error.isEmpty()) << qPrintable(undone.error);
    EXPECT_EQ(undone.journal, applied.journal);
    EXPECT_EQ(undone.restored, 7);
    EXPECT_TRUE(undone.problems.isEmpty());
    EXPECT_EQ(namesWithContents(folder), untouched(mixedFiles));
    // The journal is kept under its undone path rather than deleted, and cannot be undone a second
    // time.
    EXPECT_FALSE(QFile::exists(applied.journal));
    EXPECT_TRUE(QFile::exists(JournalStore::undonePath(applied.journal)));
    EXPECT_FALSE(undoLastBatch(folder.store(), directMove()).error.isEmpty()) << "nothing is left to undo";
    EXPECT_FALSE(undoBatch(JournalStore::undonePath(applied.journal), directMove()).error.isEmpty());
}

TEST(BatchUndo, TakesBatchesBackNewestFirstOrByName)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s});
    const BatchResult first = applyBatch(planBatch(folder.rows({{u"a"_s, u"a1"_s}})), directMove(), folder.store());
    QThread::msleep(2);
    const BatchResult second = applyBatch(planBatch(folder.rows({{u"a1"_s, u"a2"_s}, {u"b"_s, u"b2"_s}})), directMove(), folder.store());

    // The journal's file name, with the store folder's path cut off, serves as the name pathOf
    // resolves.
    const QString firstName = first.journal.mid(folder.store().folder().size());
    EXPECT_EQ(folder.store().pathOf(firstName), first.journal);
    const UndoResult older = undoBatch(folder.store().pathOf(firstName), directMove());
    // The second batch moved "a1" on to "a2", so the first batch's only item is at none of its
    // names and its current path is empty.
    EXPECT_EQ(older.problems.size(), 1) << "its item moved on in the later batch";
    EXPECT_EQ(older.problems.value(0).current, QString());

    EXPECT_EQ(older.keptAs, JournalStore::partlyUndonePath(first.journal));

    EXPECT_EQ(undoLastBatch(folder.store(), directMove()).journal, second.journal);
    // With the second batch undone and the first undone in part, no batch is left that
    // undoLastBatch takes.
    EXPECT_FALSE(undoLastBatch(folder.store(), directMove()).error.isEmpty()) << "the first is undone in part";
    // Undoing the second brought "a2" back to "a1", so the rest of the first can now go back to
    // "a".
    const UndoResult rest = undoBatch(older.keptAs, directMove());
    EXPECT_EQ(rest.restored, 1);
    EXPECT_TRUE(rest.problems.isEmpty());
    EXPECT_TRUE(QFile::exists(JournalStore::undonePath(first.journal)));
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b=b"_s}));
}

TEST(BatchUndo, ReplacesNothingAndSaysWhatStaysAway)
{
    BatchFolder folder;
    const BatchResult applied = applyMixedBatch(folder);
    folder.addFile(u"1"_s);                           // a new item took an old name
    QFile::remove(folder.path() + u"4"_s);            // an item was deleted
    // Another was replaced. The old one is held open, so that the new one cannot be given its
    // freed inode number and pass for it.
    QFile replaced(folder.path() + u"photo.jpg"_s);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    QFile::remove(folder.path() + u"photo.jpg"_s);
    folder.addFile(u"photo.jpg"_s);

    const UndoResult undone = undoBatch(applied.journal, directMove());

    // "1" cannot go back, so "2" cannot either; "3" is gone; the new "photo.jpg" is not ours.
    ASSERT_EQ(undone.problems.size(), 4);
    // The chain's first item reports the new "1" in its way; the next, at "3", waits on the place
    // "2" that never frees.
    EXPECT_EQ(undone.problems[0].original, folder.path() + u"1"_s);
    EXPECT_EQ(undone.problems[0].current, folder.path() + u"2"_s);
    EXPECT_EQ(undone.problems[0].reasonId, ReasonId::NameTaken) << "the new item is in the way";
    EXPECT_EQ(undone.problems[0].reason, u"An item named \"1\" is already there and is not renamed away."_s);
    EXPECT_EQ(undone.problems[1].current, folder.path() + u"3"_s);
    EXPECT_EQ(undone.problems[2].original, folder.path() + u"3"_s);
    EXPECT_EQ(undone.problems[2].current, QString());
    EXPECT_EQ(undone.problems[3].original, folder.path() + u"Photo.JPG"_s);
    EXPECT_EQ(undone.problems[2].reasonId, ReasonId::NotAtBatchNames);
    EXPECT_EQ(undone.problems[3].reasonId, ReasonId::NotAtBatchNames);
    EXPECT_EQ(undone.problems[3].reason, u"The item is at none of the names the batch gave it."_s);
    // Only the cycle a, b, c comes back; "2" still holds item "1", "3" holds item "2", and "keep"
    // never moved.
    EXPECT_EQ(undone.restored, 3);
    EXPECT_EQ(namesWithContents(folder), QStringList({u"1=1"_s, u"2=1"_s, u"3=2"_s, u"a=a"_s, u"b=b"_s, u"c=c"_s,
                                                      u"keep=keep"_s, u"photo.jpg=photo.jpg"_s}));
    // Since some items stayed, the journal is kept as partly undone instead of undone.
    EXPECT_EQ(undone.keptAs, JournalStore::partlyUndonePath(applied.journal));
    EXPECT_TRUE(QFile::exists(undone.keptAs)) << "kept, to be undone again once the way is clear";
}

TEST(BatchUndo, AJournalThatCannotBeReadChangesNothing)
{
    BatchFolder folder;
    const BatchResult applied = applyMixedBatch(folder);
    const QStringList after = namesWithContents(folder);
    QFile file(applied.journal);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();

    // Two damaged journals: one cut to its first third, one with the byte at offset 40 changed;
    // each must make undo fail before any move.
    const QByteArray damaged[] = {whole.first(whole.size() / 3), whole.first(40) + 'X' + whole.mid(41)};
    for (const QByteArray& bytes : damaged) {
        // Seeking back after the resize makes each write start at the beginning of the file.
        file.resize(0);
        file.seek(0);
        file.write(bytes);
        file.flush();
        const UndoResult undone = undoLastBatch(folder.store(), directMove());
        EXPECT_FALSE(undone.error.isEmpty());
        EXPECT_EQ(undone.restored, 0);
        EXPECT_EQ(namesWithContents(folder), after);
    }
    // With the journal gone, undoing by its path is an error and the folder stays as it was.
    file.remove();
    EXPECT_FALSE(undoBatch(applied.journal, directMove()).error.isEmpty());
    EXPECT_EQ(namesWithContents(folder), after);
}

// A hard link under the new name makes the move onto it fail, while the link holds the item
// itself; the batch records the failure, and undo leaves the link alone.
TEST(BatchUndo, TakesBackOnlyTheMovesTheJournalRecordsAsMade)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s});
    // Makes "A" a second name of "a", so the move "a"->"A" finds its target taken.
    ASSERT_EQ(link(textToFileName(folder.path() + u"a"_s).constData(),
                   textToFileName(folder.path() + u"A"_s).constData()), 0);
    const BatchResult applied = applyBatch(planBatch(folder.rows({{u"a"_s, u"A"_s}, {u"b"_s, u"c"_s}})), directMove(),
                                           folder.store());
    ASSERT_EQ(applied.reason(0), u"The system could not move the item: File exists."_s);
    ASSERT_EQ(applied.rows[1].outcome, Outcome::Renamed);

    const UndoResult undone = undoLastBatch(folder.store(), directMove());

    // Only "c" goes back to "b"; the failed row has no recorded move, so both "a" and the link "A"
    // stay.
    EXPECT_EQ(undone.restored, 1);
    EXPECT_TRUE(undone.problems.isEmpty());
    EXPECT_EQ(namesWithContents(folder), QStringList({u"A=a"_s, u"a=a"_s, u"b=b"_s}));
}

// After a power loss the journal can end in zeros with records behind them. The moves recorded
// before the zeros are taken back; the others stay, and undo says where.
TEST(BatchUndo, ATornJournalIsUndoneAsFarAsItsWholeRecordsGo)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"x"_s}, {u"b"_s, u"y"_s}, {u"c"_s, u"z"_s}}));
    const BatchResult applied = applyBatch(plan, directMove(), folder.store());
    QFile file(applied.journal);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    // Offset just past the line that starts with "plan ": the journal's head, through the plan
    // line, is kept whole.
    const qsizetype records = whole.indexOf('\n', whole.indexOf("\nplan ") + 1) + 1;
    const JournalReading before = readJournal(applied.journal);
    ASSERT_TRUE(before.journal);
    const auto& steps = before.journal->plan.steps;
    const auto rowZero =
        std::find_if(steps.cbegin(), steps.cend(), [](const BatchStep& step) { return step.row == 0; });
    // A move record names a step's index in the plan, which need not match the row, so the step of
    // row 0 is looked up.
    const QByteArray firstMove = "move " + QByteArray::number(rowZero - steps.cbegin()) + '\n';
    file.resize(0);
    // Writes the head, the record of row 0's move, a block of zeros as a power loss can leave, and
    // records after the zeros that undo must not trust.
    file.write(whole.first(records) + firstMove + QByteArray(4096, '\0') + "move 1\nmove 2\nfinished\n");
    file.close();

    const UndoResult undone = undoBatch(applied.journal, directMove());

    EXPECT_TRUE(undone.error.isEmpty()) << qPrintable(undone.error);
    // Only "x" returns to "a"; "y" and "z" stay, each reported as a move not recorded.
    EXPECT_EQ(undone.restored, 1);
    ASSERT_EQ(undone.problems.size(), 2);
    EXPECT_EQ(undone.problems[0].current, folder.path() + u"y"_s);
    EXPECT_EQ(undone.problems[0].reasonId, ReasonId::MoveNotRecorded);
    EXPECT_EQ(undone.problems[0].reason, u"The journal has no record of this move, so it is not taken back."_s);
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"y=b"_s, u"z=c"_s}));
}

// An undo that cannot bring every item back leaves the batch undone in part: the next undo
// goes on to the batch before, and the rest can be undone by name once the way is clear.
TEST(BatchUndo, ABatchUndoneInPartIsPassedOverAndCanBeFinishedLater)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s});
    const BatchResult first = applyBatch(planBatch(folder.rows({{u"a"_s, u"a1"_s}})), directMove(), folder.store());
    QThread::msleep(2);
    const BatchResult second = applyBatch(planBatch(folder.rows({{u"b"_s, u"b1"_s}})), directMove(), folder.store());
    folder.addFile(u"b"_s); // a new item takes the old name

    // The new "b" blocks "b1", so the newest batch is undone in part and kept under its partly
    // undone path.
    const UndoResult blocked = undoLastBatch(folder.store(), directMove());
    EXPECT_EQ(blocked.journal, second.journal);
    ASSERT_EQ(blocked.problems.size(), 1);
    EXPECT_EQ(blocked.problems[0].current, folder.path() + u"b1"_s);
    EXPECT_EQ(blocked.keptAs, JournalStore::partlyUndonePath(second.journal));

    // undoLastBatch now passes over the partly undone second batch to the first.
    const UndoResult older = undoLastBatch(folder.store(), directMove());
    EXPECT_EQ(older.journal, first.journal);
    EXPECT_EQ(older.restored, 1);

    // Once the way is clear, undoing the kept journal finishes the batch and renames it from
    // partly undone to undone.
    QFile::remove(folder.path() + u"b"_s);
    const UndoResult rest = undoBatch(blocked.keptAs, directMove());
    EXPECT_EQ(rest.restored, 1);
    EXPECT_TRUE(rest.problems.isEmpty());
    EXPECT_TRUE(QFile::exists(JournalStore::undonePath(second.journal)));
    EXPECT_FALSE(QFile::exists(blocked.keptAs));
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b=b"_s}));
}

TEST(BatchUndo, ABatchStillBeingAppliedIsNotUndone)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"b"_s}}));
    UndoResult undone;
    // Wraps the platform move so that an undo is tried in the middle of applyBatch, after its move
    // and while the batch is still being applied.
    const MoveOperation move = [&](const OpenFolder& in, const QString& from, const QString& to) {
        const MoveResult moved = directMove()(in, from, to);
        undone = undoLastBatch(folder.store(), directMove());
        return moved;
    };
    applyBatch(plan, move, folder.store());

    EXPECT_TRUE(undone.error.contains(u"is being applied or undone by another process"_s)) << qPrintable(undone.error);
    // The apply still finishes, and the attempted undo moved nothing back.
    EXPECT_EQ(folder.names(), QStringList({u"b"_s}));
}

// Items another process renamed itself between the plan and the batch are not the batch's moves,
// even when the journal recorded their moves ahead: undo leaves them where that process put them.
TEST(BatchUndo, MovesTheBatchDidNotMakeAreNotTakenBack)
{
    BatchFolder folder;
    QList<QPair<QString, QString>> renames;
    for (int i = 0; i < 20; ++i) {
        renames.append({u"old "_s + QString::number(i), u"new "_s + QString::number(i)});
        folder.addFile(renames.last().first);
    }
    const BatchPlan plan = planBatch(folder.rows(renames));
    // Twenty independent renames give one step each, with no temporary names.
    ASSERT_EQ(plan.steps.size(), 20);
    QMap<QString, QString> contents; // by name
    for (qsizetype i = 0; i < plan.steps.size(); ++i) {
        const qsizetype number = plan.steps[i].row;
        const PlannedRow& row = plan.rows[number];
        // The test itself makes every second step before applying, as another process would.
        const bool movedByOthers = i % 2 == 1;
        if (movedByOthers)
            ASSERT_EQ(rename(textToFileName(plan.originalPath(number)).constData(),
                             textToFileName(plan.newPath(number)).constData()),
                      0);
        // Where each item ends up after undo: at its new name if the test moved it, otherwise back
        // at its old name.
        contents.insert(movedByOthers ? row.newName : row.original, row.original);
    }
    QStringList expected;
    // QMap iterates in sorted key order, matching the sorted order of namesWithContents.
    for (auto [name, content] : contents.asKeyValueRange())
        expected.append(name + u'=' + content);
    const BatchResult applied = applyBatch(plan, directMove(), folder.store());
    // The batch finds the ten items moved ahead gone from their old names.
    ASSERT_EQ(std::count_if(applied.rows.cbegin(), applied.rows.cend(),
                            [](const RowOutcome& row) { return row.reasonId == ReasonId::Vanished; }),
              10);

    const UndoResult undone = undoBatch(applied.journal, directMove());
    // Only the ten moves the batch made go back; the others stay where the test put them.
    EXPECT_EQ(undone.restored, 10);
    EXPECT_EQ(namesWithContents(folder), expected);
}
