/*
 * Tests moveWithoutReplacing, moveWithinFolder, fileIdentity and systemErrorText. A move returns a
 * MoveResult that tells whether it moved, the errno value when it did not, and which guard kept a
 * taken name from being replaced. On an ordinary file system that guard is the system's refusal.
 * On a FAT mount it is a check for a free name just before a plain rename. Moves by path and moves
 * relative to a folder opened through OpenFolders must give the same answers, and moved items keep
 * their identities.
 */
#include "platform/FileSystem.h"

#include "platform/FileNames.h"
#include "tests/FatMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace {

// QFile would turn a name that is not UTF-8 into U+FFFD, so files are made by their bytes.
void writeFile(const QString& path, const QByteArray& content)
{
    // The file must not already exist, and every byte must be written, or the test stops.
    const int fd = open(textToFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, content.constData(), content.size()), content.size());
    close(fd);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, which never equals the non-empty contents these
    // tests expect.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FileSystem, MovesAndThenFindsNothingToMove)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    writeFile(a, "A");
    EXPECT_TRUE(moveWithoutReplacing(a, b).moved);
    EXPECT_EQ(readFile(b), "A");
    // The source is gone after the first move, so the second fails with ENOENT rather than EEXIST,
    // even though b exists.
    const MoveResult again = moveWithoutReplacing(a, b);
    EXPECT_FALSE(again.moved);
    EXPECT_EQ(again.error, ENOENT);
}

TEST(FileSystem, NeverReplacesAFileOrAFolder)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    writeFile(a, "A");
    writeFile(b, "B");
    ASSERT_TRUE(QDir().mkdir(folder));

    // A file and a folder at the target are both refused with EEXIST. errno is also left holding
    // that value.
    for (const QString& target : {b, folder}) {
        const MoveResult result = moveWithoutReplacing(a, target);
        EXPECT_FALSE(result.moved);
        EXPECT_EQ(result.error, EEXIST);
        EXPECT_EQ(errno, EEXIST);
    }
    // Both files keep their contents, so nothing was moved or overwritten.
    EXPECT_EQ(readFile(a), "A");
    EXPECT_EQ(readFile(b), "B");
}

TEST(FileSystem, NamesThatAreNotUtf8SurviveAMove)
{
    QTemporaryDir dir;
    const QString from = dir.path() + u'/' + fileNameToText(QByteArray("caf\xe9"));
    const QString to = dir.path() + u'/' + fileNameToText(QByteArray("th\xe9"));
    writeFile(from, "x");
    // The identity is device and inode. Finding the same identity at the new name shows the file
    // was renamed, not copied.
    const auto before = fileIdentity(from);
    ASSERT_TRUE(before);
    ASSERT_TRUE(moveWithoutReplacing(from, to).moved);
    EXPECT_EQ(fileIdentity(to), before);
    EXPECT_FALSE(fileIdentity(from));
    unlink(textToFileName(to).constData()); // QTemporaryDir cannot remove a name that is not UTF-8
}

TEST(FileSystem, ErrorTextIsTheSystemsOwn)
{
    EXPECT_EQ(systemErrorText(EEXIST), QStringLiteral("File exists"));
}

