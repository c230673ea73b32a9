#include "tests/QtPrinters.h"
#include "tests/cli/CliRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList texts;
    for (const char* item : items)
        texts.append(u(item));
    return texts;
}

QJsonArray jsonRows(const CliRun& run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).array();
}

QStringList newNames(const CliRun& run)
{
    QStringList names;
    for (const auto& row : jsonRows(run))
        names.append(row.toObject().value(u("new")).toString());
    return names;
}

// One way of naming: the files made, the options given, the new names expected in row order.
struct NamingCase {
    const char* what;
    QStringList files;
    QStringList options;
    QStringList expected;
};

void PrintTo(const NamingCase& c, std::ostream* os)
{
    *os << c.what;
}

class Naming : public testing::TestWithParam<NamingCase> {};

TEST_P(Naming, OptionsMapOntoTheRules)
{
    const NamingCase& c = GetParam();
    CliFixture fixture;
    for (const QString& file : c.files)
        fixture.makeFile(u("photos/") + file);
    const CliRun run = fixture.run(QStringList{u("--json"), u("--date"), u("2006-03-09 14:05:00 +0100")} + c.options
                                   + QStringList{u("photos")});
    EXPECT_EQ(newNames(run), c.expected) << run.err.toStdString();
    EXPECT_EQ(fixture.names(u("photos")), [&] { QStringList f = c.files; f.sort(); return f; }()) << "a preview changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Naming,
    testing::Values(
        NamingCase{"counter", list({"a.jpg", "b.jpg"}), list({"--prefix", "{#}_"}), list({"1_a.jpg", "2_b.jpg"})},
        NamingCase{"zeros to a minimum", list({"a.jpg", "b.jpg"}), list({"--prefix", "{#}_", "--prefix-zeros=3"}),
                   list({"001_a.jpg", "002_b.jpg"})},
        NamingCase{"start and step", list({"a.jpg", "b.jpg", "c.jpg"}),
                   list({"--prefix", "\u00ab#\u00bb-", "--prefix-start", "10", "--prefix-step", "-2"}),
                   list({"10-a.jpg", "8-b.jpg", "6-c.jpg"})},
        NamingCase{"suffix counter", list({"a.jpg"}), list({"--suffix", " ({#})", "--suffix-start", "7"}),
                   list({"a (7).jpg"})},
        NamingCase{"without the old name, repeats numbered", list({"a.jpg", "b.jpg"}), list({"--no-original", "--prefix", "x"}),
                   list({"x.jpg", "x 1.jpg"})},
        NamingCase{"literal find", list({"banana.ava"}), list({"--find", "a", "--replace", "b"}), list({"bbnbnb.ava"})},
        NamingCase{"pattern", list({"img12.jpg"}), list({"--regex", "--find", "(\\d+)", "--replace", "n$1"}),
                   list({"imgn12.jpg"})},
        NamingCase{"pattern ignores case", list({"aA.txt"}), list({"--regex", "--find", "a", "--replace", "x"}),
                   list({"xx.txt"})},
        NamingCase{"pattern matching case", list({"aA.txt"}),
                   list({"--regex", "--match-case", "--find", "A", "--replace", "x"}), list({"ax.txt"})},
        NamingCase{"trims", list({"abcdef.txt"}), list({"--trim-start", "2", "--trim-end", "1"}), list({"cde.txt"})},
        NamingCase{"upper case", list({"the BIG dog.txt"}), list({"--case", "upper"}), list({"THE BIG DOG.txt"})},
        NamingCase{"title case", list({"the BIG dog.txt"}), list({"--case", "title"}), list({"The Big Dog.txt"})},
        NamingCase{"sentence case", list({"HELLO world. this.txt"}), list({"--case", "sentence"}),
                   list({"Hello world. This.txt"})},
        NamingCase{"diacritics", list({"Cr\u00e8me Br\u00fbl\u00e9e.txt"}), list({"--strip-diacritics"}),
                   list({"Creme Brulee.txt"})},
        NamingCase{"new extension", list({"a.jpg"}), list({"--ext", "png"}), list({"a.png"})},
        NamingCase{"extension removed", list({"a.jpg"}), list({"--ext", ""}), list({"a"})},
        NamingCase{"extension case", list({"a.jpg"}), list({"--ext-case", "upper"}), list({"a.JPG"})},
        NamingCase{"new extension in a case", list({"a.jpg"}), list({"--ext", "tiff", "--ext-case", "upper"}),
                   list({"a.TIFF"})},
        NamingCase{"folder placeholder", list({"a.jpg"}), list({"--prefix", "{folder}_"}), list({"photos_a.jpg"})},
        NamingCase{"date placeholders", list({"a.jpg"}), list({"--prefix", "{date %Y%m%d}_{DD-MM-YY}_"}),
                   list({"20060309_09-03-06_a.jpg"})},
        NamingCase{"unknown braces stay", list({"a.jpg"}), list({"--prefix", "{draft}"}), list({"{draft}a.jpg"})},
        NamingCase{"filters and skipped rows", list({"a.jpg", "b.txt", "c.jpg"}),
                   list({"--prefix", "{#}_", "--only-ext", "jpg", "--show-unmatched"}), list({"1_a.jpg", "b.txt", "2_c.jpg"})},
        NamingCase{"skipped rows advance counters", list({"a.jpg", "b.txt", "c.jpg"}),
                   list({"--prefix", "{#}_", "--only-ext", "jpg", "--show-unmatched", "--count-skipped"}),
                   list({"1_a.jpg", "b.txt", "3_c.jpg"})},
        NamingCase{"natural order", list({"img10.jpg", "img9.jpg", "IMG8.jpg"}), list({"--prefix", "{#}_"}),
                   list({"1_IMG8.jpg", "2_img9.jpg", "3_img10.jpg"})},
        NamingCase{"reverse", list({"a.jpg", "b.jpg"}), list({"--prefix", "{#}_", "--reverse"}),
                   list({"1_b.jpg", "2_a.jpg"})}));

