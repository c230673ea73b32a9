#include "platform/NameComparison.h"

#include "platform/ListedFolder.h"
#include "platform/OpenFolders.h"
#include "tests/FatMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void makeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
}

// How the folder at `path` compares names, asked through every way the code asks it.
void expectComparison(const QString& path, NameComparison expected)
{
    OpenFolders open;
    EXPECT_EQ(nameComparison(open.open(path)), expected) << "through an O_PATH descriptor";
    EXPECT_EQ(ListedFolder(path).nameComparison(), expected) << "through a folder opened for listing";
}

} // namespace

// Folders on tmpfs and on the temporary folder's file system compare exactly, whether or not
// they hold an entry that could tell.
TEST(NameComparison, OrdinaryFileSystemsCompareExactly)
{
    for (const QString& parent : {u"/dev/shm"_s, QDir::tempPath()}) {
        SCOPED_TRACE(qPrintable(parent));
        QTemporaryDir dir(parent + u"/names-XXXXXX"_s);
        expectComparison(dir.path(), NameComparison::Exact);
        makeFile(dir.filePath(u"Photo.jpg"_s));
        expectComparison(dir.path(), NameComparison::Exact);
    }
}

// A FAT file system through FUSE has no type that tells: the probe finds an entry under its name
// in another case. An empty folder cannot tell and is taken to ignore case.
TEST(NameComparison, AFatFileSystemThroughFuseIgnoresCase)
{
    const FatMount fat;
    if (!fat.mounted())
        GTEST_SKIP() << "needs root, /dev/fuse, mkfs.fat (dosfstools) and fusefat";
    ASSERT_TRUE(QDir().mkdir(fat.path(u"empty"_s)));
    ASSERT_TRUE(QDir().mkdir(fat.path(u"photos"_s)));
    makeFile(fat.path(u"photos/1.jpg"_s)); // no letter with case: cannot tell
    makeFile(fat.path(u"photos/Photo.jpg"_s));
    for (const char* folder : {"empty", "photos"}) {
        SCOPED_TRACE(folder);
        expectComparison(fat.path(QString::fromLatin1(folder)), NameComparison::IgnoringCase);
    }
}

TEST(NameComparison, KeysAreEqualWhereNamesNameOneEntry)
{
    const struct {
        const char* title;
        QString a;
        QString b;
        NameComparison comparison;
        bool one;
    } cases[] = {
        {"the same name, exactly", u"Photo.jpg"_s, u"Photo.jpg"_s, NameComparison::Exact, true},
        {"another case, exactly", u"Photo.jpg"_s, u"photo.JPG"_s, NameComparison::Exact, false},
        {"another case, ignoring it", u"Photo.jpg"_s, u"photo.JPG"_s, NameComparison::IgnoringCase, true},
        {"accented letters in another case", u"\u00C9t\u00E9"_s, u"\u00E9T\u00C9"_s, NameComparison::IgnoringCase, true},
        {"other letters, ignoring case", u"a.txt"_s, u"b.txt"_s, NameComparison::IgnoringCase, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(comparisonKey(c.a, c.comparison) == comparisonKey(c.b, c.comparison), c.one);
    }
}
