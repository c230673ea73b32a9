#include "platform/FileSystem.h"

#include "platform/FileNames.h"
#include "tests/FatMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// QFile would turn a name that is not UTF-8 into U+FFFD, so files are made by their bytes.
void writeFile(const QString& path, const QByteArray& content)
{
    const int fd = open(textToFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, content.constData(), content.size()), content.size());
    close(fd);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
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

    for (const QString& target : {b, folder}) {
        const MoveResult result = moveWithoutReplacing(a, target);
        EXPECT_FALSE(result.moved);
        EXPECT_EQ(result.error, EEXIST);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_EQ(readFile(a), "A");
    EXPECT_EQ(readFile(b), "B");
}

TEST(FileSystem, NamesThatAreNotUtf8SurviveAMove)
{
    QTemporaryDir dir;
    const QString from = dir.path() + u'/' + fileNameToText(QByteArray("caf\xe9"));
    const QString to = dir.path() + u'/' + fileNameToText(QByteArray("th\xe9"));
    writeFile(from, "x");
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
// a plain rename, says so, and still refuses a taken name, for files and folders alike.
TEST(FileSystem, MovesOnAFileSystemWithoutNoReplaceOrLinksAfterACheck)
{
    const FatMount fat;
    if (!fat.mounted())
        GTEST_SKIP() << "needs root, /dev/fuse, mkfs.fat (dosfstools) and fusefat";
    const auto at = [&fat](const char* name) { return fat.path(QString::fromLatin1(name)); };
    writeFile(at("a"), "A");
    writeFile(at("taken"), "T");
    ASSERT_TRUE(QDir().mkdir(at("folder")));

    const MoveResult file = moveWithoutReplacing(at("a"), at("b"));
    EXPECT_TRUE(file.moved) << qPrintable(systemErrorText(file.error));
    EXPECT_EQ(file.guard, MoveGuard::Checked);
    const MoveResult folder = moveWithoutReplacing(at("folder"), at("album"));
    EXPECT_TRUE(folder.moved) << qPrintable(systemErrorText(folder.error));
    EXPECT_EQ(folder.guard, MoveGuard::Checked);
    for (const char* from : {"b", "album"}) {
        const MoveResult refused = moveWithoutReplacing(at(from), at("taken"));
        EXPECT_FALSE(refused.moved) << from;
        EXPECT_EQ(refused.error, EEXIST) << from;
    }
    EXPECT_EQ(readFile(at("b")), "A");
    EXPECT_EQ(readFile(at("taken")), "T");
    EXPECT_TRUE(QFileInfo(at("album")).isDir());
}

TEST(FileSystem, AMoveOnAnOrdinaryFileSystemIsGuardedByTheSystem)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("a")), "A");
    EXPECT_EQ(moveWithoutReplacing(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))).guard,
              MoveGuard::Refused);
}
