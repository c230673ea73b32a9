// nominex-cli renaming from a list file and from names edited in an editor, run as a user runs it.
#include "platform/FileNames.h"
#include "tests/cli/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps QString::fromUtf8 to keep the many literals short.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Takes the list by value and returns it sorted, so expected names can be written in any order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The run stopped before anything moved, exit 2, its one line naming `error`.
void expectStoppedBeforeRenaming(const CliRun& run, const char* error)
{
    // Checks for exit 2, the error text anywhere in standard error, and the whole of it ending
    // with the phrase saying nothing moved.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(u(error))) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(u("; nothing was renamed\n"))) << run.err.toStdString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Writes the bytes as given, without text-mode conversion, so CR LF line ends and raw bytes
    // reach the file unchanged.
    file.write(bytes);
}

// ---- --from-file ----

struct ListCase {
    const char* what;
    QStringList files;   ///< made in the fixture's folder ("/" at the end: a folder)
    QByteArray list;     ///< the list file, its paths relative to that folder
    QStringList renamed; ///< the names in the folder after --apply
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.what;
}

class FromFile : public testing::TestWithParam<ListCase> {
protected:
    // A name ending in "/" becomes a folder, made with its parents; any other name becomes a file.
    void makeItems(const QStringList& items)
    {
        for (const QString& item : items) {
            if (item.endsWith(u'/'))
                QDir().mkpath(fixture.path(item));
            else
                fixture.makeFile(item);
        }
    }
    CliFixture fixture;
    // The list files live in a separate temporary folder, so they are never among the items
    // renamed or the names compared.
    QTemporaryDir lists;
};

TEST_P(FromFile, RenamesAsTheListSaysAndUndoes)
{
    const ListCase& c = GetParam();
    makeItems(c.files);
    // Names before the run, compared again after --undo.
    const QStringList before = fixture.names();
    const QString list = lists.filePath(u("renames.list"));
    writeFile(list, c.list);

    const CliRun applied = fixture.run({u("--from-file"), list, u("--apply")});
    EXPECT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(fixture.names(), sorted(c.renamed));

    const CliRun undone = fixture.run({u("--undo")});
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(fixture.names(), before) << "the list's batch is undone as any other";
}

// A TAB or a comma separates the old and new name. In CSV a quoted field may hold commas, and
// doubled quotes stand for one, so "the ""best"".txt" becomes the "best".txt. A swap of a and b
// ends with the same two names. A line whose new name equals its old one moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, FromFile,
    testing::Values(
        ListCase{"TAB lines", {u("a.jpg"), u("b.jpg"), u("c.jpg")}, "a.jpg\tfirst.jpg\nb.jpg\tsecond, too.jpg\n",
                 {u("first.jpg"), u("second, too.jpg"), u("c.jpg")}},
        ListCase{"CSV with quotes and CR LF", {u("a, b.txt"), u("c.txt")},
                 "\"a, b.txt\",\"the \"\"best\"\".txt\"\r\nc.txt,d.txt\r\n", {u("the \"best\".txt"), u("d.txt")}},
        ListCase{"a folder is renamed itself, not its entries", {u("trip/"), u("trip/a.jpg")}, "trip\tTrip 2026\n",
                 {u("Trip 2026")}},
        ListCase{"names swapped through a free name", {u("a"), u("b")}, "a\tb\nb\ta\n", {u("a"), u("b")}},
        ListCase{"a line keeping its name changes nothing", {u("a"), u("b")}, "a\ta\nb\tc\n", {u("a"), u("c")}}));

struct ListErrorCase {
    const char* what;
    QByteArray list;
    const char* error; ///< what the error line holds
};