// What the file of `folder` named by the bytes `name` holds; nothing when there is no such file.
std::optional<QByteArray> contentOf(const QByteArray& folder, const QByteArray& name)
{
    const int fd = open(QByteArray(folder + '/' + name).constData(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    QByteArray content(64, '\0');
    content.resize(std::max<ssize_t>(0, read(fd, content.data(), size_t(content.size()))));
    close(fd);
    return content;
}

// One batch on files named by their bytes, each holding its own name: a line the preview
// shows, then what --apply leaves on disk (each name with the old name of the file it holds)
// and its exit status.
struct AppliedCase {
    const char* what;
    QList<QByteArray> files;
    QStringList options;
    QString previewLine;
    QList<std::pair<QByteArray, QByteArray>> after;
    int exitCode;
};

void PrintTo(const AppliedCase& c, std::ostream* os)
{
    *os << c.what;
}

class AppliedNames : public testing::TestWithParam<AppliedCase> {};

TEST_P(AppliedNames, TheDiskGetsWhatThePreviewShows)
{
    const AppliedCase& c = GetParam();
    CliFixture fixture;
    fixture.makeFile(u("p/.keep"));
    const QByteArray folder = fixture.path(u("p")).toUtf8();
    for (const QByteArray& file : c.files) {
        const int fd = open(QByteArray(folder + '/' + file).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_EQ(write(fd, file.constData(), size_t(file.size())), file.size());
        close(fd);
    }
    const CliRun preview = fixture.run(c.options + list({"p"}));
    EXPECT_TRUE(preview.out.contains(c.previewLine + u'\n')) << preview.out.toStdString();

    const CliRun applied = fixture.run(c.options + list({"--apply", "p"}));
    EXPECT_EQ(applied.exitCode, c.exitCode) << applied.err.toStdString();
    for (const auto& [name, itsOldName] : c.after)
        EXPECT_EQ(contentOf(folder, name), itsOldName) << name.toStdString() << "\n" << applied.out.toStdString();
    for (const QByteArray& file : c.files) {
        const bool kept =
            std::any_of(c.after.cbegin(), c.after.cend(), [&](const auto& entry) { return entry.first == file; });
        EXPECT_TRUE(kept || !contentOf(folder, file)) << file.toStdString() << " is gone";
    }
}

const QString hidingReason = u("(refused: The new name starts with \".\", which would hide the item; its old name did not.)");

INSTANTIATE_TEST_SUITE_P(
    Cli, AppliedNames,
    testing::Values(
        AppliedCase{"upper case keeps a byte that is not UTF-8", {"x\xff.txt"}, list({"--case", "upper"}),
                    u("  x\\xff.txt -> X\\xff.txt"), {{"X\xff.txt", "x\xff.txt"}}, 0},
        AppliedCase{"lower case and the extension's case keep them", {"AB\xfe.T\x80XT"},
                    list({"--case", "lower", "--ext-case", "lower"}), u("  AB\\xfe.T\\x80XT -> ab\\xfe.t\\x80xt"),
                    {{"ab\xfe.t\x80xt", "AB\xfe.T\x80XT"}}, 0},
        AppliedCase{"title case keeps them", {"aB\xe9" "cD.txt"}, list({"--case", "title", "--ext-case", "upper"}),
                    u("  aB\\xe9cD.txt -> Ab\\xe9cd.TXT"), {{"Ab\xe9" "cd.TXT", "aB\xe9" "cD.txt"}}, 0},
        AppliedCase{"a lone surrogate from a replacement is refused as shown",
                    {"b.txt"}, list({"--regex", "--find", "b", "--replace", "\\x{D800}"}),
                    u("! b.txt -> \\ud800.txt  (refused: The new name contains a lone surrogate or escaped bytes that "
                      "no file name can hold as shown.)"),
                    {{"b.txt", "b.txt"}}, 1},
        AppliedCase{"without the old name, an extension alone is refused and a repeat is numbered without a space",
                    {"IMG_7.JPG", "IMG_8.JPG", "notes.md"}, list({"--no-original"}),
                    u("! notes.md  -> .md  ") + hidingReason,
                    {{"1.JPG", "IMG_8.JPG"}, {"IMG_7.JPG", "IMG_7.JPG"}, {"notes.md", "notes.md"}}, 1},
        AppliedCase{"trimming the whole name", {"IMG_7.JPG"}, list({"--trim-start", "40"}),
                    u("! IMG_7.JPG -> .JPG  ") + hidingReason, {{"IMG_7.JPG", "IMG_7.JPG"}}, 1},
        AppliedCase{"replacing the whole name", {"b.txt"}, list({"--find", "b", "--replace", ""}),
                    u("! b.txt -> .txt  ") + hidingReason, {{"b.txt", "b.txt"}}, 1},
        AppliedCase{"a character whose second half looks like a byte's escape", {"\xf0\x9f\x92\x80.txt"},
                    list({"--prefix", "x"}), u("  \U0001F480.txt -> x\U0001F480.txt"),
                    {{"x\xf0\x9f\x92\x80.txt", "\xf0\x9f\x92\x80.txt"}}, 0},
        AppliedCase{"a name that stays is kept by its own item", {"ABC", "abc"}, list({"--case", "lower"}),
                    u("  ABC -> abc 1"), {{"abc", "abc"}, {"abc 1", "ABC"}}, 0}));

TEST(Cli, DescendsAndListsFolderRowsOnRequest)
{
    CliFixture fixture;
    fixture.makeFile(u("top/a.txt"));
    fixture.makeFile(u("top/sub/b.txt"));
    fixture.makeFile(u("top/.hidden.txt"));
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--prefix", "x_", "top"}))), list({"x_a.txt"}));
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--prefix", "x_", "-r", "top"}))), list({"x_a.txt", "x_b.txt"}));
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--prefix", "x_", "--folders", "top"}))), list({"x_sub"}));
}

TEST(Cli, SortsBySizeAndTakesModificationDates)
{
    CliFixture fixture;
    fixture.makeFile(u("p/big.txt"), QByteArray(300, 'x'));
    fixture.makeFile(u("p/small.txt"), "x");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1136214245, 0}}; // 2006-01-02 15:04:05 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, fixture.path(u("p/small.txt")).toUtf8().constData(), times, 0), 0);
    const CliRun run = fixture.run(list({"--json", "--sort", "size", "--prefix", "{#} {YYYY-MM-DD} ", "--prefix-date",
                                         "modified", "p"}));
    const QStringList names = newNames(run);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], u("1 2006-01-02 small.txt"));
    EXPECT_TRUE(names[1].startsWith(u("2 "))) << names[1].toStdString();
}

