/*
 * Exercises the Subfolders functions on a real folder tree opened through OpenFolders.
 * pathItemWithin classifies a relative path without following a symbolic link. makeFolderWithin,
 * moveWithinFolder and removeEmptyFolderWithin return 0 or an errno value and refuse to pass
 * through a link. SubfolderTree builds the tree in SetUp and keeps the opened root in folder.
 */
#include "platform/Subfolders.h"

#include "platform/FileNames.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A folder with a subfolder "sub", a file "file" and a link "link" to a folder outside it.
class SubfolderTree : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(mkdir(bytes(u"sub"_s), 0755), 0);
        ASSERT_EQ(mkdir(bytes(u"sub/deeper"_s), 0755), 0);
        const int fd = open(bytes(u"file"_s), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
        // The link points at outside, so anything created through the link would show up in that
        // folder.
        ASSERT_EQ(symlink(textToFileName(outside.path()).constData(), bytes(u"link"_s)), 0);
        folder = &folders.open(root.path());
    }

    QByteArray bytesOf(const QString& name) const { return textToFileName(root.path() + u'/' + name); }
    // The returned pointer lives in held, so each call overwrites the previous result; use it
    // before calling bytes again.
    const char* bytes(const QString& name)
    {
        held = bytesOf(name);
        return held.constData();
    }

    QTemporaryDir root;
    QTemporaryDir outside;
    OpenFolders folders;
    const OpenFolder* folder = nullptr;
    QByteArray held;
};

TEST_F(SubfolderTree, TellsWhatAPathNamesWithoutFollowingALink)
{
    // A path below a file counts as Other, and so does a path below the link, which is not
    // followed into the folder it names; a path below a missing name is Nothing.
    const struct {
        QString path;
        PathItem item;
    } cases[] = {
        {u"sub"_s, PathItem::Folder},          {u"sub/deeper"_s, PathItem::Folder},
        {u"missing"_s, PathItem::Nothing},     {u"missing/deeper"_s, PathItem::Nothing},
        {u"file"_s, PathItem::Other},          {u"file/x"_s, PathItem::Other},
        {u"link"_s, PathItem::Link},           {u"link/x"_s, PathItem::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathItemWithin(*folder, c.path), c.item) << qPrintable(c.path);
}

TEST_F(SubfolderTree, MovesIntoAndOutOfSubfoldersButNeverThroughALink)
{
    ASSERT_EQ(makeFolderWithin(*folder, u"sub/new"_s), 0);
    EXPECT_EQ(makeFolderWithin(*folder, u"sub/new"_s), EEXIST);
    // ENOTDIR here shows that the link is not followed to the folder it names.
    EXPECT_EQ(makeFolderWithin(*folder, u"link/new"_s), ENOTDIR);

    EXPECT_TRUE(moveWithinFolder(*folder, u"file"_s, u"sub/new/file"_s).moved);
    EXPECT_EQ(moveWithinFolder(*folder, u"sub/new/file"_s, u"link/file"_s).error, ENOTDIR);
    EXPECT_EQ(removeEmptyFolderWithin(*folder, u"sub/new"_s), ENOTEMPTY);
    EXPECT_TRUE(moveWithinFolder(*folder, u"sub/new/file"_s, u"file"_s).moved);
    EXPECT_EQ(removeEmptyFolderWithin(*folder, u"sub/new"_s), 0);
    EXPECT_EQ(removeEmptyFolderWithin(*folder, u"link"_s), ENOTDIR) << "a link is no folder of ours";
    // The outside folder is still empty, so nothing reached it through the link.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

} // namespace
