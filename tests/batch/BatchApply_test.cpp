/*
 * Runs applyBatch end to end on real folders built by BatchFolder. Rows are planned with planBatch
 * and applied through a MoveOperation, then the result, the folder's names with their contents and
 * the journal in the JournalStore are checked together. Most tests wrap directMove in a lambda
 * that refuses chosen moves, reads the journal mid-batch or imposes a limit, so a failure lands at
 * an exact step. namesWithContents gives each item as name=content, in name order, and each file
 * starts holding its own name, so the list shows where every original item ended up.
 */
#include "batch/BatchApply.h"

#include "BatchFixture.h"
#include "batch/BatchReport.h"
#include "batch/BatchUndo.h"
#include "batch/Journal.h"
#include "platform/FileNames.h"
#include "platform/ListedFolder.h"
#include "platform/ListedNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Makes every write past `bytes` into a file fail with EFBIG while it lives: a journal that
// cannot grow, without a disk to fill.
class FileSizeLimit {
public:
    // Lowers only the soft limit to bytes and keeps the hard limit, so the destructor can raise it
    // back to the saved value. SIGXFSZ is ignored first because its default action would end the
    // test process on the first write past the limit; ignored, it lets write fail with EFBIG
    // instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits in force before construction, which the destructor puts back.
    rlimit m_previous{};
};

// A small tmpfs mounted over a folder while it lives; root only.
class SmallDisk {
public:
    // The mount point is made first because mount needs an existing folder. Without root, mount
    // fails and mounted() returns false, so the test can skip.
    explicit SmallDisk(const QString& folder) : m_folder(textToFileName(folder))
    {
        QDir().mkpath(folder);
        m_mounted = mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk()
    {
        // Only unmounts what this object mounted; MNT_DETACH detaches it even while files inside
        // are still open.
        if (m_mounted)
            umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    /// Writes a file until the disk is full.
    void fill() const
    {
        // Appends 4096-byte blocks until write returns 0 or -1, as it does once the tmpfs has no
        // room. If open failed, fd is -1, write fails at once and nothing is written.
        const int fd = open(QByteArray(m_folder + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const QByteArray block(4096, 'x');
        while (write(fd, block.constData(), block.size()) > 0) {
        }
        close(fd);
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Takes one field of every row, in row order, so a whole batch can be compared with one EXPECT_EQ.
// statesOf and reasonIdsOf below do the same for states and reason ids.
QList<Outcome> outcomesOf(const BatchResult& result)
{
    QList<Outcome> outcomes;
    for (const RowOutcome& row : result.rows)
        outcomes.append(row.outcome);
    return outcomes;
}

QList<RowState> statesOf(const RowVerdicts& verdicts)
{
    QList<RowState> states;
    for (const RowVerdict& verdict : verdicts.rows)
        states.append(verdict.state);
    return states;
}

QList<ReasonId> reasonIdsOf(const BatchResult& result)
{
    QList<ReasonId> ids;
    for (const RowOutcome& row : result.rows)
        ids.append(row.reasonId);
    return ids;
}

} // namespace

// One batch holds four kinds of rename. There is a chain (1 to 2 to 3 to 4, each target freed by
// the next row) and a three-item cycle a, b, c that needs a temporary name to break. There is also
// a change only of letter case, and a name built from raw bytes through fileNameToText. In the
// expected list "a=c" means a now holds what c held, so the cycle turned fully. The journal is
// kept after success.
TEST(BatchApply, RenamesChainsCyclesAndCaseChangesKeepingEveryContent)
{
    BatchFolder folder;
    folder.addFiles({u"1"_s, u"2"_s, u"3"_s, u"a"_s, u"b"_s, u"c"_s, u"Photo.JPG"_s, fileNameToText("\xe9t\xe9")});
    const BatchPlan plan = planBatch(folder.rows({{u"1"_s, u"2"_s}, {u"2"_s, u"3"_s}, {u"3"_s, u"4"_s},
                                                 {u"a"_s, u"b"_s}, {u"b"_s, u"c"_s}, {u"c"_s, u"a"_s},
                                                 {u"Photo.JPG"_s, u"Photo.jpg"_s},
                                                 {fileNameToText("\xe9t\xe9"), fileNameToText("summer \xe9t\xe9")}}));
    const BatchResult result = applyBatch(plan, directMove(), folder.store());

    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(outcomesOf(result), QList<Outcome>(8, Outcome::Renamed));
    EXPECT_EQ(namesWithContents(folder),
              QStringList({u"2=1"_s, u"3=2"_s, u"4=3"_s, u"Photo.jpg=Photo.JPG"_s, u"a=c"_s, u"b=a"_s, u"c=b"_s,
                           fileNameToText("summer \xe9t\xe9=\xe9t\xe9")}));
    EXPECT_TRUE(QFile::exists(result.journal));
}

// A refused row does not stop the batch: a to taken fails with NameTaken, b to free goes ahead,
// and a row whose new name equals its old one is Unchanged with no reason. A failed row's reason
// text is the same one the plan gave.
TEST(BatchApply, RefusedRowsFailWithTheirReasonAndTheOthersGoOn)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"taken"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"taken"_s}, {u"b"_s, u"free"_s}, {u"b"_s, u"b"_s}}));
    const BatchResult result = applyBatch(plan, directMove(), folder.store());