TEST(Cli, JsonRecordsCarryEveryKeyInItsForm)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.jpg"), "12345");
    fixture.makeFile(u("p/sub/b.jpg"));
    const QJsonArray rows = jsonRows(fixture.run(list({"--json", "--folders", "--all", "p"})));
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject folder = rows[0].toObject();
    EXPECT_EQ(folder.keys(), list({"creation", "include", "location", "modification", "new", "original", "size"}));
    EXPECT_EQ(folder.value(u("size")).toString(), u("-"));
    EXPECT_TRUE(folder.value(u("location")).toString().endsWith(u("/p/")));
    const QRegularExpression dateForm(u("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"));
    EXPECT_TRUE(dateForm.match(folder.value(u("modification")).toString()).hasMatch());

    const QJsonObject file = jsonRows(fixture.run(list({"--json", "p"})))[0].toObject();
    EXPECT_EQ(file.value(u("size")).toInt(), 5);
    EXPECT_TRUE(file.value(u("include")).toBool());
}

TEST(Cli, PreviewShowsOldAndNewNamesAndChangesNothing)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.jpg"));
    fixture.makeFile(u("p/b.jpg"));
    const CliRun run = fixture.run(list({"--ext-case", "upper", "p"}));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, u("  a.jpg -> a.JPG\n  b.jpg -> b.JPG\n2 rows, 2 changes, 0 refused\n"));
    EXPECT_EQ(fixture.names(u("p")), list({"a.jpg", "b.jpg"}));
}

