/*
 * Tests the history a JournalStore keeps of applied batches: the listing with each batch's state,
 * folder, item count and id, finding a batch by id, previewing an undo, and pruning old journals.
 * Batches are applied through applyRenames, which sleeps between batches because journal names
 * carry the time to the millisecond and that time orders the history. Undo renames a journal to
 * its undone or partly undone path, and the tests check that listing and lookup follow those
 * renames. Pruning tests backdate real journals with agedJournal by rewriting the timestamp in
 * their file names.
 */
#include "batch/BatchHistory.h"

#include "BatchFixture.h"
#include "batch/BatchApply.h"
#include "batch/BatchPlan.h"
#include "batch/BatchUndo.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Renames each `from` to its `to` in one batch and gives the journal's path.
QString applyRenames(const BatchFolder& folder, const QList<QPair<QString, QString>>& renames)
{
    // Plans the renames as included rows of the folder and applies them with the platform move,
    // recording the journal in the folder's own store.
    const BatchResult applied = applyBatch(planBatch(folder.rows(renames)), directMove(), folder.store());
    EXPECT_TRUE(applied.error.isEmpty()) << qPrintable(applied.error);
    // Journals are named by the millisecond: the next batch comes later.
    QThread::msleep(2);
    return applied.journal;
}

QStringList idsOf(const QList<BatchEntry>& entries)
{
    QStringList ids;
    for (const BatchEntry& entry : entries)
        ids.append(entry.id);
    return ids;
}

} // namespace

TEST(BatchHistory, ListsEveryBatchNewestFirstWithItsFolderItemsAndState)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s});
    const QString first = applyRenames(folder, {{u"a"_s, u"a1"_s}});
    const QString second = applyRenames(folder, {{u"b"_s, u"b1"_s}, {u"c"_s, u"c1"_s}});
    const QString third = applyRenames(folder, {{u"b1"_s, u"b2"_s}});
    // Undoing the first batch fully renames its journal to its undone path, which the history must
    // list under that path.
    ASSERT_TRUE(undoBatch(first, directMove()).problems.isEmpty());
    // The second batch's "b1" has moved on since, so its undo is partial.
    ASSERT_FALSE(undoBatch(second, directMove()).problems.isEmpty());

    const QList<BatchEntry> history = batchHistory(folder.store());

    ASSERT_EQ(history.size(), 3);
    // Newest first: the third batch, still applied, heads the list.
    EXPECT_EQ(history[0].journal, third);
    EXPECT_EQ(history[0].state, BatchState::Applied);
    EXPECT_EQ(history[0].items, 1);
    EXPECT_EQ(history[1].state, BatchState::PartlyUndone);
    EXPECT_EQ(history[1].items, 2);
    EXPECT_EQ(history[2].journal, JournalStore::undonePath(first));
    EXPECT_EQ(history[2].state, BatchState::Undone);
    for (const BatchEntry& entry : history) {
        EXPECT_EQ(entry.folder, folder.path());
        EXPECT_EQ(entry.id.size(), 8);
        EXPECT_LE(qAbs(entry.time.secsTo(QDateTime::currentDateTimeUtc())), 60);
    }
    // removeDuplicates returns how many entries it dropped, so zero means all three ids differ.
    EXPECT_EQ(idsOf(history).removeDuplicates(), 0) << "each batch has its own id";
    EXPECT_EQ(batchStateKey(history[1].state), "partly-undone"_L1);
}

TEST(BatchHistory, AFolderOfItemsInSubfoldersIsTheOneHoldingThemAll)
{
    BatchFolder folder;
    folder.addFolder(u"x"_s);
    folder.addFolder(u"y"_s);
    folder.addFiles({u"x/1"_s, u"y/2"_s});
    QList<BatchRow> rows = folder.rows({{u"1"_s, u"one"_s}, {u"2"_s, u"two"_s}});
    // Each item lies in its own subfolder, so the batch's folder must come out as their common
    // parent, folder.path().
    rows[0].location = folder.path() + u"x/"_s;
    rows[1].location = folder.path() + u"y/"_s;
    ASSERT_TRUE(applyBatch(planBatch(rows), directMove(), folder.store()).error.isEmpty());

    EXPECT_EQ(batchHistory(folder.store()).value(0).folder, folder.path());
}