// Where the flag and hard links are both refused, the move finds the new name free right before
// a plain rename, says so, and still refuses a taken name, for files and folders alike, by path
// and relative to an open folder.
TEST(FileSystem, MovesOnAFileSystemWithoutNoReplaceOrLinksAfterACheck)
{
    const FatMount fat;
    // Without the mount the test is skipped, not failed.
    if (!fat.mounted())
        GTEST_SKIP() << "needs root, /dev/fuse, mkfs.fat (dosfstools) and fusefat";
    // root is held by reference and captured by a lambda, so folders must outlive the loop.
    OpenFolders folders;
    const OpenFolder& root = folders.open(fat.path(QString()));
    using Move = std::function<MoveResult(const QString& from, const QString& to)>;
    const struct {
        const char* title;
        Move move;
    } forms[] = {
        {"by path", [&fat](const QString& from, const QString& to) { return moveWithoutReplacing(fat.path(from), fat.path(to)); }},
        {"in an open folder", [&root](const QString& from, const QString& to) { return moveWithinFolder(root, from, to); }},
    };
    for (const auto& [title, move] : forms) {
        SCOPED_TRACE(title);
        // The first two letters of the title, "by" or "in", prefix every name. The two forms
        // therefore use separate files, such as "bya" and "ina", in the same FAT root.
        const QString prefix = QString::fromLatin1(title).first(2);
        const auto at = [&](const char* name) { return prefix + QString::fromLatin1(name); };
        writeFile(fat.path(at("a")), "A");
        writeFile(fat.path(at("taken")), "T");
        ASSERT_TRUE(QDir().mkdir(fat.path(at("folder"))));

        const MoveResult file = move(at("a"), at("b"));
        EXPECT_TRUE(file.moved) << qPrintable(systemErrorText(file.error));
        // Checked is the check-then-rename path. On the ordinary file system of the next test the
        // guard is Refused instead.
        EXPECT_EQ(file.guard, MoveGuard::Checked);
        const MoveResult folder = move(at("folder"), at("album"));
        EXPECT_TRUE(folder.moved) << qPrintable(systemErrorText(folder.error));
        EXPECT_EQ(folder.guard, MoveGuard::Checked);
        // "b" is now a file and "album" a folder. Each must still be refused onto the taken name.
        for (const char* from : {"b", "album"}) {
            const MoveResult refused = move(at(from), at("taken"));
            EXPECT_FALSE(refused.moved) << from;
            EXPECT_EQ(refused.error, EEXIST) << from;
        }
        EXPECT_EQ(readFile(fat.path(at("b"))), "A");
        EXPECT_EQ(readFile(fat.path(at("taken"))), "T");
        EXPECT_TRUE(QFileInfo(fat.path(at("album"))).isDir());
    }
}

TEST(FileSystem, AMoveOnAnOrdinaryFileSystemIsGuardedByTheSystem)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("a")), "A");
    // On a local temporary folder the system itself refuses a taken name, so the result reports
    // Refused.
    EXPECT_EQ(moveWithoutReplacing(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))).guard,
              MoveGuard::Refused);
}

// Relative to an open folder, items are found and moved as by their paths, a taken name is never
// replaced, and a folder that cannot be opened fails every call with the errno value of its path.
TEST(FileSystem, CallsInAnOpenFolderAnswerAsCallsByPath)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    writeFile(root + QStringLiteral("file"), "F");
    ASSERT_TRUE(QDir().mkdir(root + QStringLiteral("folder")));
    ASSERT_TRUE(QDir().mkdir(root + QStringLiteral("folder/sub")));
    writeFile(root + QStringLiteral("folder/a"), "A");
    writeFile(root + QStringLiteral("folder/taken"), "T");
    OpenFolders folders;
    const struct {
        const char* folder;
        const char* from;
        const char* to;
        int error; // 0: moved
    } cases[] = {
        {"folder/", "a", "b", 0},
        {"folder/", "b", "taken", EEXIST},
        {"folder/", "b", "sub", EEXIST},
        {"folder/", "missing", "c", ENOENT},
        {"missing/", "a", "c", ENOENT},
        {"file/", "a", "c", ENOTDIR},
    };
    // The rows run in order on shared files. The first moves a to b, so later rows start from b.
    // "missing/" and "file/" open folders that cannot be opened, giving ENOENT and ENOTDIR.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folder << c.from << " -> " << c.to);
        const QString folder = root + QString::fromLatin1(c.folder);
        const QString from = QString::fromLatin1(c.from);
        // open is also given paths that are missing or are files. It still returns a folder, and
        // every call through it fails.
        const OpenFolder& open = folders.open(folder);
        const auto byPath = fileIdentity(folder + from);
        // errno is saved right after the call by path, before the relative call can change it.
        const int pathError = errno;
        const auto inFolder = fileIdentity(open, from);
        // The results must match, including both being empty when nothing is found.
        EXPECT_EQ(inFolder, byPath);
        if (!byPath) {
            EXPECT_EQ(errno, pathError);
        }

        const MoveResult moved = moveWithinFolder(open, from, QString::fromLatin1(c.to));
        EXPECT_EQ(moved.moved, c.error == 0);
        EXPECT_EQ(moved.error, c.error);
        if (moved.moved) {
            // The moved item must have the identity its old name had.
            EXPECT_EQ(fileIdentity(folder + QString::fromLatin1(c.to)), byPath);
        }
    }
    EXPECT_EQ(readFile(root + QStringLiteral("folder/b")), "A");
    EXPECT_EQ(readFile(root + QStringLiteral("folder/taken")), "T");
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("folder/sub")).isDir());
}