void PrintTo(const ListErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class FromFileErrors : public testing::TestWithParam<ListErrorCase> {};

// Three files exist and the run asks to apply. Because the bad list is refused before anything
// moves, all three must keep their names.
TEST_P(FromFileErrors, StopEverythingAndNameTheLine)
{
    CliFixture fixture;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        fixture.makeFile(u(name));
    QTemporaryDir lists;
    const QString list = lists.filePath(u("renames.csv"));
    writeFile(list, GetParam().list);

    const CliRun run = fixture.run({u("--from-file"), list, u("--apply")});
    expectStoppedBeforeRenaming(run, GetParam().error);
    EXPECT_EQ(fixture.names(), QStringList({u("a.jpg"), u("b.jpg"), u("c.jpg")})) << "nothing moves";
}

// Lines count from 1, and ./a.jpg is the same item as a.jpg. A line keeping b.jpg clashes with
// another line renaming a.jpg to b.jpg. A new name may not hold a slash. An unclosed quote fails
// the line that opens it.
INSTANTIATE_TEST_SUITE_P(
    Lists, FromFileErrors,
    testing::Values(
        ListErrorCase{"an empty new name", "a.jpg,x.jpg\nb.jpg,\n", "line 2: the new name of"},
        ListErrorCase{"a new name twice", "a.jpg,x.jpg\nb.jpg,y.jpg\nc.jpg,x.jpg\n", "lines 1 and 3 both name an item \"x.jpg\""},
        ListErrorCase{"a name another line keeps", "a.jpg,b.jpg\nb.jpg,b.jpg\n", "lines 1 and 2 both name an item \"b.jpg\""},
        ListErrorCase{"an item twice", "a.jpg,x.jpg\n./a.jpg,y.jpg\n", "lines 1 and 2 both rename"},
        ListErrorCase{"an item that is not there", "a.jpg,x.jpg\nmissing.jpg,y.jpg\n", "line 2: missing.jpg"},
        ListErrorCase{"a path as the new name", "a.jpg,sub/x.jpg\n", "line 1: the new name \"sub/x.jpg\" holds a \"/\""},
        ListErrorCase{"a line that does not read", "a.jpg,x.jpg\n\"b.jpg,y.jpg\n", "line 2: a quoted name has no closing quote"}));

TEST(FromFileUse, ReadsTheListFromStandardInput)
{
    CliFixture fixture;
    fixture.makeFile(u("a.jpg"));
    QTemporaryDir lists;
    const QString list = lists.filePath(u("renames.tsv"));
    writeFile(list, "a.jpg\tb.jpg\n");
    // encodeName gives the list's path as file-system bytes, captured by reference into the
    // callable given to run.
    const QByteArray listBytes = QFile::encodeName(list);
    // As a pipe gives it: the list file in the place of the program's standard input.
    const CliRun run = fixture.run({u("--from-file"), u("-"), u("--apply")}, [&listBytes] {
        // The callable opens the list and uses dup2 to put it on descriptor 0, where --from-file -
        // reads.
        const int descriptor = ::open(listBytes.constData(), O_RDONLY);
        ::dup2(descriptor, STDIN_FILENO);
    });
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixture.names(), QStringList({u("b.jpg")}));
}

TEST(FromFileUse, RefusesWhatItWouldPassOver)
{
    CliFixture fixture;
    fixture.makeFile(u("a.jpg"));
    QTemporaryDir lists;
    const QString list = lists.filePath(u("renames.tsv"));
    writeFile(list, "a.jpg\tb.jpg\n");
    // Each list pairs --from-file with something it would pass over: a rule option, recursion, a
    // path or --edit. The last one names a list that is not there. All must exit 2 with a message
    // and leave a.jpg in place.
    const QList<QStringList> refused = {
        {u("--from-file"), list, u("--prefix"), u("x")},
        {u("--from-file"), list, u("--recursive")},
        {u("--from-file"), list, u(".")},
        {u("--from-file"), list, u("--edit")},
        {u("--from-file"), lists.filePath(u("missing.tsv"))},
    };
    for (const QStringList& arguments : refused) {
        const CliRun run = fixture.run(arguments + QStringList{u("--apply")});
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << arguments.join(u' ').toStdString();
    }
    EXPECT_EQ(fixture.names(), QStringList({u("a.jpg")}));
}

// ---- --edit ----

// A folder of files to rename and an editor: a shell script that edits the file it is given.
class Editing : public testing::Test {
protected:
    Editing()
    {
        // VISUAL is emptied, so only EDITOR, which setEditor sets, names the editor.
        fixture.setEnvironment(u("VISUAL"), QString());
        fixture.makeFile(u("photos/a.jpg"));
        fixture.makeFile(u("photos/b.jpg"));
        fixture.makeFile(u("photos/c.jpg"));
    }
    /// Makes $EDITOR a script running `body` with the file to edit as $1.
    void setEditor(const QByteArray& body)
    {
        const QString script = tools.filePath(u("editor.sh"));
        writeFile(script, "#!/bin/sh\n" + body + "\n");
        // Owner-only read, write and execute permission, enough for the script to run.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A path with a blank, quoted as a user quotes it: the variable is split as a shell would.
        fixture.setEnvironment(u("EDITOR"), u("'") + script + u("' --wait"));
    }
    // Runs --edit over photos with --apply, so an accepted edit renames at once.
    CliRun edit() const { return fixture.run({u("--edit"), u("photos"), u("--apply")}); }

    CliFixture fixture;
    // The folder's name holds a blank, so the script's path needs the quoting setEditor gives it.
    QTemporaryDir tools{QDir::tempPath() + u("/editor tools-XXXXXX")};
};

