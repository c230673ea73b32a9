#include "platform/FileSystem.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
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
