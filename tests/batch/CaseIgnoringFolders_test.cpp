/*
 * Runs one table of rename batches twice: once in a folder whose names compare exactly, and once
 * on a mounted FAT file system whose names compare without case. Each table row is checked against
 * the ending given for that kind of folder. Each batch is planned, applied with direct moves, and
 * compared by names, contents and the reason of each batch row. It is then undone through its
 * journal and compared again with the folder as it was.
 */
#include "batch/BatchApply.h"
#include "batch/BatchPlan.h"
#include "batch/BatchUndo.h"

#include "BatchFixture.h"
#include "tests/FatMount.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Renames = QList<QPair<QString, QString>>;

// What a batch leaves in a folder: each name with its file's content, and why each row failed.
struct Ending {
    QStringList contents;
    QList<ReasonId> reasons;
};

// Both endings sit in one case, so a single table serves both tests; each test picks its field
// through a pointer to member.
struct CaseCase {
    const char* title;
    QStringList files;
    Renames renames;
    Ending exact;    // where names compare exactly (tmpfs)
    Ending ignoring; // where they compare without case (FAT)
};

const ReasonId none = ReasonId::None;

// Contents read "name=content", and each file starts out holding its own name, so "b=b" means b
// never moved. On FAT, "Photo.jpg" and "photo.JPG" are one name, so the second row is a
// DuplicateTarget and b stays. For the same reason, a→B meets the existing b and is NameTaken.
const CaseCase caseCases[] = {
    {"a change of case alone", {u"x.txt"_s}, {{u"x.txt"_s, u"X.txt"_s}},
     {{u"X.txt=x.txt"_s}, {none}},
     {{u"X.txt=x.txt"_s}, {none}}},
    {"two new names that differ in case alone", {u"a"_s, u"b"_s}, {{u"a"_s, u"Photo.jpg"_s}, {u"b"_s, u"photo.JPG"_s}},
     {{u"Photo.jpg=a"_s, u"photo.JPG=b"_s}, {none, none}},
     {{u"Photo.jpg=a"_s, u"b=b"_s}, {none, ReasonId::DuplicateTarget}}},
    {"a name taken in another case", {u"B.txt"_s, u"a.txt"_s}, {{u"a.txt"_s, u"b.txt"_s}},
     {{u"B.txt=B.txt"_s, u"b.txt=a.txt"_s}, {none}},
     {{u"B.txt=B.txt"_s, u"a.txt=a.txt"_s}, {ReasonId::NameTaken}}},
    {"a name freed in another case", {u"B.txt"_s, u"a.txt"_s}, {{u"a.txt"_s, u"b.txt"_s}, {u"B.txt"_s, u"c.txt"_s}},
     {{u"b.txt=a.txt"_s, u"c.txt=B.txt"_s}, {none, none}},
     {{u"b.txt=a.txt"_s, u"c.txt=B.txt"_s}, {none, none}}},
    {"a swap in other cases", {u"B"_s, u"a"_s}, {{u"a"_s, u"b"_s}, {u"B"_s, u"A"_s}},
     {{u"A=B"_s, u"b=a"_s}, {none, none}},
     {{u"A=B"_s, u"b=a"_s}, {none, none}}},
    {"a change of case onto another item's name", {u"a"_s, u"b"_s}, {{u"a"_s, u"B"_s}},
     {{u"B=a"_s, u"b=b"_s}, {none}},
     {{u"a=a"_s, u"b=b"_s}, {ReasonId::NameTaken}}},
};

// Gives one reason per batch row, in row order, so a case lists as many reasons as it has renames,
// not files.
QList<ReasonId> reasonsOf(const BatchResult& result)
{
    QList<ReasonId> ids;
    for (const RowOutcome& row : result.rows)
        ids.append(row.reasonId);
    return ids;
}

// Applies each case in a folder of `parent` and undoes it again, expecting `ending` of it.
void expectEveryCase(const QString& parent, Ending CaseCase::*ending)
{
    for (const CaseCase& c : caseCases) {
        SCOPED_TRACE(c.title);
        const BatchFolder folder(parent);
        folder.addFiles(c.files);
        const QStringList before = namesWithContents(folder);
        const BatchResult applied = applyBatch(planBatch(folder.rows(c.renames)), directMove(), folder.store());
        EXPECT_EQ(namesWithContents(folder), (c.*ending).contents);
        EXPECT_EQ(reasonsOf(applied), (c.*ending).reasons);
        // With an empty journal there is no move to take back, so the undo check is skipped.
        if (applied.journal.isEmpty())
            continue;
        const UndoResult undone = undoBatch(applied.journal, directMove());
        EXPECT_TRUE(undone.problems.isEmpty());
        EXPECT_EQ(namesWithContents(folder), before);
    }
}

} // namespace

TEST(CaseIgnoringFolders, NamesThatDifferInCaseAreTwoWhereNamesCompareExactly)
{
    expectEveryCase(u"/dev/shm"_s, &CaseCase::exact);
}

TEST(CaseIgnoringFolders, NamesThatDifferInCaseAreOneOnAFatFileSystem)
{
    const FatMount fat;
    // Mounting needs privileges and tools a machine may lack, so the test is skipped rather than
    // failed.
    if (!fat.mounted())
        GTEST_SKIP() << "needs root, /dev/fuse, mkfs.fat (dosfstools) and fusefat";
    expectEveryCase(fat.path(QString()), &CaseCase::ignoring);
}