TEST_F(Editing, RenamesTheChangedLinesAndUndoes)
{
    // "--wait" comes first, the file last.
    setEditor("[ \"$1\" = --wait ] || exit 9\nsed -i -e 's/^a.jpg$/first.jpg/' -e 's/^c.jpg$/third.jpg/' \"$2\"");
    // The edit changes a.jpg and c.jpg only, so b.jpg's unchanged line leaves it where it is.
    const CliRun run = edit();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixture.names(u("photos")), QStringList({u("b.jpg"), u("first.jpg"), u("third.jpg")}));
    EXPECT_TRUE(fixture.run({u("--undo")}).exitCode == 0);
    EXPECT_EQ(fixture.names(u("photos")), QStringList({u("a.jpg"), u("b.jpg"), u("c.jpg")}));
}

TEST_F(Editing, GivesTheNamesInAPrivateFile)
{
    const QString seen = tools.filePath(u("seen"));
    // The editor records the file's mode and then its text. 600 means only the owner may read or
    // write it, and the names come one per line.
    setEditor("stat -c %a \"$2\" > '" + seen.toUtf8() + "'\ncat \"$2\" >> '" + seen.toUtf8() + "'");
    EXPECT_EQ(edit().exitCode, 0);
    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("600\na.jpg\nb.jpg\nc.jpg\n"));
}

TEST_F(Editing, KeepsNamesThatAreNotUtf8)
{
    const QByteArray photos = QFile::encodeName(fixture.path(u("photos")));
    // Built from raw bytes: caf followed by byte E9, a Latin-1 é, which is not valid UTF-8 on its
    // own.
    const QByteArray latin1 = photos + "/caf\xE9.jpg";
    // O_EXCL makes the file fresh, and its name goes through the system call with no Qt decoding.
    const int descriptor = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    // Under LC_ALL=C, sed treats the names as bytes. The é name becomes cafe.jpg, and b.jpg takes
    // a name holding the same byte.
    setEditor("LC_ALL=C sed -i -e 's/^caf\\xe9/cafe/' -e 's/^b.jpg$/caf\\xe9 2.jpg/' \"$2\"");
    const CliRun run = edit();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat status;
    // Checked with stat on byte paths, so the expectation does not depend on how Qt decodes names.
    EXPECT_EQ(::stat(QByteArray(photos + "/cafe.jpg").constData(), &status), 0);
    EXPECT_EQ(::stat(QByteArray(photos + "/caf\xE9 2.jpg").constData(), &status), 0);
    // Undo must bring back the original byte name.
    EXPECT_EQ(fixture.run({u("--undo")}).exitCode, 0);
    EXPECT_EQ(::stat(latin1.constData(), &status), 0);
    // Qt removes a folder by decoded names, and would leave this one behind.
    ::unlink(latin1.constData());
}

struct EditErrorCase {
    const char* what;
    QByteArray editor; ///< the editor script's body; $2 the file
    const char* error; ///< what the error line holds
};

void PrintTo(const EditErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

// Combines the Editing fixture with a parameter, so each case runs over the three photos with its
// own editor script.
class EditErrors : public Editing, public testing::WithParamInterface<EditErrorCase> {};

TEST_P(EditErrors, StopEverything)
{
    setEditor(GetParam().editor);
    const CliRun run = edit();
    expectStoppedBeforeRenaming(run, GetParam().error);
    EXPECT_EQ(fixture.names(u("photos")), QStringList({u("a.jpg"), u("b.jpg"), u("c.jpg")})) << "nothing moves";
}

// The edited list must keep its count of lines. An emptied or repeated name is refused by its
// line. An editor exiting with a failure stops everything, even after a change it made.
INSTANTIATE_TEST_SUITE_P(
    Editors, EditErrors,
    testing::Values(
        EditErrorCase{"a line taken out", "sed -i -e '/^b.jpg$/d' \"$2\"", "the edited list has 2 lines where it had 3"},
        EditErrorCase{"a line added", "echo d.jpg >> \"$2\"", "the edited list has 4 lines where it had 3"},
        EditErrorCase{"a name emptied", "sed -i -e 's/^b.jpg$//' \"$2\"", "line 2: the new name of"},
        EditErrorCase{"a name twice", "sed -i -e 's/^c.jpg$/a.jpg/' \"$2\"", "lines 1 and 3 both name an item \"a.jpg\""},
        EditErrorCase{"the editor failing", "sed -i -e 's/^a.jpg$/x.jpg/' \"$2\"; exit 3", "exited with status 3"}));

// With both VISUAL and EDITOR empty, --edit exits 2 and the message says to set one.
TEST(EditorChoice, NoEditorIsAnError)
{
    CliFixture fixture;
    fixture.makeFile(u("a.jpg"));
    fixture.setEnvironment(u("VISUAL"), QString());
    fixture.setEnvironment(u("EDITOR"), QString());
    const CliRun run = fixture.run({u("--edit"), u("."), u("--apply")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(u("set VISUAL or EDITOR"))) << run.err.toStdString();
}

} // namespace
