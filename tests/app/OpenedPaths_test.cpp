// Files and folders handed to the window from outside: its command line and drops from file managers.
#include "app/OpenedPaths.h"
#include "platform/FileNames.h"
#include "tests/QtPrinters.h"
#include "tests/app/WindowFixture.h"

#include <QDir>
#include <QMimeData>
#include <QSysInfo>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One case of the uri-list reader: a label, the raw bytes of a drop and the local paths they must
// give.
struct UriListCase {
    const char* what;
    QByteArray uriList;
    QStringList paths;
};

// Gives googletest the case's label to print in place of the raw bytes.
void PrintTo(const UriListCase& c, std::ostream* os)
{
    *os << c.what;
}

class UriLists : public testing::TestWithParam<UriListCase> {};

TEST_P(UriLists, GiveTheLocalPathsByteForByte)
{
    EXPECT_EQ(localPathsOfUriList(GetParam().uriList), GetParam().paths);
}

// The cases cover these rules. Percent escapes are decoded, and a byte that is not UTF-8 (%E9) is
// kept through `fileNameToText`. A host of "localhost" counts as this machine. Lines starting with
// "#", other hosts and schemes other than file are skipped. An empty list gives no paths.
INSTANTIATE_TEST_SUITE_P(
    Drops, UriLists,
    testing::Values(
        UriListCase{"CR LF lines, escapes decoded", "file:///home/a%20b.jpg\r\nfile:///tmp/x\r\n",
                    {u"/home/a b.jpg"_s, u"/tmp/x"_s}},
        UriListCase{"UTF-8 escapes", "file:///tmp/caf%C3%A9", {u"/tmp/caf\u00e9"_s}},
        UriListCase{"a name that is not UTF-8 keeps its byte", "file:///tmp/caf%E9.txt\n",
                    {fileNameToText("/tmp/caf\xE9.txt")}},
        UriListCase{"this machine named", "file://localhost/tmp/a\n", {u"/tmp/a"_s}},
        UriListCase{"comments, other machines and other kinds passed over",
                    "# dragged\r\nfile://elsewhere/tmp/a\r\nhttps://example.org/b\r\nsmb://nas/c\r\nfile:///d\r\n",
                    {u"/d"_s}},
        UriListCase{"nothing", "", {}}));

// A host equal to this machine's host name is also taken as local.
TEST(UriLists, KnowThisMachineByName)
{
    const QByteArray uri = "file://" + QSysInfo::machineHostName().toUtf8() + "/tmp/a";
    EXPECT_EQ(localPathsOfUriList(uri), QStringList{u"/tmp/a"_s});
}

// argv[0] is skipped, so four arguments give three paths. A trailing slash is dropped, and
// relative paths are resolved against the current directory, with "./trip/../x" becoming here/x.
TEST(ArgumentPaths, AreAbsoluteAndKeepTheirBytes)
{
    const char* argv[] = {"nominex", "/srv/photos/", "caf\xE9.jpg", "./trip/../x"};
    const QString here = QDir::currentPath();
    EXPECT_EQ(pathsOfArguments(4, argv),
              (QStringList{u"/srv/photos"_s, here + u'/' + fileNameToText("caf\xE9.jpg"), here + u"/x"_s}));
}

using OpenedPathsTest = WindowFixture;

// A single folder is listed as the chosen folder and shown in `source_folder`.
TEST_F(OpenedPathsTest, AFolderAloneIsTheChosenFolder)
{
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    ASSERT_TRUE(awaitJob(openPaths(*layer, {folder()})));
    EXPECT_EQ(originals(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(ui().source_folder->text(), folder());
}

// The files become rows in the order given, and the missing path is skipped.
TEST_F(OpenedPathsTest, FilesAreTheRowsAndMissingOnesAreLeftOut)
{
    makeFiles({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    ASSERT_TRUE(awaitJob(openPaths(*layer, {folder() + u"/c.txt"_s, folder() + u"/missing.txt"_s, folder() + u"/a.txt"_s})));
    EXPECT_EQ(originals(), (QStringList{u"c.txt"_s, u"a.txt"_s}));
}

// `openPaths` returns a false job when no given path exists and when the list is empty, and no
// rows are made.
TEST_F(OpenedPathsTest, NothingThereListsNothing)
{
    EXPECT_FALSE(openPaths(*layer, {folder() + u"/missing"_s}));
    EXPECT_FALSE(openPaths(*layer, {}));
    EXPECT_EQ(table().numberOfRows(), 0);
}

TEST_F(OpenedPathsTest, ADroppedNameThatIsNotUtf8IsListedWhole)
{
    const QByteArray name = QFile::encodeName(folder()) + "/caf\xE9.txt";
    // The POSIX call creates the file under its raw bytes. O_EXCL makes the call fail if the file
    // already exists.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);

    // As a file manager writes it: the name's bytes percent-escaped.
    QMimeData drop;
    drop.setData(u"text/uri-list"_s, "file://" + QFile::encodeName(folder()).toPercentEncoding("/") + "/caf%E9.txt\r\n");
    // The result is stored before `unlink`, so the file is removed even if one of the ASSERTs
    // below ends the test early.
    const bool listed = awaitJob(table().dropMimeData(&drop, Qt::CopyAction, 0, 0, QModelIndex()));
    ::unlink(name.constData());
    ASSERT_TRUE(listed);
    ASSERT_EQ(originals(), QStringList{fileNameToText("caf\xE9.txt")});
    // Converting the row's location and name back to bytes gives the exact path created above.
    EXPECT_EQ(textToFileName(table().itemRecord(0).location + originals().front()), name);
}

} // namespace