    EXPECT_EQ(outcomesOf(result), QList<Outcome>({Outcome::Failed, Outcome::Renamed, Outcome::Unchanged}));
    EXPECT_EQ(reasonIdsOf(result), QList<ReasonId>({ReasonId::NameTaken, ReasonId::None, ReasonId::None}));
    EXPECT_EQ(result.reason(0), plan.reason(0));
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"free=b"_s, u"taken=taken"_s}));

    // The report keeps the refused row refused, before and after, with its reason.
    const RowVerdicts before = previewVerdicts(plan);
    // appliedVerdicts merges plan and result, so row 0 stays Refused rather than turning into a
    // failed move, while row 1 goes from Ready to Renamed.
    const RowVerdicts after = appliedVerdicts(plan, result);
    EXPECT_EQ(statesOf(before), QList<RowState>({RowState::Refused, RowState::Ready, RowState::Unchanged}));
    EXPECT_EQ(statesOf(after), QList<RowState>({RowState::Refused, RowState::Renamed, RowState::Unchanged}));
    EXPECT_EQ(after.rows[0].reasonId, ReasonId::NameTaken);
    EXPECT_EQ(after.reason(0), plan.reason(0));
    EXPECT_EQ(after.rows[1].reasonId, ReasonId::None);
}

TEST(BatchApply, ChangesAfterPlanningFailTheirRowAndReplaceNothing)
{
    BatchFolder folder;
    folder.addFiles({u"gone"_s, u"swapped"_s, u"to-taken"_s, u"fine"_s});
    const BatchPlan plan = planBatch(folder.rows(
        {{u"gone"_s, u"x"_s}, {u"swapped"_s, u"y"_s}, {u"to-taken"_s, u"taken"_s}, {u"fine"_s, u"done"_s}}));
    // All four rows pass planning while the folder still matches. Every change below comes between
    // planning and applying.
    ASSERT_EQ(plan.count(RowStatus::Planned), 4);

    QFile::remove(folder.path() + u"gone"_s);
    // Held open, the removed item keeps its inode, so the file system cannot hand the same
    // number to the newcomer and make it look like the planned item.
    QFile replaced(folder.path() + u"swapped"_s);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    QFile::remove(folder.path() + u"swapped"_s);
    folder.addFile(u"swapped"_s); // another item under the same name
    // The name to-taken is headed for now exists.
    folder.addFile(u"taken"_s);
    const BatchResult result = applyBatch(plan, directMove(), folder.store());

    // Each change fails only its own row. Vanished is for the missing item. ReplacedSincePlan is
    // given because the identity taken at planning no longer matches. IoError with EEXIST is for
    // the target that appeared, which shows the move refuses to replace an existing item. The row
    // for fine is still renamed.
    EXPECT_EQ(outcomesOf(result), QList<Outcome>({Outcome::Failed, Outcome::Failed, Outcome::Failed, Outcome::Renamed}));
    EXPECT_EQ(reasonIdsOf(result), QList<ReasonId>({ReasonId::Vanished, ReasonId::ReplacedSincePlan,
                                                    ReasonId::IoError, ReasonId::None}));
    EXPECT_EQ(result.reason(0), u"The item is not there: No such file or directory."_s);
    EXPECT_EQ(result.reason(1), u"The item was replaced by another one after the plan was made."_s);
    EXPECT_EQ(result.reason(2), u"The system could not move the item: File exists."_s);
    EXPECT_TRUE(result.reason(3).isEmpty());
    EXPECT_EQ(namesWithContents(folder),
              QStringList({u"done=fine"_s, u"swapped=swapped"_s, u"taken=taken"_s, u"to-taken=to-taken"_s}));
}