TEST(BatchHistory, AnIdNamesItsBatchWhateverBecameOfIt)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s});
    const QString older = applyRenames(folder, {{u"a"_s, u"a1"_s}});
    const QString newer = applyRenames(folder, {{u"b"_s, u"b1"_s}});
    const JournalStore store = folder.store();
    const QString id = JournalStore::batchId(older);

    // pathOf follows the batch through its journal's renames: first the applied path, then after
    // undo the undone one.
    EXPECT_EQ(store.pathOf(id), older);
    const UndoResult undone = undoBatch(store.pathOf(id), directMove());
    // Undoing by id reaches the older batch: "a1" goes back to "a", while the newer "b1" stays.
    EXPECT_EQ(undone.restored, 1) << "the older batch, not the newest";
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b1=b"_s}));
    EXPECT_EQ(store.pathOf(id), JournalStore::undonePath(older));
    EXPECT_FALSE(undoBatch(store.pathOf(id), directMove()).error.isEmpty()) << "undone already";
    EXPECT_EQ(store.pathOf(JournalStore::batchId(newer)), newer);
}

// Before anything moves, undo says which items go back and which stay, and why: one moved on
// since, one whose old name another item took. The rest goes back; a chain of the batch's own
// names is no obstacle.
TEST(BatchHistory, ThePreviewOfAnUndoSaysWhatMovesAndWhatStaysAndWhy)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s});
    const QString journal = applyRenames(
        folder, {{u"a"_s, u"a1"_s}, {u"b"_s, u"b1"_s}, {u"c"_s, u"c1"_s}, {u"d"_s, u"e"_s}, {u"e"_s, u"f"_s}});
    // Moves "a1" outside the batch's names, and makes a new "b", holding "b", where "b1" would
    // return.
    ASSERT_TRUE(QFile::rename(folder.path() + u"a1"_s, folder.path() + u"elsewhere"_s));
    folder.addFile(u"b"_s);
    const QStringList before = namesWithContents(folder);

    const UndoPreview preview = previewUndo(journal);

    EXPECT_TRUE(preview.error.isEmpty()) << qPrintable(preview.error);
    EXPECT_EQ(namesWithContents(folder), before) << "a preview moves nothing";
    struct Expected {
        const char* original;
        const char* current;
        ReasonId reason;
    } const expected[] = {
        {"a", "", ReasonId::NotAtBatchNames},
        {"b", "b1", ReasonId::NameTaken},
        {"c", "c1", ReasonId::None},
        {"d", "e", ReasonId::None},
        {"e", "f", ReasonId::None},
    };
    ASSERT_EQ(preview.items.size(), std::size(expected));
    for (qsizetype i = 0; i < preview.items.size(); ++i) {
        const UndoItem& item = preview.items[i];
        const Expected& wanted = expected[i];
        // Items come in the order of the batch's rows, as full paths; an item at none of its names
        // has an empty current path.
        EXPECT_EQ(item.original, folder.path() + QString::fromUtf8(wanted.original)) << i;
        const QString current = QString::fromUtf8(wanted.current);
        EXPECT_EQ(item.current, current.isEmpty() ? QString() : folder.path() + current) << wanted.original;
        EXPECT_EQ(item.reasonId, wanted.reason) << wanted.original;
        // A reason text is given exactly when there is a reason id.
        EXPECT_EQ(item.reason.isEmpty(), wanted.reason == ReasonId::None) << wanted.original;
    }
    // Three go back: "c1", and the chain "e" then "f"; "a" is at none of its names, and "b1" finds
    // the new "b" in its way.
    EXPECT_EQ(preview.toRestore(), 3);

    const UndoResult undone = undoBatch(journal, directMove());
    EXPECT_EQ(undone.restored, preview.toRestore());
    ASSERT_EQ(undone.problems.size(), 2);
    EXPECT_EQ(undone.problems[0].reasonId, ReasonId::NotAtBatchNames);
    EXPECT_EQ(undone.problems[1].reasonId, ReasonId::NameTaken);
    // The new "b" and the stayed "b1" both hold "b"; "elsewhere" keeps "a".
    EXPECT_EQ(namesWithContents(folder),
              QStringList({u"b=b"_s, u"b1=b"_s, u"c=c"_s, u"d=d"_s, u"e=e"_s, u"elsewhere=a"_s}));
}

TEST(BatchHistory, ThePreviewOfAJournalThatCannotBeUndoneSaysWhy)
{
    BatchFolder folder;
    folder.addFile(u"a"_s);
    const QString journal = applyRenames(folder, {{u"a"_s, u"b"_s}});
    ASSERT_TRUE(undoBatch(journal, directMove()).problems.isEmpty());

    // An already undone journal and a path with no journal both give an error instead of a
    // preview.
    EXPECT_FALSE(previewUndo(JournalStore::undonePath(journal)).error.isEmpty());
    EXPECT_FALSE(previewUndo(folder.path() + u"no-such-journal"_s).error.isEmpty());
}

