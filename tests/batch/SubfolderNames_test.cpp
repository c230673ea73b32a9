// New names that lead into subfolders: the checks of the way there, the folders made, the journal
// and undo, on a real tmpfs folder.
#include "BatchFixture.h"
#include "batch/BatchApply.h"
#include "batch/BatchPlan.h"
#include "batch/BatchUndo.h"
#include "batch/Journal.h"
#include "batch/NameCheck.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// tmpfs where there is one, as the folders renamed in are usually there or on a disk alike.
QString tmpfsParent()
{
    // Falls back to Qt's temporary folder when /dev/shm is absent or not writable.
    return QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath();
}

// Whether `path` under the folder is a folder.
bool isFolder(const BatchFolder& folder, const QString& path)
{
    // lstat rather than stat, so a symbolic link standing at `path` counts as a link, not as the
    // folder it points to.
    struct stat status {};
    // `path` is joined to folder.path() with no separator added, so it is given relative, as
    // "a/b".
    return lstat(textToFileName(folder.path() + path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A row of the batch in the subfolder `subfolder` of `folder` ("" for the folder itself).
BatchRow rowIn(const BatchFolder& folder, const QString& subfolder, const QString& original, const QString& newName)
{
    BatchRow row;
    row.original = original;
    row.newName = newName;
    // location is the folder holding the original, with its trailing slash, so `subfolder` is
    // passed as "sub/" and "" stands for the folder itself.
    row.location = folder.path() + subfolder;
    return row;
}

// Only the paths, in the plan's order, so a whole list can be compared: a parent comes before the
// folders inside it, as "a" before "a/b".
QStringList newFolderPaths(const BatchPlan& plan)
{
    QStringList paths;
    for (const NewFolder& folder : plan.newFolders)
        paths.append(folder.path);
    return paths;
}

TEST(SubfolderNames, TheWayIntoSubfoldersIsCheckedPartByPart)
{
    // 256 ASCII characters, one past the 255-byte limit Linux puts on a single name, so the folder
    // part is too long while the last name x.txt is not.
    const QString longFolder(256, u'f');
    const struct {
        const char* what;
        QString newName;
        std::optional<ReasonId> fault;
    } cases[] = {
        {"one folder", u"sub/x.txt"_s, std::nullopt},
        {"folders in folders", u"a/b/c/x.txt"_s, std::nullopt},
        {"no folder at all", u"x.txt"_s, std::nullopt},
        {"an absolute name", u"/tmp/x.txt"_s, ReasonId::AbsoluteName},
        {"two slashes", u"a//x.txt"_s, ReasonId::EmptyFolderName},
        {"a slash at the end", u"sub/"_s, ReasonId::EmptyFolderName},
        {"up a folder", u"../x.txt"_s, ReasonId::DotFolderName},
        {"up a folder on the way", u"a/../../x.txt"_s, ReasonId::DotFolderName},
        {"the folder itself", u"./x.txt"_s, ReasonId::DotFolderName},
        {"a folder too long", longFolder + u"/x.txt"_s, ReasonId::FolderNameTooLong},
        {"a hidden folder", u".cache/x.txt"_s, ReasonId::HiddenFolderName},
        {"a hidden last name", u"sub/.x.txt"_s, ReasonId::BecomesHidden},
        {"a last name of dots", u"sub/.."_s, ReasonId::DotName},
        {"a NUL in a folder", u"a\0b/x.txt"_s, ReasonId::NulInName},
    };
    for (const auto& c : cases) {
        // The original is the plain, visible x.txt in every case, so a hidden last name counts as
        // becoming hidden (BecomesHidden).
        const auto fault = faultOfNewPath(u"x.txt"_s, c.newName);
        // Only the ids are compared, so a case fails the same way whether its path is wrongly
        // accepted or refused for another reason.
        EXPECT_EQ(fault ? std::optional(fault->id) : std::nullopt, c.fault) << c.what;
    }
    // The fault's named field holds the folder part that failed, not the whole new path.
    EXPECT_EQ(faultOfNewPath(u"x"_s, longFolder + u"/x"_s)->named, longFolder) << "the reason names the folder";
}

// One case of planning: what is in the folder first, the rows (all in the folder itself), and
// the reason of each row (None for a row that is planned), with the folders the plan makes.
struct PlanCase {
    const char* what;
    // Relative to the folder: a file such as "sub/x" needs "sub" listed in folders.
    QStringList files;
    // Made before the files, so the files can go into them.
    QStringList folders;
    // Pairs of original and new name, in row order.
    QList<QPair<QString, QString>> renames;
    // One reason per row, in row order.
    QList<ReasonId> reasons;
    // Parents come before the folders inside them.
    QStringList newFolders;
};

TEST(SubfolderNames, ThePlanSeesTheNamesInSubfolders)
{
    using R = ReasonId;
    // In "two rows onto one name" the first row keeps the target and only the second is refused,
    // yet "a" is still made for the first. In "a name inside another row's new name", "a" is made
    // but "a/b" becomes the item y, so it is no folder to make. In "the way checked before the
    // disk", ../x is refused for its path alone.
    const PlanCase cases[] = {
        {"into a folder to make", {u"x"_s}, {}, {{u"x"_s, u"new/x"_s}}, {R::None}, {u"new"_s}},
        {"into folders in folders", {u"x"_s}, {}, {{u"x"_s, u"a/b/x"_s}}, {R::None}, {u"a"_s, u"a/b"_s}},
        {"into a folder there", {u"x"_s}, {u"sub"_s}, {{u"x"_s, u"sub/x"_s}}, {R::None}, {}},
        {"one folder made for two rows", {u"x"_s, u"y"_s}, {}, {{u"x"_s, u"a/x"_s}, {u"y"_s, u"a/b/y"_s}},
         {R::None, R::None}, {u"a"_s, u"a/b"_s}},
        {"onto an item there", {u"x"_s, u"sub/x"_s}, {u"sub"_s}, {{u"x"_s, u"sub/x"_s}}, {R::NameTaken}, {}},
        {"two rows onto one name", {u"x"_s, u"y"_s}, {}, {{u"x"_s, u"a/x.txt"_s}, {u"y"_s, u"a/x.txt"_s}},
         {R::None, R::DuplicateTarget}, {u"a"_s}},
        {"a file in a folder's place", {u"x"_s, u"f"_s}, {}, {{u"x"_s, u"f/x"_s}}, {R::FolderIsNotAFolder}, {}},
        {"a file deeper on the way", {u"x"_s, u"sub/f"_s}, {u"sub"_s}, {{u"x"_s, u"sub/f/x"_s}},
         {R::FolderIsNotAFolder}, {}},
        {"a folder the batch renames", {u"x"_s}, {u"sub"_s}, {{u"sub"_s, u"sub2"_s}, {u"x"_s, u"sub/x"_s}},
         {R::None, R::FolderMovedByBatch}, {}},
        {"a folder into itself", {}, {u"d"_s}, {{u"d"_s, u"d/e"_s}}, {R::FolderMovedByBatch}, {}},
        {"a folder on a name another row gives", {u"x"_s, u"y"_s}, {}, {{u"y"_s, u"n"_s}, {u"x"_s, u"n/x"_s}},
         {R::None, R::FolderMovedByBatch}, {}},
        {"a name inside another row's new name", {u"x"_s, u"y"_s}, {}, {{u"y"_s, u"a/b"_s}, {u"x"_s, u"a/b/x"_s}},
         {R::None, R::FolderMovedByBatch}, {u"a"_s}},
        {"the way checked before the disk", {u"x"_s}, {}, {{u"x"_s, u"../x"_s}}, {R::DotFolderName}, {}},
    };
    for (const PlanCase& c : cases) {
        // Names the case in any failure of the two checks below.
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so no case sees another's files.
        BatchFolder folder(tmpfsParent());
        for (const QString& name : c.folders)
            folder.addFolder(name);
        folder.addFiles(c.files);
        // NewFolders::Made lets a slash in a new name lead into folders, which the plan makes
        // where they are missing.
        const BatchPlan plan = planBatch(folder.rows(c.renames), NewFolders::Made);
        QList<ReasonId> reasons;
        for (const PlannedRow& row : plan.rows)
            reasons.append(row.reasonId);
        // Compared as whole lists, so a plan with a row too many or too few also fails.
        EXPECT_EQ(reasons, c.reasons);
        EXPECT_EQ(newFolderPaths(plan), c.newFolders);
    }
}

TEST(SubfolderNames, ALinkInAFoldersPlaceIsRefused)
{
    BatchFolder outside(tmpfsParent());
    BatchFolder folder(tmpfsParent());
    folder.addFile(u"x"_s);
    // The link l points at another temporary folder and stands where the new names want a folder.
    ASSERT_EQ(symlink(textToFileName(outside.path()).constData(), textToFileName(folder.path() + u"l"_s).constData()), 0);

    // The second row leads through the link into a folder that does not exist, and is still
    // refused for the link.
    const BatchPlan plan = planBatch(folder.rows({{u"x"_s, u"l/x"_s}, {u"x"_s, u"l/deeper/x"_s}}), NewFolders::Made);

    EXPECT_EQ(plan.rows[0].reasonId, ReasonId::FolderIsLink);
    // The sentence names the link by its own part of the path, "l".
    EXPECT_EQ(plan.reason(0), reasonText(ReasonId::FolderIsLink, u"l"_s));
    EXPECT_EQ(plan.rows[1].reasonId, ReasonId::FolderIsLink);
}

TEST(SubfolderNames, WithoutMakingFoldersASlashIsRefusedAsBefore)
{
    BatchFolder folder(tmpfsParent());
    folder.addFile(u"x"_s);
    // Without NewFolders::Made, a slash in the new name is refused as a character instead of being
    // read as a folder.
    const BatchPlan plan = planBatch(folder.rows({{u"x"_s, u"sub/x"_s}}));
    EXPECT_EQ(plan.rows[0].reasonId, ReasonId::SlashInName);
}

// The item in the subfolder moves on first, so the row from above finds its name free.
TEST(SubfolderNames, AChainRunsIntoASubfolder)
{
    BatchFolder folder(tmpfsParent());
    folder.addFolder(u"sub"_s);
    folder.addFiles({u"x"_s, u"sub/x"_s});
    // The row from above is listed first, yet applying must move sub/x to sub/y before x takes the
    // name sub/x.
    const BatchPlan plan = planBatch(QList<BatchRow>{rowIn(folder, {}, u"x"_s, u"sub/x"_s),
                                                     rowIn(folder, u"sub/"_s, u"x"_s, u"y"_s)},
                                     NewFolders::Made);
    // Both rows are planned: sub/x does not count as taken, since a row moves it away.
    ASSERT_EQ(plan.count(RowStatus::Planned), 2);

    // directMove() does the renames on disk, and folder.store() is where the journal goes.
    const BatchResult applied = applyBatch(plan, directMove(), folder.store());

    EXPECT_EQ(applied.rows[0].outcome, Outcome::Renamed);
    EXPECT_EQ(applied.rows[1].outcome, Outcome::Renamed);
    EXPECT_EQ(folder.content(u"sub/x"_s), "x");
    // Each file holds its own first relative path, so sub/y holding "sub/x" shows which item
    // landed where.
    EXPECT_EQ(folder.content(u"sub/y"_s), "sub/x");
}

TEST(SubfolderNames, UndoBringsTheItemsBackAndRemovesTheFoldersItMade)
{
    BatchFolder folder(tmpfsParent());
    folder.addFolder(u"there"_s);
    folder.addFiles({u"x"_s, u"y"_s, u"z"_s});
    // x needs "a" and "a/b" made, y reuses "a", and z goes into a folder already there, so exactly
    // two folders are made.
    const BatchPlan plan = planBatch(folder.rows({{u"x"_s, u"a/b/x"_s}, {u"y"_s, u"a/y"_s}, {u"z"_s, u"there/z"_s}}),
                                     NewFolders::Made);
    const BatchResult applied = applyBatch(plan, directMove(), folder.store());
    ASSERT_EQ(folder.content(u"a/b/x"_s), "x");
    ASSERT_EQ(folder.content(u"a/y"_s), "y");
    ASSERT_EQ(folder.content(u"there/z"_s), "z");

    const auto journal = readJournal(applied.journal).journal;
    ASSERT_TRUE(journal);
    // The journal keeps the plan's new folders, parents first.
    EXPECT_EQ(newFolderPaths(journal->plan), (QStringList{u"a"_s, u"a/b"_s}));
    EXPECT_EQ(journal->folderRecords, (QList<FolderRecord>{FolderRecord::Begun, FolderRecord::Begun}));

    // Undo works from the journal alone; no plan is passed.
    const UndoResult undone = undoBatch(applied.journal, directMove());

    EXPECT_TRUE(undone.problems.isEmpty());
    EXPECT_EQ(undone.restored, 3);
    // Both "a/b" and "a" go, as each is empty once x and y are back.
    EXPECT_EQ(undone.removedFolders, 2);
    EXPECT_TRUE(undone.keptFolders.isEmpty());
    EXPECT_EQ(folder.names(), (QStringList{u"there"_s, u"x"_s, u"y"_s, u"z"_s})) << "a folder it did not make stays";
}

TEST(SubfolderNames, UndoKeepsAFolderItMadeThatIsNotEmpty)
{
    BatchFolder folder(tmpfsParent());
    folder.addFile(u"x"_s);
    const BatchResult applied =
        applyBatch(planBatch(folder.rows({{u"x"_s, u"new/x"_s}}), NewFolders::Made), directMove(), folder.store());
    // A file added after the batch leaves "new" not empty.
    folder.addFile(u"new/put there since"_s);

    const UndoResult undone = undoBatch(applied.journal, directMove());

    EXPECT_TRUE(undone.problems.isEmpty());
    EXPECT_EQ(undone.removedFolders, 0);
    ASSERT_EQ(undone.keptFolders.size(), 1);
    EXPECT_EQ(undone.keptFolders[0].path, folder.path() + u"new"_s);
    // Only a beginning is compared: the sentence built with an empty detail, less its last
    // character, must start the reason, which carries the real detail after it.
    EXPECT_TRUE(undone.keptFolders[0].reason.startsWith(reasonText(ReasonId::FolderKept, QString()).chopped(1)))
        << qPrintable(undone.keptFolders[0].reason);
    EXPECT_EQ(folder.content(u"x"_s), "x");
    EXPECT_EQ(folder.content(u"new/put there since"_s), "new/put there since");
}

// The item vanished after the plan: its folder was made all the same, and undo removes it.
TEST(SubfolderNames, UndoAfterAPartialFailureRemovesTheFoldersMade)
{
    BatchFolder folder(tmpfsParent());
    folder.addFiles({u"x"_s, u"y"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"x"_s, u"new/x"_s}, {u"y"_s, u"other/y"_s}}), NewFolders::Made);
    // y is deleted after planning, so its row finds no item when applied.
    ASSERT_EQ(::unlink(textToFileName(folder.path() + u"y"_s).constData()), 0);

    const BatchResult applied = applyBatch(plan, directMove(), folder.store());
    ASSERT_EQ(applied.rows[1].reasonId, ReasonId::Vanished);
    EXPECT_FALSE(isFolder(folder, u"other"_s)) << "no folder is made for a row that cannot move";

    const UndoResult undone = undoBatch(applied.journal, directMove());

    // Only x comes back, as y no longer exists.
    EXPECT_EQ(undone.restored, 1);
    // Only "new" was made, since no folder is made for the row that cannot move.
    EXPECT_EQ(undone.removedFolders, 1);
    EXPECT_EQ(folder.names(), QStringList{u"x"_s});
}

// A folder swapped for a link after the plan leads no move out of the listed folder.
TEST(SubfolderNames, ALinkPutInAFoldersPlaceSinceThePlanIsNotFollowed)
{
    BatchFolder outside(tmpfsParent());
    BatchFolder folder(tmpfsParent());
    folder.addFolder(u"sub"_s);
    folder.addFile(u"x"_s);
    const BatchPlan plan = planBatch(folder.rows({{u"x"_s, u"sub/x"_s}}), NewFolders::Made);
    ASSERT_EQ(plan.count(RowStatus::Planned), 1);
    // Between planning and applying, sub is swapped for a link to another temporary folder.
    ASSERT_EQ(rmdir(textToFileName(folder.path() + u"sub"_s).constData()), 0);
    ASSERT_EQ(symlink(textToFileName(outside.path()).constData(), textToFileName(folder.path() + u"sub"_s).constData()), 0);

    const BatchResult applied = applyBatch(plan, directMove(), folder.store());

    // Applying refuses the row as IoError: x stays where it was and the link's target stays empty.
    EXPECT_EQ(applied.rows[0].reasonId, ReasonId::IoError);
    EXPECT_EQ(folder.content(u"x"_s), "x");
    EXPECT_TRUE(outside.names().isEmpty());
}

// A process that dies after making a folder and before moving into it: undo removes the folder,
// as the journal says the batch was making it.
TEST(SubfolderNames, ACrashBetweenMakingAFolderAndMovingIsUndone)
{
    BatchFolder folder(tmpfsParent());
    folder.addFile(u"x"_s);
    const BatchPlan plan = planBatch(folder.rows({{u"x"_s, u"a/b/x"_s}}), NewFolders::Made);
    // A child process applies the batch and dies inside its first move, leaving the journal as a
    // crash would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Used in place of the real move, which is called only after the row's folders are made;
        // _exit ends the child at once, without destructors or exit handlers.
        const MoveOperation dieBeforeMoving = [](const OpenFolder&, const QString&, const QString&) -> MoveResult {
            _exit(0);
        };
        applyBatch(plan, dieBeforeMoving, folder.store());
        // Reached only when no move was called.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Both "a" and "a/b" were made before the child died.
    ASSERT_TRUE(isFolder(folder, u"a/b"_s));
    // The journal is found through the store, as the child returns nothing to the parent.
    const QStringList journals = folder.store().journals();
    ASSERT_EQ(journals.size(), 1);

    const UndoResult undone = undoBatch(journals[0], directMove());

    EXPECT_TRUE(undone.problems.isEmpty());
    // Both "a/b" and "a" are removed, and x, never moved, stays where it was.
    EXPECT_EQ(undone.removedFolders, 2);
    EXPECT_EQ(folder.names(), QStringList{u"x"_s});
}

} // namespace