TEST(BatchApply, AnIdentityTakenFromTheListingIsTheOneChecked)
{
    BatchFolder folder;
    folder.addFile(u"listed"_s);
    ItemRecord record{u"listed"_s, folder.path(), u"renamed"_s};
    record.include = true;
    record.listedIdentity = fileIdentity(folder.path() + u"listed"_s);
    // With Reread the row carries no identity, so it is read again when planning; with Taken it
    // carries the one recorded in the listing.
    EXPECT_FALSE(batchRowOf(record, ListedIdentities::Reread).identity);
    EXPECT_EQ(batchRowOf(record, ListedIdentities::Taken).identity, record.listedIdentity);

    // The item is replaced after the listing: a plan that takes the listed identity does not
    // rename the newcomer.
    QFile replaced(folder.path() + u"listed"_s);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    QFile::remove(folder.path() + u"listed"_s);
    folder.addFile(u"listed"_s);
    // The plan is built from the listed identity, not from the newcomer on disk, so applying finds
    // that the two differ.
    const BatchPlan plan = planBatch({batchRowOf(record, ListedIdentities::Taken)});
    const BatchResult result = applyBatch(plan, directMove(), folder.store());

    EXPECT_EQ(outcomesOf(result), QList<Outcome>({Outcome::Failed}));
    EXPECT_EQ(result.rows[0].reasonId, ReasonId::ReplacedSincePlan);
    EXPECT_EQ(namesWithContents(folder), QStringList({u"listed=listed"_s}));
}

TEST(BatchApply, AMoveRefusedInsideACycleLeavesTheWholeCycleAsItWas)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"free"_s});
    const BatchPlan plan = planBatch(
        folder.rows({{u"a"_s, u"b"_s}, {u"b"_s, u"c"_s}, {u"c"_s, u"d"_s}, {u"d"_s, u"a"_s}, {u"free"_s, u"freed"_s}}));
    const QString refusedFrom = folder.path() + u"c"_s;
    // Every move whose source is c fails with EPERM, and all other moves go through directMove.
    // free lies outside the cycle and must be renamed regardless.
    const MoveOperation move = [&](const OpenFolder& in, const QString& from, const QString& to) {
        if (in.path + from == refusedFrom)
            return MoveResult{false, EPERM};
        return directMove()(in, from, to);
    };
    const BatchResult result = applyBatch(plan, move, folder.store());

    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(result.rows[row].outcome, Outcome::Failed) << row;
    // c cannot move, so b finds c taken and a cannot leave its temporary name for b; d, which
    // had moved on to a, is taken back for a to come home.
    EXPECT_EQ(reasonIdsOf(result), QList<ReasonId>({ReasonId::IoError, ReasonId::IoError, ReasonId::IoError,
                                                    ReasonId::CycleTakenBack, ReasonId::None}));
    EXPECT_EQ(result.reason(2), u"The system could not move the item: Operation not permitted."_s);
    EXPECT_EQ(result.rows[4].outcome, Outcome::Renamed);
    // All four cycle members end under their own names with their own contents, and only free has
    // moved.
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b=b"_s, u"c=c"_s, u"d=d"_s, u"freed=free"_s}));
}

// Swapping a and b takes three steps: one item goes to a temporary name, the other takes its
// place, and the first leaves the temporary name. At the first move the single journal must
// already list all three.
TEST(BatchApply, TheJournalHoldsTheWholePlanBeforeTheFirstMove)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"b"_s}, {u"b"_s, u"a"_s}}));
    int moves = 0;
    const MoveOperation move = [&](const OpenFolder& in, const QString& from, const QString& to) {
        // moves++ == 0 holds only on the first call, so the journal is read once, before anything
        // has moved.
        if (moves++ == 0) {
            const QStringList journals = folder.store().journals();
            EXPECT_EQ(journals.size(), 1);
            const JournalReading reading = readJournal(journals.value(0));
            EXPECT_TRUE(reading.journal) << qPrintable(reading.error);
            EXPECT_EQ(reading.journal ? reading.journal->plan.steps.size() : 0, 3);
        }
        return directMove()(in, from, to);
    };
    applyBatch(plan, move, folder.store());
    EXPECT_EQ(moves, 3);
}

