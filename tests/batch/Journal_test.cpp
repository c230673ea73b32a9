/*
 * Tests the batch journal: writing a plan and its per-step records to the journal store, reading
 * them back, and how reading treats torn, old-format, damaged or missing files. Most tests build a
 * plan over odd names through oddPlan and write it with writeJournal at a chosen number of
 * recorded moves. They then rewrite the file's bytes by hand and call readJournal. Reading yields
 * either a journal with its plan, one record per step and a finished flag, or an error text whose
 * wording the tests match.
 */
#include "batch/Journal.h"

#include "BatchFixture.h"
#include "platform/FileNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Names a journal line could trip over: spaces, a line break, a percent sign, a dash alone,
// bytes that are not UTF-8.
const QString oddNames[] = {
    u"two words"_s, u"line\nbreak"_s, u"100% sure"_s, u"-"_s, fileNameToText(QByteArray("caf\xe9")),
};

// Eight rows: "ghost" has no file and is refused, leaving seven planned, and the Swap/swap2 pair
// moves two names onto each other.
BatchPlan oddPlan(const BatchFolder& folder)
{
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"Swap"_s, u"swap2"_s});
    return planBatch(folder.rows({{u"a"_s, oddNames[0]}, {u"b"_s, oddNames[1]}, {u"c"_s, oddNames[2]},
                                  {u"d"_s, oddNames[3]}, {u"e"_s, oddNames[4]}, {u"Swap"_s, u"swap2"_s},
                                  {u"swap2"_s, u"Swap"_s}, {u"ghost"_s, u"x"_s}}));
}

