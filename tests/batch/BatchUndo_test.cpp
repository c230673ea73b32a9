#include "batch/BatchUndo.h"

#include "BatchFixture.h"
#include "batch/BatchApply.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList mixedFiles = {u"1"_s, u"2"_s, u"3"_s, u"a"_s, u"b"_s, u"c"_s, u"Photo.JPG"_s, u"keep"_s};

// A chain, a three-cycle, a change of case and a row left alone.
BatchResult applyMixedBatch(const BatchFolder& folder)
{
    folder.addFiles(mixedFiles);
    const BatchPlan plan = planBatch(folder.rows({{u"1"_s, u"2"_s}, {u"2"_s, u"3"_s}, {u"3"_s, u"4"_s},
                                                 {u"a"_s, u"b"_s}, {u"b"_s, u"c"_s}, {u"c"_s, u"a"_s},
                                                 {u"Photo.JPG"_s, u"photo.jpg"_s}, {u"keep"_s, u"keep"_s}}));
    return applyBatch(plan, directMove(), folder.store());
}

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
    ASSERT_NE(namesWithContents(folder), untouched(mixedFiles));

    const UndoResult undone = undoLastBatch(folder.store(), directMove());

    EXPECT_TRUE(undone.error.isEmpty()) << qPrintable(undone.error);
    EXPECT_EQ(undone.journal, applied.journal);
    EXPECT_EQ(undone.restored, 7);
    EXPECT_TRUE(undone.problems.isEmpty());
    EXPECT_EQ(namesWithContents(folder), untouched(mixedFiles));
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

    const QString firstName = first.journal.mid(folder.store().folder().size());
    EXPECT_EQ(folder.store().pathOf(firstName), first.journal);
    const UndoResult older = undoBatch(folder.store().pathOf(firstName), directMove());
    EXPECT_EQ(older.problems.size(), 1) << "its item moved on in the later batch";
    EXPECT_EQ(older.problems.value(0).current, QString());

    EXPECT_EQ(older.keptAs, JournalStore::partlyUndonePath(first.journal));

    EXPECT_EQ(undoLastBatch(folder.store(), directMove()).journal, second.journal);
    EXPECT_FALSE(undoLastBatch(folder.store(), directMove()).error.isEmpty()) << "the first is undone in part";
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
    QFile::remove(folder.path() + u"photo.jpg"_s);    // and another replaced
    folder.addFile(u"photo.jpg"_s);

    const UndoResult undone = undoBatch(applied.journal, directMove());

    // "1" cannot go back, so "2" cannot either; "3" is gone; the new "photo.jpg" is not ours.
    ASSERT_EQ(undone.problems.size(), 4);
    EXPECT_EQ(undone.problems[0].original, folder.path() + u"1"_s);
    EXPECT_EQ(undone.problems[0].current, folder.path() + u"2"_s);
    EXPECT_EQ(undone.problems[0].reason, u"File exists"_s);
    EXPECT_EQ(undone.problems[1].current, folder.path() + u"3"_s);
    EXPECT_EQ(undone.problems[2].original, folder.path() + u"3"_s);
    EXPECT_EQ(undone.problems[2].current, QString());
    EXPECT_EQ(undone.problems[3].original, folder.path() + u"Photo.JPG"_s);
    EXPECT_EQ(undone.problems[3].reason, u"The item is at none of the names the batch gave it."_s);
    EXPECT_EQ(undone.restored, 3);
    EXPECT_EQ(namesWithContents(folder), QStringList({u"1=1"_s, u"2=1"_s, u"3=2"_s, u"a=a"_s, u"b=b"_s, u"c=c"_s,
                                                      u"keep=keep"_s, u"photo.jpg=photo.jpg"_s}));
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

    const QByteArray damaged[] = {whole.first(whole.size() / 3), whole.first(40) + 'X' + whole.mid(41)};
    for (const QByteArray& bytes : damaged) {
        file.resize(0);
        file.seek(0);
        file.write(bytes);
        file.flush();
        const UndoResult undone = undoLastBatch(folder.store(), directMove());
        EXPECT_FALSE(undone.error.isEmpty());
        EXPECT_EQ(undone.restored, 0);
        EXPECT_EQ(namesWithContents(folder), after);
    }
    file.remove();
    EXPECT_FALSE(undoBatch(applied.journal, directMove()).error.isEmpty());
    EXPECT_EQ(namesWithContents(folder), after);
}