namespace {

// What became of a batch, as a pruning test sets its journal up.
enum class Kept { Finished, NotFinished, Undone, PartlyUndone };

// One journal of a pruning case: how many days back it is dated, and what became of its batch.
struct PrunedJournal {
    qint32 daysAgo;
    Kept kept;
};

// A real journal of a one-item batch, renamed as if applied `daysAgo` days ago and as `kept` says.
QString agedJournal(const BatchFolder& folder, qsizetype number, const PrunedJournal& aged)
{
    const QString name = u"f"_s + QString::number(number);
    folder.addFile(name);
    const QString journal = applyRenames(folder, {{name, name + u"-renamed"_s}});
    // Subtracting `number` milliseconds keeps journals of the same age distinct and ordered:
    // journal 0 is the newest.
    const QString time =
        QDateTime::currentDateTimeUtc().addDays(-aged.daysAgo).addMSecs(-number).toString(u"yyyyMMdd-HHmmss-zzz"_s);
    // Swaps the timestamp at the start of the journal's file name for the backdated one of the
    // same length, keeping the rest of the name.
    QString moved = folder.store().folder() + time + journal.mid(journal.lastIndexOf(u'/') + 1 + time.size());
    if (aged.kept == Kept::Undone)
        moved = JournalStore::undonePath(moved);
    if (aged.kept == Kept::PartlyUndone)
        moved = JournalStore::partlyUndonePath(moved);
    EXPECT_TRUE(QFile::rename(journal, moved));
    // Cutting the journal just before its last "finished" line makes it look like a batch that
    // never finished.
    if (aged.kept == Kept::NotFinished) {
        QFile file(moved);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray text = file.readAll();
        file.resize(0);
        file.write(text.first(text.lastIndexOf("finished\n")));
    }
    return moved;
}

} // namespace

TEST(BatchHistory, PruningRemovesFinishedBatchesPastTheDaysOrTheCount)
{
    // Limits are days, then batches. In "by age" the undone 400-day batch counts as finished and
    // goes. "by count" keeps only the two newest. In the last case only the 50-day finished
    // journal goes: journal 0 is within the count of one, and the unfinished and partly undone
    // ones are kept.
    struct Case {
        const char* name;
        HistoryLimits limits;
        QList<PrunedJournal> journals; // newest first
        QList<bool> stays;
    } const cases[] = {
        {"by age", {90, 100}, {{1, Kept::Finished}, {89, Kept::Finished}, {91, Kept::Finished}, {400, Kept::Undone}},
         {true, true, false, false}},
        {"by count", {90, 2}, {{0, Kept::Finished}, {1, Kept::Undone}, {2, Kept::Finished}, {3, Kept::Undone}},
         {true, true, false, false}},
        {"never what is not finished", {1, 1},
         {{0, Kept::Finished}, {30, Kept::NotFinished}, {40, Kept::PartlyUndone}, {50, Kept::Finished}},
         {true, true, true, false}},
    };
    for (const Case& c : cases) {
        BatchFolder folder;
        JournalStore store = folder.store();
        store.setLimits(c.limits);
        QStringList journals;
        for (qsizetype i = 0; i < c.journals.size(); ++i)
            journals.append(agedJournal(folder, i, c.journals[i]));

        // Prunes against the present time, the same clock agedJournal dates from.
        pruneHistory(store, QDateTime::currentDateTimeUtc());

        for (qsizetype i = 0; i < journals.size(); ++i)
            EXPECT_EQ(QFile::exists(journals[i]), c.stays[i]) << c.name << ": journal " << i;
    }
}

TEST(BatchHistory, ApplyingABatchPrunesTheStore)
{
    BatchFolder folder;
    const QString old = agedJournal(folder, 0, {120, Kept::Finished});
    // Both are past the 90 days; the partly undone one must survive the prune that applyBatch
    // makes.
    const QString kept = agedJournal(folder, 1, {120, Kept::PartlyUndone});
    folder.addFile(u"new"_s);

    JournalStore store = folder.store();
    ASSERT_EQ(store.limits(), HistoryLimits{}) << "90 days and 100 batches unless set";
    const BatchResult applied = applyBatch(planBatch(folder.rows({{u"new"_s, u"newer"_s}})), directMove(), store);

    EXPECT_TRUE(QFile::exists(applied.journal));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(kept));
}