TEST(Cli, AppliesAChainAndUndoesIt)
{
    CliFixture fixture;
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        fixture.makeFile(u("p/") + u(name), QByteArray(name));
    // 1 -> 2, 2 -> 3, 3 -> 4: each target is taken until the chain moves on.
    const CliRun applied = fixture.run(list({"--apply", "--json", "--no-original", "--prefix", "{#}", "--prefix-start",
                                             "2", "p"}));
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"2.txt", "3.txt", "4.txt"}));
    for (const auto& row : jsonRows(applied))
        EXPECT_EQ(row.toObject().value(u("status")).toString(), u("renamed"));
    QFile moved(fixture.path(u("p/4.txt")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("3.txt"));

    const CliRun undone = fixture.run(list({"--undo"}));
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"1.txt", "2.txt", "3.txt"}));
    QFile back(fixture.path(u("p/3.txt")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("3.txt"));
}

TEST(Cli, RefusesToReplaceAnItemOutsideTheBatch)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.jpg"), "photo");
    fixture.makeFile(u("p/a.png"), "keep me");
    const CliRun run = fixture.run(list({"--apply", "--ext", "png", "--only-ext", "jpg", "p"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(u("refused"))) << run.out.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"a.jpg", "a.png"}));
    QFile kept(fixture.path(u("p/a.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST(Cli, UndoWithoutAJournalIsAClearError)
{
    CliFixture fixture;
    const CliRun run = fixture.run(list({"--undo"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
}

TEST(Cli, RenamesNamesThatAreNotUtf8)
{
    CliFixture fixture;
    fixture.makeFile(u("p/keep"));
    const QByteArray folder = fixture.path(u("p")).toUtf8();
    const int fd = open(QByteArray(folder + "/caf\xe9\nline.txt").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    const CliRun run = fixture.run(list({"--apply", "--prefix", "new_", "p"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat st;
    EXPECT_EQ(stat(QByteArray(folder + "/new_caf\xe9\nline.txt").constData(), &st), 0);
    EXPECT_TRUE(run.out.contains(u("caf\\xe9\\nline.txt"))) << run.out.toStdString();
}

TEST(Cli, UsageErrorsChangeNothing)
{
    const QStringList bad[] = {
        list({"--frobnicate", "p"}),      list({"--prefix-start", "x", "p"}), list({"--date", "yesterday", "p"}),
        list({"--case", "Upper", "p"}),   list({"--sort", "colour", "p"}),   list({"--apply", "missing"}),
        list({"--apply"}),                list({"--prefix"}),                list({"--apply=yes", "p"}),
    };
    for (const QStringList& arguments : bad) {
        CliFixture fixture;
        fixture.makeFile(u("p/a.jpg"));
        const CliRun run = fixture.run(arguments + list({"--prefix", "x"}));
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_EQ(fixture.names(u("p")), list({"a.jpg"}));
    }
}

} // namespace