// Undo knows of a move only from the journal, so every move is on record there, as begun, by the
// time it is made.
TEST(BatchApply, EveryMoveIsInTheJournalBeforeItIsMade)
{
    BatchFolder folder;
    QList<QPair<QString, QString>> renames;
    // Forty renames that do not touch each other give one step each, so step and row indices line
    // up.
    for (int i = 0; i < 40; ++i) {
        renames.append({u"old "_s + QString::number(i), u"new "_s + QString::number(i)});
        folder.addFile(renames.last().first);
    }
    const BatchPlan plan = planBatch(folder.rows(renames));
    // Counts calls to the move. Call k must move the source of the plan's k-th step and find that
    // step's record already Begun in the journal read back from disk.
    qsizetype step = 0;
    const MoveOperation move = [&](const OpenFolder& in, const QString& from, const QString& to) {
        EXPECT_EQ(from, plan.fromName(plan.steps.value(step)));
        const JournalReading reading = readJournal(folder.store().journals().value(0));
        EXPECT_TRUE(reading.journal) << qPrintable(reading.error);
        EXPECT_EQ(reading.journal ? reading.journal->records.value(step) : StepRecord::None, StepRecord::Begun)
            << "step " << step;
        ++step;
        return directMove()(in, from, to);
    };
    const BatchResult result = applyBatch(plan, move, folder.store());
    EXPECT_EQ(step, 40);
    EXPECT_EQ(outcomesOf(result), QList<Outcome>(40, Outcome::Renamed));
}

TEST(BatchApply, WithoutAJournalNothingMoves)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"state"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"x"_s}, {u"b"_s, u"b"_s}}));
    // The store is placed under state, which is an ordinary file, so the journal's folder cannot
    // be made. The moving row fails, the unchanged row stays Unchanged, and nothing on disk
    // changes.
    const BatchResult result = applyBatch(plan, directMove(), JournalStore(folder.path() + u"state/nominex"_s));

    EXPECT_TRUE(result.error.startsWith(u"The journal could not be written"_s)) << qPrintable(result.error);
    EXPECT_EQ(outcomesOf(result), QList<Outcome>({Outcome::Failed, Outcome::Unchanged}));
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b=b"_s, u"state=state"_s}));
}

TEST(BatchApply, AFolderAndTheItemsInsideItAreRenamedInOneBatch)
{
    BatchFolder folder;
    folder.addFolder(u"album"_s);
    folder.addFiles({u"album/1"_s, u"album/2"_s});
    const QString album = folder.path() + u"album/"_s;
    // Rows inside album name their folder by its old path while another row renames album itself.
    // The batch must still find 1 and 2, chain them to 2 and 3, and leave them inside summer.
    const QList<BatchRow> rows = {
        {true, u"album"_s, u"summer"_s, folder.path()},
        {true, u"1"_s, u"2"_s, album},
        {true, u"2"_s, u"3"_s, album},
    };
    const BatchResult result = applyBatch(planBatch(rows), directMove(), folder.store());

    EXPECT_EQ(outcomesOf(result), QList<Outcome>(3, Outcome::Renamed));
    EXPECT_EQ(folder.names(), QStringList({u"summer"_s}));
    EXPECT_EQ(folder.content(u"summer/2"_s), "album/1");
    EXPECT_EQ(folder.content(u"summer/3"_s), "album/2");
}

TEST(BatchApply, NothingToMoveWritesNoJournal)
{
    BatchFolder folder;
    folder.addFile(u"a"_s);
    // With every row unchanged there is no step to record, so no journal is made and
    // result.journal stays empty.
    const BatchResult result = applyBatch(planBatch(folder.rows({{u"a"_s, u"a"_s}})), directMove(), folder.store());
    EXPECT_TRUE(result.journal.isEmpty());
    EXPECT_TRUE(folder.store().journals().isEmpty());
}