// Records steps 0 to stepsDone-1 as moved, so a count of 3 leaves the first three steps Begun and
// the rest None; finish marks the batch finished.
QString writeJournal(const BatchFolder& folder, const BatchPlan& plan, qsizetype stepsDone, bool finish)
{
    JournalWriter writer;
    EXPECT_TRUE(writer.create(folder.store(), plan)) << qPrintable(writer.error());
    for (qsizetype step = 0; step < stepsDone; ++step)
        writer.recordMove(step);
    if (finish)
        writer.finish();
    return writer.path();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(Journal, ReadsBackThePlannedRowsAndStepsExactly)
{
    BatchFolder folder;
    const BatchPlan plan = oddPlan(folder);
    ASSERT_EQ(plan.count(RowStatus::Planned), 7);
    const JournalReading reading = readJournal(writeJournal(folder, plan, 3, true));
    ASSERT_TRUE(reading.journal) << qPrintable(reading.error);
    const BatchPlan& read = reading.journal->plan;
    EXPECT_EQ(read.id, plan.id);
    ASSERT_EQ(read.rows.size(), 7); // the refused row is not kept
    ASSERT_EQ(read.steps.size(), plan.steps.size());
    for (qsizetype i = 0; i < plan.steps.size(); ++i) {
        EXPECT_EQ(read.from(read.steps[i]), plan.from(plan.steps[i]));
        EXPECT_EQ(read.to(read.steps[i]), plan.to(plan.steps[i]));
        // Steps are compared through each plan's own row list, since the reread plan keeps only
        // the planned rows.
        EXPECT_EQ(read.rows[read.steps[i].row].identity, plan.rows[plan.steps[i].row].identity);
    }
    QList<StepRecord> records(plan.steps.size(), StepRecord::None);
    std::fill_n(records.begin(), 3, StepRecord::Begun);
    EXPECT_EQ(reading.journal->records, records);
    EXPECT_TRUE(reading.journal->finished);
}

TEST(Journal, IsWrittenInTheStoreUnderANameThatSortsByTime)
{
    BatchFolder folder;
    const QString first = writeJournal(folder, oddPlan(folder), 0, true);
    QThread::msleep(2); // journal names tell batches apart to the millisecond
    const QString second = writeJournal(folder, planBatch({}), 0, true);
    EXPECT_TRUE(first.startsWith(folder.store().folder()));
    // journals() lists the newest first, so the later batch comes before the earlier one.
    EXPECT_EQ(folder.store().journals(), QStringList({second, first}));
    // In Qt's permission flags, 0x0077 covers every group and other bit, so none of them may be
    // set on the store folder.
    EXPECT_EQ(QFile::permissions(folder.store().folder()) & 0x0077, 0) << "the store is the user's alone";
}

// A crash cuts the records short; a power loss can leave the end of the file filled with zeros,
// with later records behind them. The records are read up to the first line that is not one.
TEST(Journal, ATornTailOfRecordsIsLeftOutAndTheWholeRecordsKept)
{
    BatchFolder folder;
    const BatchPlan plan = oddPlan(folder);
    const QString path = writeJournal(folder, plan, 0, false);
    const QByteArray planned = bytesOf(path);
    using R = StepRecord;
    // Record lines are "move N", "failed N" or "back N", and a step's last line wins: in "whole",
    // step 1 is moved then failed, and step 2 moved then taken back. Reading stops at the first
    // line that is cut, zeroed, unknown, past the plan's steps or badly numbered. Only the records
    // before that line are kept.
    struct Case {
        const char* title;
        QByteArray records;
        QList<StepRecord> kept;
    } cases[] = {
        {"whole", "move 0\nmove 1\nfailed 1\nmove 2\nback 2\n", {R::Begun, R::Failed, R::TakenBack}},
        {"cut in a line", "move 0\nmove 1\nmov", {R::Begun, R::Begun}},
        {"zeros, then a record", "move 0\n" + QByteArray(512, '\0') + "move 1\n", {R::Begun}},
        {"zeros inside a line", "move 0\nmo" + QByteArray(64, '\0') + "\nmove 1\n", {R::Begun}},
        {"garbage", "move 0\nrm -rf /\nmove 1\n", {R::Begun}},
        {"a step past the plan", "move 0\nmove 99\nmove 1\n", {R::Begun}},
        {"a number that is not one", "move 0\nmove 1x\n", {R::Begun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        overwrite(path, planned + c.records);
        const JournalReading reading = readJournal(path);
        ASSERT_TRUE(reading.journal) << qPrintable(reading.error);
        QList<StepRecord> expected = c.kept;
        // Steps with no record read as None, so the expected list is padded to the plan's step
        // count.
        expected.resize(plan.steps.size(), StepRecord::None);
        EXPECT_EQ(reading.journal->records, expected);
        // The journal was written without finish and no case adds a "finished" line, so none reads
        // as finished.
        EXPECT_FALSE(reading.journal->finished);
    }
}

// The first format wrote "done" once a move was made; such a journal is still undone.
TEST(Journal, AJournalOfTheFirstFormatIsRead)
{
    BatchFolder folder;
    const BatchPlan plan = oddPlan(folder);
    const QByteArray whole = bytesOf(writeJournal(folder, plan, 0, false));
    // Keeps the header and rows up to the line break before the plan line, then relabels the
    // header as format 1.
    QByteArray first = whole.first(whole.indexOf("\nplan ") + 1);
    first.replace("nominex-journal 2\n", "nominex-journal 1\n");
    // The plan line ends in the 64 hex digits of a SHA-256 over everything before it. Dropping
    // them and appending a hash of the edited bytes keeps the checksum true for the relabelled
    // file.
    const QByteArray counts = whole.mid(first.size(), whole.indexOf('\n', first.size()) - first.size()).chopped(64);
    const QString path = folder.store().folder() + u"first.journal"_s;
    // Steps 0 and 1 are recorded with the old word "done", which reads as Begun; step 2 has no
    // record.
    overwrite(path, first + counts + QCryptographicHash::hash(first, QCryptographicHash::Sha256).toHex()
                        + "\ndone 0\ndone 1\nfinished\n");
    const JournalReading reading = readJournal(path);
    ASSERT_TRUE(reading.journal) << qPrintable(reading.error);
    EXPECT_EQ(reading.journal->records.mid(0, 3),
              QList<StepRecord>({StepRecord::Begun, StepRecord::Begun, StepRecord::None}));
    EXPECT_TRUE(reading.journal->finished);
}

TEST(Journal, MissingCutShortOrDamagedJournalsAreRefusedWithTheirReason)
{
    BatchFolder folder;
    const QString path = writeJournal(folder, oddPlan(folder), 2, true);
    const QByteArray whole = bytesOf(path);
    const qsizetype planEnd = whole.indexOf("\nplan ");
    QByteArray flipped = whole;
    // Halfway into the checksummed part, a byte becomes 'x', or 'y' if it already was 'x', so it
    // always changes.
    flipped[planEnd / 2] = flipped[planEnd / 2] == 'x' ? 'y' : 'x';
    QByteArray badStep = whole.first(planEnd + 1);
    // Points the first step at row 9, past the plan's seven rows, then reseals the plan line with
    // a fresh checksum, so only reading the plan itself can refuse it.
    badStep.replace("\nstep 0 ", "\nstep 9 ");
    badStep += whole.mid(planEnd + 1, whole.indexOf('\n', planEnd + 1) - planEnd - 1).chopped(64)
        + QCryptographicHash::hash(badStep, QCryptographicHash::Sha256).toHex() + '\n';

    struct Case {
        const char* title;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"empty", QByteArray(), u"is not a Nominex journal"_s},
        {"something else", "hello\n", u"is not a Nominex journal"_s},
        {"cut in the rows", whole.first(planEnd / 2), u"ends before its plan does"_s},
        {"cut in the plan line", whole.first(planEnd + 10), u"ends before its plan does"_s},
        {"a byte changed", flipped, u"does not match its checksum"_s},
        {"a step to no row, with a matching checksum", badStep, u"its plan cannot be read"_s},
    };
    // Every case overwrites the same file, so each reading sees only that case's bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        overwrite(path, c.bytes);
        const JournalReading reading = readJournal(path);
        EXPECT_FALSE(reading.journal);
        EXPECT_TRUE(reading.error.contains(c.says)) << qPrintable(reading.error);
    }
    // A path with no file behind it gets its own wording, not the not-a-journal one.
    const JournalReading missing = readJournal(folder.path() + u"nothing.journal"_s);
    EXPECT_FALSE(missing.journal);
    EXPECT_TRUE(missing.error.startsWith(u"There is no journal"_s)) << qPrintable(missing.error);
}

TEST(Journal, AStoreThatCannotBeMadeIsAClearError)
{
    BatchFolder folder;
    // A plain file named "state" sits where the store's parent folder would have to be made, so
    // creating the store fails.
    folder.addFile(u"state"_s);
    JournalWriter writer;
    EXPECT_FALSE(writer.create(JournalStore(folder.path() + u"state/nominex"_s), oddPlan(folder)));
    EXPECT_TRUE(writer.error().startsWith(u"The journal could not be written"_s)) << qPrintable(writer.error());
}

// A ".part" file is the plan of a batch on its way to disk. One that no process holds was left
// by a process that died, and goes when the next batch writes its journal; one that a live
// process is writing stays.
TEST(Journal, LeftOverPartFilesAreRemovedButNotOnesBeingWritten)
{
    BatchFolder folder;
    const QString store = folder.store().folder();
    ASSERT_TRUE(QDir().mkpath(store));
    // No process holds this part file, so writing the next journal removes it.
    const QString abandoned = store + u"20260101-000000-000-0123456789abcdef.journal.part"_s;
    overwrite(abandoned, "nominex-journal 2\nbatch 0123");
    const QString live = store + u"20260101-000000-001-fedcba9876543210.journal.part"_s;
    // writing stays in scope to the end, so the live part file is still held while the next
    // journal is written.
    JournalFile writing;
    ASSERT_TRUE(writing.create(live));

    writeJournal(folder, oddPlan(folder), 0, true);

    EXPECT_FALSE(QFile::exists(abandoned));
    EXPECT_TRUE(QFile::exists(live));
    // Part files are not listed as journals, so only the journal just finished counts.
    EXPECT_EQ(folder.store().journals().size(), 1);
}