// A hard link under the new name looks, to the plan, like a file system that ignores case:
// the new name finds the item itself. The move onto it then fails, and the item comes back.
TEST(BatchApply, AnItemThatCannotLeaveItsTemporaryNameGoesBack)
{
    BatchFolder folder;
    folder.addFile(u"photo.JPG"_s);
    ASSERT_EQ(link(textToFileName(folder.path() + u"photo.JPG"_s).constData(),
                   textToFileName(folder.path() + u"photo.jpg"_s).constData()), 0);
    const BatchPlan plan = planBatch(folder.rows({{u"photo.JPG"_s, u"photo.jpg"_s}}));
    // Two steps show the plan took the temporary-name route.
    ASSERT_EQ(plan.steps.size(), 2);
    const BatchResult result = applyBatch(plan, directMove(), folder.store());

    EXPECT_EQ(result.rows[0].outcome, Outcome::Failed);
    EXPECT_EQ(result.rows[0].reasonId, ReasonId::IoError);
    EXPECT_EQ(result.reason(0), u"The system could not move the item: File exists."_s);
    // photo.JPG is back under its first name and the link photo.jpg is untouched.
    EXPECT_EQ(folder.names(), QStringList({u"photo.JPG"_s, u"photo.jpg"_s}));
    EXPECT_TRUE(result.journal.isEmpty()) << "nothing is left to undo";
    // The journal is removed, not only left out of the result, so the store folder is empty.
    EXPECT_TRUE(QDir(folder.store().folder()).isEmpty());
}

// When the way back is closed too, the row says where its item now is, and the journal stays.
TEST(BatchApply, AnItemThatCanNeitherGoOnNorBackSaysWhereItIs)
{
    BatchFolder folder;
    folder.addFile(u"photo.JPG"_s);
    const BatchPlan plan = planBatch(folder.rows({{u"photo.JPG"_s, u"photo.jpg"_s}}));
    ASSERT_EQ(plan.steps.size(), 2);
    const QString temporary = plan.temporaryPath(0);
    // Any move whose source is the temporary path fails with EACCES. Both going on to photo.jpg
    // and going back to photo.JPG start there, so both fail.
    const MoveOperation move = [&](const OpenFolder& in, const QString& from, const QString& to) {
        if (in.path + from == temporary)
            return MoveResult{false, EACCES};
        return directMove()(in, from, to);
    };
    const BatchResult result = applyBatch(plan, move, folder.store());

    EXPECT_EQ(result.rows[0].reasonId, ReasonId::LeftAtTemporaryName);
    EXPECT_EQ(result.reason(0), u"The item is left at its temporary name \"%1\": The system could not move "
                                     u"the item: Permission denied."_s.arg(plan.temporary(0)));
    EXPECT_EQ(folder.names(), QStringList({plan.temporary(0)}));
    EXPECT_FALSE(result.journal.isEmpty());
}

// A journal that cannot be written is said once, with the system's reason, and moves nothing.
TEST(BatchApply, AJournalThatCannotBeWrittenMovesNothingAndSaysWhyOnce)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"x"_s}, {u"b"_s, u"y"_s}}));
    BatchResult result;
    {
        // A limit of zero makes the first journal write fail with EFBIG, whose system text is File
        // too large. The scope lifts the limit before the checks run.
        const FileSizeLimit noRoom(0);
        result = applyBatch(plan, directMove(), folder.store());
    }
    EXPECT_EQ(result.error, u"The journal could not be written, so nothing was renamed: File too large"_s);
    // Each row gets the short fixed JournalNotWritten text. The system's reason appears only in
    // result.error.
    EXPECT_EQ(reasonIdsOf(result), QList<ReasonId>(2, ReasonId::JournalNotWritten));
    EXPECT_EQ(result.reason(0), u"Not renamed: the journal could not be written."_s);
    EXPECT_TRUE(result.journal.isEmpty());
    EXPECT_TRUE(QDir(folder.store().folder()).isEmpty()) << "no .part is left";
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b=b"_s}));
}

// The record of a move goes before the move; when it cannot be written the batch stops there,
// and undo still takes back what was done.
TEST(BatchApply, ABatchWhoseJournalStopsGrowingStopsAndIsUndone)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"x"_s}, {u"b"_s, u"y"_s}, {u"c"_s, u"z"_s}}));
    // The limit is set inside the first move, at the journal's size at that moment. The plan and
    // the first record therefore fit, but the journal cannot grow further; the move itself is
    // still made.
    std::optional<FileSizeLimit> full;
    const MoveOperation move = [&](const OpenFolder& in, const QString& from, const QString& to) {
        if (!full)
            full.emplace(QFileInfo(folder.store().journals().value(0)).size());
        return directMove()(in, from, to);
    };
    const BatchResult result = applyBatch(plan, move, folder.store());
    // The limit is lifted right after the batch, so neither the checks nor undo run under it.
    full.reset();

    EXPECT_EQ(result.error, u"The journal could not record the next move, so the batch stopped: File too large"_s);
    EXPECT_EQ(outcomesOf(result), QList<Outcome>({Outcome::Renamed, Outcome::Failed, Outcome::Failed}));
    EXPECT_EQ(reasonIdsOf(result), QList<ReasonId>({ReasonId::None, ReasonId::BatchStopped, ReasonId::BatchStopped}));
    EXPECT_EQ(result.reason(1), u"Not renamed: the batch stopped, as its journal could not record the move."_s);
    EXPECT_EQ(namesWithContents(folder), QStringList({u"b=b"_s, u"c=c"_s, u"x=a"_s}));
    ASSERT_FALSE(result.journal.isEmpty());
    // Undo restores exactly one item, a from x; b and c never moved.
    EXPECT_EQ(undoBatch(result.journal, directMove()).restored, 1);
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b=b"_s, u"c=c"_s}));
}

// On a real full disk the reason is the system's "No space left on device"; the records of a
// batch whose plan fitted have their room set aside, so a disk that fills meanwhile stops nothing.
TEST(BatchApply, AFullDiskForTheJournalIsSaidOnceAndRoomForRecordsIsSetAside)
{
    BatchFolder folder;
    // The tmpfs covers only the journal store, so only the journal can run out of room.
    const SmallDisk disk(folder.store().folder());
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    QStringList names;
    QList<QPair<QString, QString>> renames;
    for (int i = 0; i < 200; ++i) {
        names.append(QString::number(i));
        renames.append({QString::number(i), u"renamed "_s + QString::number(i)});
    }
    folder.addFiles(names);

    // Each move first fills the disk completely, so the batch can finish only if later records
    // need no new room.
    const MoveOperation fillingMove = [&](const OpenFolder& in, const QString& from, const QString& to) {
        disk.fill();
        return directMove()(in, from, to);
    };
    const BatchResult fitted = applyBatch(planBatch(folder.rows(renames)), fillingMove, folder.store());
    EXPECT_TRUE(fitted.error.isEmpty()) << qPrintable(fitted.error);
    EXPECT_EQ(outcomesOf(fitted), QList<Outcome>(200, Outcome::Renamed));
    const UndoResult undone = undoBatch(fitted.journal, directMove());
    EXPECT_EQ(undone.restored, 200);

    // The filler is still on the disk, so a fresh batch's journal cannot even start. It fails with
    // the ENOSPC text and all 200 items keep their names.
    const BatchResult full = applyBatch(planBatch(folder.rows(renames)), directMove(), folder.store());
    EXPECT_EQ(full.error, u"The journal could not be written, so nothing was renamed: No space left on device"_s);
    EXPECT_EQ(namesWithContents(folder).size(), 200);
    EXPECT_TRUE(folder.names().contains(u"0"_s));
}

// The names a folder held when it was listed answer whether a new name is free: one the listing
// held is still found taken on disk, one it did not is planned without asking, and an item put
// under that name since the listing is still never replaced by the move.
TEST(BatchApply, TheListingsNamesTellANameFreeAndTheMoveStillReplacesNothing)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s});
    ListedNames listed;
    // The listing is taken before late exists, so it holds only a, b and c.
    listed.add(folder.path(), ListedFolder(folder.path()).entries().value());
    folder.addFile(u"late"_s);

    const QList<BatchRow> rows = folder.rows({{u"a"_s, u"c"_s}, {u"b"_s, u"late"_s}});
    // This planBatch overload reads rows through a callback and checks new names against the
    // listed names.
    const BatchPlan plan = planBatch(rows.size(), [&rows](qsizetype row) { return rows[row]; }, &listed);
    EXPECT_EQ(plan.rows[0].reasonId, ReasonId::NameTaken);
    EXPECT_EQ(plan.rows[1].status, RowStatus::Planned);
    const BatchResult result = applyBatch(plan, directMove(), folder.store());
    // b to late was planned as free, yet at apply time the move finds late there and fails with
    // IoError rather than replacing it.
    EXPECT_EQ(reasonIdsOf(result), QList<ReasonId>({ReasonId::NameTaken, ReasonId::IoError}));
    EXPECT_EQ(namesWithContents(folder), QStringList({u"a=a"_s, u"b=b"_s, u"c=c"_s, u"late=late"_s}));
}
