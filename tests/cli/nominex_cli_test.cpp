/*
 * Runs the command-line renamer end to end and checks what it prints and leaves on disk. Each test
 * makes files in a CliFixture's temporary tree, runs the program with arguments through
 * fixture.run, and compares exit status, standard output, standard error and the folder's names.
 * Most checks read the --json report through jsonRows, newNames and verdicts; others match plain
 * preview lines or read files made with raw system calls, so that names need not be UTF-8. The
 * parameterised suites Naming and Refusals are instantiated again in later namespaces with more
 * cases. Some tests set process-wide state that the program inherits (a file size limit, a signal
 * disposition) or change the current folder inside the forked child only.
 */
#include "tests/FatMount.h"
#include "tests/QtPrinters.h"
#include "tests/TinyImages.h"
#include "tests/cli/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes a QString from the UTF-8 bytes of a literal, so the non-ASCII literals below match decoded
// output.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds a QStringList from literals in the order given, each decoded as UTF-8.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList texts;
    for (const char* item : items)
        texts.append(u(item));
    return texts;
}

QJsonArray jsonRows(const CliRun& run)
{
    // QJsonDocument::array() gives an empty array when the output is not a JSON array, as for a
    // plain preview or an error, so the helpers below then return empty lists instead of failing.
    return QJsonDocument::fromJson(run.out.toUtf8()).array();
}

// What the batch says of each row: "status reason_id", "-" for a null reason_id.
QStringList verdicts(const CliRun& run)
{
    QStringList said;
    for (const auto& row : jsonRows(run)) {
        const QJsonValue id = row.toObject().value(u("reason_id"));
        // A row {"status":"refused","reason_id":"name-taken"} gives "refused name-taken" and a
        // null reason_id gives "ready -"; a row without the key gives a value that is not null, so
        // it reads as the status and a trailing space.
        said.append(row.toObject().value(u("status")).toString() + u(" ") + (id.isNull() ? u("-") : id.toString()));
    }
    return said;
}

QStringList newNames(const CliRun& run)
{
    // The "new" names in the report's row order, which is the batch's order after sorting.
    QStringList names;
    for (const auto& row : jsonRows(run))
        names.append(row.toObject().value(u("new")).toString());
    return names;
}

// One way of naming: the files made, the options given, the new names expected in row order.
struct NamingCase {
    const char* what;
    // Names made under photos/, created empty.
    QStringList files;
    // Options put after the fixed date, so a case's own --date comes later on the command line.
    QStringList options;
    // The new names expected from the --json report, in row order.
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
    // The fixed --date keeps date placeholders away from the clock. A case's own later --date
    // wins: "a day alone" gives 2024-07-14 instead of 2006-03-09.
    const CliRun run = fixture.run(QStringList{u("--json"), u("--date"), u("2006-03-09 14:05:00 +0100")} + c.options
                                   + QStringList{u("photos")});
    EXPECT_EQ(newNames(run), c.expected) << run.err.toStdString();
    // Without --apply nothing moves, so the folder must hold exactly the files made, compared with
    // a sorted copy of them.
    EXPECT_EQ(fixture.names(u("photos")), [&] { QStringList f = c.files; f.sort(); return f; }()) << "a preview changes nothing";
}

// Start 10 and step -2 give 10, 8, 6, and «#» works as {#}. 12:00 at +1400 is 22:00 UTC on the day
// before, which reads 00:00 on the 14th at the runner's +0200. {1:03} pads the group 7 to 007 and
// {1+1} adds one to it. --replace-limit -1 replaces the last match only, and a limit given before
// a --find goes with that find: "a-b-c" becomes "A-b_c". Trims take 2 from the start and 1 from
// the end of "abcdef", leaving "cde". A sort by size with --reverse keeps files of one size in
// listing order.
INSTANTIATE_TEST_SUITE_P(
    Rules, Naming,
    testing::Values(
        NamingCase{"counter", list({"a.jpg", "b.jpg"}), list({"--prefix", "{#}_"}), list({"1_a.jpg", "2_b.jpg"})},
        NamingCase{"zeros to a minimum", list({"a.jpg", "b.jpg"}), list({"--prefix", "{#}_", "--prefix-zeros=3"}),
                   list({"001_a.jpg", "002_b.jpg"})},
        NamingCase{"zeros given after a space", list({"a.jpg", "b.jpg"}), list({"--prefix", "{#}_", "--prefix-zeros", "3"}),
                   list({"001_a.jpg", "002_b.jpg"})},
        NamingCase{"a day alone is its local midnight", list({"a.jpg"}),
                   list({"--date", "2024-07-14", "--prefix", "{date %F %T %z} "}), list({"2024-07-14 00:00:00 +0200 a.jpg"})},
        NamingCase{"offset of the furthest zone", list({"a.jpg"}),
                   list({"--date=2024-07-14 12:00:00 +1400", "--prefix", "{date %F %T} "}), list({"2024-07-14 00:00:00 a.jpg"})},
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
        NamingCase{"a replacement keeps an at sign", list({"icon.png"}),
                   list({"--regex", "--find", "icon", "--replace", "icon@2x"}), list({"icon@2x.png"})},
        NamingCase{"a replacement keeps an at sign before a word", list({"icon.png"}),
                   list({"--regex", "--find", "icon", "--replace", "icon@home"}), list({"icon@home.png"})},
        NamingCase{"a replacement keeps a variable as written", list({"dir.txt"}),
                   list({"--regex", "--find", "dir", "--replace", "$HOME"}), list({"$HOME.txt"})},
        NamingCase{"a replacement's case markers", list({"mcdonald farm.txt"}),
                   list({"--regex", "--find", "(\\w+) (\\w+)", "--replace", "\\u$1 \\U$2"}), list({"Mcdonald FARM.txt"})},
        NamingCase{"a group padded and counted on", list({"scan7.png", "scan10.png"}),
                   list({"--regex", "--find", "(\\d+)", "--replace", "{1:03}-{1+1}"}), list({"scan007-8.png", "scan010-11.png"})},
        NamingCase{"the first match only", list({"a-b-c.txt"}), list({"--find", "-", "--replace", "_", "--replace-limit", "1"}),
                   list({"a_b-c.txt"})},
        NamingCase{"the last match only", list({"a-b-c.txt"}), list({"--find", "-", "--replace", "_", "--replace-limit", "-1"}),
                   list({"a-b_c.txt"})},
        NamingCase{"the second match of a pattern", list({"1a2b3.txt"}),
                   list({"--regex", "--find", "\\d", "--replace", "#", "--replace-nth", "2"}), list({"1a#b3.txt"})},
        NamingCase{"a choice given before its find", list({"a-b-c.txt"}),
                   list({"--replace-limit", "-1", "--find", "-", "--replace", "_", "--find", "a", "--replace", "A"}),
                   list({"A-b_c.txt"})},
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
        NamingCase{"plain ASCII", list({"\u00d8rsted Stra\u00dfe \u00c6sir.txt", "\u041c\u043e\u0441\u043a\u0432\u0430.txt"}),
                   list({"--ascii"}), list({"Orsted Strasse AEsir.txt", "Moskva.txt"})},
        NamingCase{"plain ASCII after the case changes", list({"stra\u00dfe \u00e6sir.txt"}),
                   list({"--ascii", "--case", "title"}), list({"Strasse AEsir.txt"})},
        NamingCase{"new extension", list({"a.jpg"}), list({"--ext", "png"}), list({"a.png"})},
        NamingCase{"extension removed", list({"a.jpg"}), list({"--ext", ""}), list({"a"})},
        NamingCase{"extension case", list({"a.jpg"}), list({"--ext-case", "upper"}), list({"a.JPG"})},
        NamingCase{"new extension in a case", list({"a.jpg"}), list({"--ext", "tiff", "--ext-case", "upper"}),
                   list({"a.TIFF"})},
        NamingCase{"folder placeholder", list({"a.jpg"}), list({"--prefix", "{folder}_"}), list({"photos_a.jpg"})},
        NamingCase{"date placeholders", list({"a.jpg"}), list({"--prefix", "{date %Y%m%d}_{DD-MM-YY}_"}),
                   list({"20060309_09-03-06_a.jpg"})},
        NamingCase{"unknown braces stay", list({"a.jpg"}), list({"--prefix", "{draft}"}), list({"{draft}a.jpg"})},
        NamingCase{"every date token of the prefix and the suffix, in both spellings", list({"a.jpg"}),
                   list({"--no-original", "--prefix", "{date %d}-{date %Y}", "--suffix",
                         " \u00abdate %m\u00bb.\u00abdate %d\u00bb {date %H}h{date %M}"}),
                   list({"09-2006 03.09 14h05.jpg"})},
        NamingCase{"an extension in title case", list({"atomic-habits.pdf"}), list({"--ext-case", "title"}),
                   list({"atomic-habits.Pdf"})},
        NamingCase{"an extension in sentence case", list({"UP.PDF"}), list({"--ext-case", "sentence"}), list({"UP.Pdf"})},
        NamingCase{"a double extension in a case, whole", list({"site.tar.gz"}), list({"--ext-case", "upper"}),
                   list({"site.TAR.GZ"})},
        NamingCase{"a double extension replaced whole", list({"site.tar.gz"}), list({"--ext", "zip"}), list({"site.zip"})},
        NamingCase{"a double extension as two parts", list({"site.tar.gz"}), list({"--single-ext", "--ext-case", "upper"}),
                   list({"site.tar.GZ"})},
        NamingCase{"a pattern sees the name before a double extension", list({"v1.2.tar.xz"}),
                   list({"--regex", "--find", "\\.", "--replace", "_"}), list({"v1_2.tar.xz"})},
        NamingCase{"filters and skipped rows", list({"a.jpg", "b.txt", "c.jpg"}),
                   list({"--prefix", "{#}_", "--only-ext", "jpg", "--show-unmatched"}), list({"1_a.jpg", "b.txt", "2_c.jpg"})},
        NamingCase{"skipped rows advance counters", list({"a.jpg", "b.txt", "c.jpg"}),
                   list({"--prefix", "{#}_", "--only-ext", "jpg", "--show-unmatched", "--count-skipped"}),
                   list({"1_a.jpg", "b.txt", "3_c.jpg"})},
        NamingCase{"natural order", list({"img10.jpg", "img9.jpg", "IMG8.jpg"}), list({"--prefix", "{#}_"}),
                   list({"1_IMG8.jpg", "2_img9.jpg", "3_img10.jpg"})},
        NamingCase{"reverse", list({"a.jpg", "b.jpg"}), list({"--prefix", "{#}_", "--reverse"}),
                   list({"1_b.jpg", "2_a.jpg"})},
        // The window's Name column: digit runs as numbers, case ignored.
        NamingCase{"sort by name", list({"img10.jpg", "img9.jpg", "IMG8.jpg"}),
                   list({"--prefix", "{#}_", "--sort", "name"}), list({"1_IMG8.jpg", "2_img9.jpg", "3_img10.jpg"})},
        NamingCase{"natural is the name order", list({"img10.jpg", "img9.jpg", "IMG8.jpg"}),
                   list({"--prefix", "{#}_", "--sort", "natural"}), list({"1_IMG8.jpg", "2_img9.jpg", "3_img10.jpg"})},
        NamingCase{"sort by name descending", list({"img10.jpg", "img9.jpg", "IMG8.jpg"}),
                   list({"--prefix", "{#}_", "--sort", "name", "--reverse"}),
                   list({"1_img10.jpg", "2_img9.jpg", "3_IMG8.jpg"})},
        // Files of one size: descending leaves them in the listing's order, as the window does.
        NamingCase{"descending keeps equal keys in order", list({"a.jpg", "b.jpg"}),
                   list({"--prefix", "{#}_", "--sort", "size", "--reverse"}), list({"1_a.jpg", "2_b.jpg"})}));

// What the file of `folder` named by the bytes `name` holds; nothing when there is no such file.
std::optional<QByteArray> contentOf(const QByteArray& folder, const QByteArray& name)
{
    // The path is built from raw bytes, so a name that is not UTF-8 reaches the system as written.
    const int fd = open(QByteArray(folder + '/' + name).constData(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    // Room for 64 bytes, more than any of the names the cases write into their files.
    QByteArray content(64, '\0');
    // read gives -1 on failure; clamping at 0 leaves an empty content instead of a negative size.
    content.resize(std::max<ssize_t>(0, read(fd, content.data(), size_t(content.size()))));
    close(fd);
    return content;
}

// One batch on files named by their bytes, each holding its own name: a line the preview
// shows, then what --apply leaves on disk (each name with the old name of the file it holds)
// and its exit status.
struct AppliedCase {
    const char* what;
    // File names as raw bytes; each file is written to hold its own name.
    QList<QByteArray> files;
    QStringList options;
    // One whole line the preview must show, with non-UTF-8 bytes in their escaped form.
    QString previewLine;
    // Pairs of (name on disk after --apply, the old name its content holds), so each pair proves
    // which file ended up where.
    QList<std::pair<QByteArray, QByteArray>> after;
    // The exit status expected from --apply: 1 when any row is refused.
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
    // Making a file creates the folder p, which the raw open calls below need.
    fixture.makeFile(u("p/.keep"));
    // The folder as bytes, joined below with byte names.
    const QByteArray folder = fixture.path(u("p")).toUtf8();
    for (const QByteArray& file : c.files) {
        // Each file holds its own name, so contentOf shows afterwards which old file a name now
        // belongs to.
        const int fd = open(QByteArray(folder + '/' + file).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_EQ(write(fd, file.constData(), size_t(file.size())), file.size());
        close(fd);
    }
    const CliRun preview = fixture.run(c.options + list({"p"}));
    // Matching the line with its "\n" makes the shown line end there, so a row with text the case
    // does not expect, such as an added reason, fails.
    EXPECT_TRUE(preview.out.contains(c.previewLine + u'\n')) << preview.out.toStdString();

    // The same options with --apply added; the preview above moved nothing, so both runs start
    // from the same files.
    const CliRun applied = fixture.run(c.options + list({"--apply", "p"}));
    EXPECT_EQ(applied.exitCode, c.exitCode) << applied.err.toStdString();
    for (const auto& [name, itsOldName] : c.after)
        EXPECT_EQ(contentOf(folder, name), itsOldName) << name.toStdString() << "\n" << applied.out.toStdString();
    // Every file made must either be named in after or be gone under its old name, so no rename
    // leaves a stray copy of an old name behind.
    for (const QByteArray& file : c.files) {
        const bool kept =
            std::any_of(c.after.cbegin(), c.after.cend(), [&](const auto& entry) { return entry.first == file; });
        EXPECT_TRUE(kept || !contentOf(folder, file)) << file.toStdString() << " is gone";
    }
}

// The refusal text shared by the cases whose new name starts with "." while the old one did not.
const QString hidingReason = u("(refused: The new name starts with \".\", which would hide the item; its old name did not.)");

// Case changes leave bytes that are not UTF-8 as they are, and the preview escapes them as \xff.
// With --no-original, IMG_7.JPG and IMG_8.JPG both become ".JPG": the first is refused as hiding
// and the repeat is numbered "1.JPG" with no space. With --skip-taken the counter passes over
// 2.md, an item left out by --only-ext txt, so b.txt gets 3.md; without it b.txt is refused. When
// a and b both map onto 123.txt, which stays, the first is refused and the repeat becomes "123
// 1.txt".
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
        AppliedCase{"a counter passes over the name of an item left out", {"a.txt", "b.txt", "2.md"},
                    list({"--no-original", "--prefix", "{#}", "--ext", "md", "--only-ext", "txt", "--skip-taken"}),
                    u("  b.txt -> 3.md"), {{"1.md", "a.txt"}, {"2.md", "2.md"}, {"3.md", "b.txt"}}, 0},
        AppliedCase{"unasked, that name is refused", {"a.txt", "b.txt", "2.md"},
                    list({"--no-original", "--prefix", "{#}", "--ext", "md", "--only-ext", "txt"}),
                    u("! b.txt -> 2.md  (refused: An item named \"2.md\" is already there and is not renamed away.)"),
                    {{"1.md", "a.txt"}, {"2.md", "2.md"}, {"b.txt", "b.txt"}}, 1},
        AppliedCase{"a name a listed item keeps is refused, never numbered around", {"ABC", "abc"},
                    list({"--case", "lower"}),
                    u("! ABC -> abc  (refused: An item named \"abc\" is already there and is not renamed away.)"),
                    {{"abc", "abc"}, {"ABC", "ABC"}}, 1},
        AppliedCase{"two rows onto the name of a listed item that stays: repeats numbered, the name refused",
                    {"123.txt", "a.txt", "b.txt"}, list({"--regex", "--find", "^[ab]$", "--replace", "123"}),
                    u("! a.txt -> 123.txt  (refused: An item named \"123.txt\" is already there and is not "
                      "renamed away.)"),
                    {{"123.txt", "123.txt"}, {"a.txt", "a.txt"}, {"123 1.txt", "b.txt"}}, 1},
        AppliedCase{"the same with that item not listed", {"123.txt", "a.txt", "b.txt"},
                    list({"--regex", "--find", "^[ab]$", "--replace", "123", "--exclude", "1*"}),
                    u("! a.txt -> 123.txt  (refused: An item named \"123.txt\" is already there and is not "
                      "renamed away.)"),
                    {{"123.txt", "123.txt"}, {"a.txt", "a.txt"}, {"123 1.txt", "b.txt"}}, 1}));

TEST(Cli, DescendsAndListsFolderRowsOnRequest)
{
    CliFixture fixture;
    fixture.makeFile(u("top/a.txt"));
    fixture.makeFile(u("top/sub/b.txt"));
    fixture.makeFile(u("top/.hidden.txt"));
    // By default only files directly in the PATH are listed, and hidden ones are not.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--prefix", "x_", "top"}))), list({"x_a.txt"}));
    // -r descends into sub; the hidden file is still left out.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--prefix", "x_", "-r", "top"}))), list({"x_a.txt", "x_b.txt"}));
    // --folders lists the folders instead of the files, so only sub gets the prefix.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--prefix", "x_", "--folders", "top"}))), list({"x_sub"}));
}

TEST(Cli, FiltersByNameHiddenEntriesAndDepth)
{
    CliFixture fixture;
    for (const char* name : {"top/a.jpg", "top/B.JPG", "top/draft.jpg", "top/notes.txt", "top/.hidden.jpg",
                             "top/sub/c.jpg", "top/sub/deeper/d.jpg"})
        fixture.makeFile(u(name));
    // Each case's options are added before the fixed rule, so the same tree serves every case.
    const struct {
        const char* what;
        QStringList options;
        QStringList newNames;
    } cases[] = {
        {"globs, case ignored", list({"--include", "*.jpg", "--exclude", "DRAFT*"}), list({"x_a.jpg", "x_B.JPG"})},
        {"globs, case considered", list({"--include", "*.jpg", "--exclude", "DRAFT*", "--match-case"}),
         list({"x_a.jpg", "x_draft.jpg"})},
        {"patterns", list({"--include-re", "^[ab]\\.", "--include-re", "^n"}), list({"x_a.jpg", "x_B.JPG", "x_notes.txt"})},
        {"an extension of any case", list({"--only-ext", "jpg"}), list({"x_a.jpg", "x_B.JPG", "x_draft.jpg"})},
        {"hidden entries", list({"--hidden", "--include", ".*"}), list({"x_.hidden.jpg"})},
        {"a depth implies descent", list({"--max-depth", "1", "--include", "?.jpg"}),
         list({"x_a.jpg", "x_B.JPG", "x_c.jpg"})},
        {"with descent, every depth", list({"-r", "--include", "?.jpg"}),
         list({"x_a.jpg", "x_B.JPG", "x_c.jpg", "x_d.jpg"})},
    };
    // The files are made once and never renamed, since each run is a preview.
    for (const auto& c : cases) {
        const CliRun run = fixture.run(c.options + list({"--json", "--prefix", "x_", "top"}));
        EXPECT_EQ(run.exitCode, 0) << c.what << run.err.toStdString();
        EXPECT_EQ(newNames(run), c.newNames) << c.what;
    }
}

TEST(Cli, CountersStartAgainInEachFolderOnRequest)
{
    CliFixture fixture;
    for (const char* file : {"top/a.txt", "top/b.txt", "top/sub/c.txt", "top/sub/d.txt", "top/sub/e.txt"})
        fixture.makeFile(u(file));
    // One counter runs in the prefix from 1 and one in the suffix from 5.
    const QStringList numbered = list({"--json", "-r", "--prefix", "{#}_", "--suffix", "-{#}", "--suffix-start", "5"});
    // Without --number-per-folder both counters run on through the whole batch, so the last file
    // gets 5 and 9.
    EXPECT_EQ(newNames(fixture.run(numbered + list({"top"}))),
              list({"1_a-5.txt", "2_b-6.txt", "3_c-7.txt", "4_d-8.txt", "5_e-9.txt"}));
    // --number-per-folder starts both counters again in sub: c gets 1 and 5.
    EXPECT_EQ(newNames(fixture.run(numbered + list({"--number-per-folder", "top"}))),
              list({"1_a-5.txt", "2_b-6.txt", "1_c-5.txt", "2_d-6.txt", "3_e-7.txt"}));
}

TEST(Cli, SortsBySizeAndTakesModificationDates)
{
    CliFixture fixture;
    fixture.makeFile(u("p/big.txt"), QByteArray(300, 'x'));
    fixture.makeFile(u("p/small.txt"), "x");
    // The access time is left alone (UTIME_OMIT) and only the modification time is set.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1136214245, 0}}; // 2006-01-02 15:04:05 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, fixture.path(u("p/small.txt")).toUtf8().constData(), times, 0), 0);
    // --prefix-date modified makes {YYYY-MM-DD} take each file's modification date; the sort by
    // size puts the 1-byte file before the 300-byte one.
    const CliRun run = fixture.run(list({"--json", "--sort", "size", "--prefix", "{#} {YYYY-MM-DD} ", "--prefix-date",
                                         "modified", "p"}));
    const QStringList names = newNames(run);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], u("1 2006-01-02 small.txt"));
    // big.txt keeps the time it was made, so only its number is checked.
    EXPECT_TRUE(names[1].startsWith(u("2 "))) << names[1].toStdString();
}

TEST(Cli, SizesPast32BitsSortAndPrintWhole)
{
    CliFixture fixture;
    fixture.makeFile(u("p/five.bin"));
    fixture.makeFile(u("p/three.bin"));
    // Sparse: the sizes cost no disk.
    ASSERT_EQ(truncate(fixture.path(u("p/five.bin")).toUtf8().constData(), 5LL << 30), 0);
    ASSERT_EQ(truncate(fixture.path(u("p/three.bin")).toUtf8().constData(), 3LL << 30), 0);
    // Without --apply this is a preview, so the sparse files are only listed.
    const CliRun run = fixture.run(list({"--json", "--sort", "size", "--prefix", "{#}_", "p"}));
    EXPECT_EQ(run.exitCode, 0);
    const QJsonArray rows = jsonRows(run);
    ASSERT_EQ(rows.size(), 2);
    // Three GiB sorts before five; a 32-bit size would wrap both and could flip that order.
    EXPECT_EQ(rows[0].toObject().value(u("original")).toString(), u("three.bin"));
    EXPECT_EQ(rows[1].toObject().value(u("new")).toString(), u("2_five.bin"));
    // 5LL << 30 is 5 GiB, which toInteger reads whole as a 64-bit number.
    EXPECT_EQ(rows[1].toObject().value(u("size")).toInteger(), 5LL << 30);
    EXPECT_EQ(fixture.names(u("p")), list({"five.bin", "three.bin"}));
}

// tmpfs keeps folder times up to the end of 64-bit nanoseconds, where no local time exists
// (the runner's zone is east of UTC); such a date is clamped as a file's is, so the names read
// as the last date kept, never as bytes of unrelated memory.
TEST(Cli, FolderTimesNoCalendarHoldsAreClamped)
{
    // A QTemporaryDir on tmpfs, from a template whose XXXXXX is replaced by a unique suffix.
    QTemporaryDir shm(u("/dev/shm/nominex-cli-XXXXXX"));
    if (!shm.isValid())
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    // Each case gives a folder modification time in seconds, the prefix to apply and the folder
    // name expected after it.
    const struct {
        const char* what;
        qint64 unixSeconds;
        const char* prefix;
        const char* expected;
    } cases[] = {
        {"two hours before milliseconds overflow", 9223372036850000, "{date %a %A %b %B} ", "Mon Monday Feb February far"},
        {"past a 64-bit millisecond count", 9300000000000000, "{date %Y-%m-%d} ", "2040-02-06 far"},
    };
    CliFixture fixture;
    for (const auto& c : cases) {
        // One parent folder per case, named by the case's seconds, so the cases never list each
        // other's folders.
        const QString parent = shm.filePath(QString::number(c.unixSeconds));
        ASSERT_TRUE(QDir().mkpath(parent + u("/far")));
        // tmpfs accepts these far-future times, which the program must then turn into a date.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(c.unixSeconds), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (parent + u("/far")).toUtf8().constData(), times, 0), 0);
        const QStringList rule = {u("--folders"), u("--prefix"), u(c.prefix), u("--prefix-date"), u("modified")};
        // The folder rows are previewed with --json to read the new name first.
        const CliRun preview = fixture.run(QStringList{u("--json")} + rule + QStringList{parent});
        EXPECT_EQ(preview.exitCode, 0) << c.what;
        EXPECT_EQ(newNames(preview), QStringList{u(c.expected)}) << c.what;
        // -q keeps the output short; the folder must then carry the clamped date on disk.
        const CliRun applied = fixture.run(QStringList{u("--apply"), u("-q")} + rule + QStringList{parent});
        EXPECT_EQ(applied.exitCode, 0) << c.what << applied.err.toStdString();
        // Only the folder's own name changes: the parent keeps one folder, named as the preview
        // showed.
        EXPECT_EQ(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u(c.expected)}) << c.what;
    }
}

// With --exif-date, what a file holds decides whether it is read as an image: a JPEG under any
// name gives its capture date, a text named .jpg keeps its own creation date.
TEST(Cli, ExifDatesComeFromImagesWhateverTheirNames)
{
    CliFixture fixture;
    fixture.makeFile(u("p/photo.dat"), tinyJpeg("2005:06:01 12:34:56"));
    fixture.makeFile(u("p/notes.jpg"), "not an image");
    // --prefix-date created names each file by its creation date unless something else supplies
    // it.
    const QStringList rule = list({"--json", "--prefix", "{YYYY-MM-DD} ", "--prefix-date", "created"});
    const CliRun withExif = fixture.run(rule + list({"--exif-date", "p"}));
    const CliRun without = fixture.run(rule + list({"p"}));
    EXPECT_EQ(withExif.exitCode, 0) << withExif.err.toStdString();
    const QStringList names = newNames(withExif);
    ASSERT_EQ(names.size(), 2);
    // The rows sort by name, so photo.dat is second; its capture date comes from its JPEG content
    // despite the .dat name.
    EXPECT_EQ(names[1], u("2005-06-01 photo.dat"));
    // The text named .jpg gets the same date with --exif-date as without it.
    EXPECT_EQ(names[0], newNames(without).value(0));
    // Both runs were previews, so nothing was renamed.
    EXPECT_EQ(fixture.names(u("p")), list({"notes.jpg", "photo.dat"}));
}

// {meta:TAG} names a file by its own metadata; a file without the tag keeps its name and is
// refused with the tag, and a tag no file can have is a usage error before anything changes.
TEST(Cli, MetadataPlaceholdersNameFilesByTheirTags)
{
    CliFixture fixture;
    // a.jpg has a model and an ISO, b.jpg a model with a "/", c.jpg only a capture date.
    fixture.makeFile(u("p/a.jpg"), tinyJpeg(TinyJpegTags{.model = "Canon EOS R5", .iso = 400}));
    fixture.makeFile(u("p/b.jpg"), tinyJpeg(TinyJpegTags{.model = "Pixel/7"}));
    fixture.makeFile(u("p/c.jpg"), tinyJpeg("2005:06:01 12:34:56"));
    const CliRun run = fixture.run(list({"--json", "--prefix", "{meta:Model} ", "p"}));
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // The "/" of a tag value becomes "-", so b.jpg gets "Pixel-7"; c.jpg, which has no Model,
    // keeps its name.
    EXPECT_EQ(newNames(run), list({"Canon EOS R5 a.jpg", "Pixel-7 b.jpg", "c.jpg"}));
    // A missing tag makes that row refused with reason_id metadata-missing while the others stay
    // ready, and the run exits 1.
    EXPECT_EQ(verdicts(run), list({"ready -", "ready -", "refused metadata-missing"}));
    // The reason names the tag in quotes.
    EXPECT_TRUE(jsonRows(run)[2].toObject().value(u("reason")).toString().contains(u("\"Model\"")));

    // Only a.jpg has an ISO, so only it is renamed; the other two are refused and the exit status
    // is 1.
    const CliRun applied = fixture.run(list({"--apply", "-q", "--suffix", " ISO {meta:ISO}", "p"}));
    EXPECT_EQ(applied.exitCode, 1);
    EXPECT_EQ(fixture.names(u("p")), list({"a ISO 400.jpg", "b.jpg", "c.jpg"}));

    // An unknown tag name and a malformed one are both usage errors, exit 2, raised before any row
    // is looked at.
    for (const char* tag : {"{meta:CameraColour}", "{meta:Bad Tag}"}) {
        const CliRun unknown = fixture.run(list({"--apply", "--prefix", tag, "p"}));
        EXPECT_EQ(unknown.exitCode, 2) << tag;
        EXPECT_TRUE(unknown.err.contains(u("metadata tag"))) << unknown.err.toStdString();
        // The names are still those left by the earlier apply.
        EXPECT_EQ(fixture.names(u("p")), list({"a ISO 400.jpg", "b.jpg", "c.jpg"}));
    }
}

// Without the JSON report, which shows them, the files' dates and sizes are still read for the
// rules that use them: a sort by size, a prefix of each file's own date.
TEST(Cli, RulesThatUseDatesAndSizesGetThem)
{
    CliFixture fixture;
    // a.txt is larger and older than b.txt, so a sort by size and a sort by date give opposite
    // orders.
    const struct {
        const char* name;
        const char* content;
        time_t modified;
    } files[] = {{"a.txt", "xxx", 981201600}, {"b.txt", "x", 1015243200}}; // 2001-02-03, 2002-03-04 at noon UTC
    for (const auto& f : files) {
        const QString path = u("p/") + u(f.name);
        fixture.makeFile(path, f.content);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {f.modified, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, fixture.path(path).toUtf8().constData(), times, 0), 0);
    }
    // A plain apply with no --json report still reads the sizes: 1-byte b.txt gets 1, 3-byte a.txt
    // gets 2.
    const CliRun sorted = fixture.run(list({"--apply", "-q", "--prefix", "{#}_", "--sort", "size", "p"}));
    EXPECT_EQ(sorted.exitCode, 0) << sorted.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"1_b.txt", "2_a.txt"}));
    // The modification dates survive the renames above, so each file's prefix is its own date.
    const CliRun dated =
        fixture.run(list({"--apply", "-q", "--prefix", "{YYYY-MM-DD} ", "--prefix-date", "modified", "p"}));
    EXPECT_EQ(dated.exitCode, 0) << dated.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"2001-02-03 2_a.txt", "2002-03-04 1_b.txt"}));
}

TEST(Cli, JsonRecordsCarryEveryKeyInItsForm)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.jpg"), "12345");
    fixture.makeFile(u("p/sub/b.jpg"));
    // --folders lists sub; --all keeps rows that do not change, so the folder shows up with status
    // "unchanged".
    const QJsonArray rows = jsonRows(fixture.run(list({"--json", "--folders", "--all", "p"})));
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject folder = rows[0].toObject();
    // QJsonObject keeps its keys in sorted order, so the full key list compares as one sorted
    // list.
    EXPECT_EQ(folder.keys(), list({"creation", "include", "location", "modification", "new", "original", "reason",
                                   "reason_id", "size", "status"}));
    EXPECT_EQ(folder.value(u("status")).toString(), u("unchanged"));
    EXPECT_TRUE(folder.value(u("reason_id")).isNull());
    EXPECT_TRUE(folder.value(u("reason")).isNull());
    // A folder row's size is the string "-" instead of a number.
    EXPECT_EQ(folder.value(u("size")).toString(), u("-"));
    EXPECT_TRUE(folder.value(u("location")).toString().endsWith(u("/p/")));
    // Dates read as "YYYY-MM-DD HH:MM:SS" followed by a signed four-digit offset.
    const QRegularExpression dateForm(u("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"));
    EXPECT_TRUE(dateForm.match(folder.value(u("modification")).toString()).hasMatch());

    // The first file row of a plain preview: its size is the number 5 from "12345".
    const QJsonObject file = jsonRows(fixture.run(list({"--json", "p"})))[0].toObject();
    EXPECT_EQ(file.value(u("size")).toInt(), 5);
    EXPECT_TRUE(file.value(u("include")).toBool());
}

TEST(Cli, HelpSaysWhichMatchesAFindReplacesAndHowAReplacementReads)
{
    CliFixture fixture;
    const CliRun run = fixture.run(list({"--help"}));
    EXPECT_EQ(run.exitCode, 0);
    // The help must show these lines: the two options that pick matches, the spellings of a group
    // reference, padding and arithmetic on a group, the case markers and the escapes.
    for (const char* line : {"--replace-limit N", "--replace-nth N", "$1 ${1} \\1 {1}", "{1:03}", "{1+10}",
                             "\\U \\L \\E \\u \\l", "\\{ \\$ \\\\"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line;
}

TEST(Cli, PreviewShowsOldAndNewNamesAndChangesNothing)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.jpg"));
    fixture.makeFile(u("p/b.jpg"));
    const CliRun run = fixture.run(list({"--ext-case", "upper", "p"}));
    EXPECT_EQ(run.exitCode, 0);
    // Each ready row is two spaces, the old name, " -> ", the new name; a summary line closes the
    // preview.
    EXPECT_EQ(run.out, u("  a.jpg -> a.JPG\n  b.jpg -> b.JPG\n2 rows, 2 changes, 0 refused\n"));
    EXPECT_EQ(fixture.names(u("p")), list({"a.jpg", "b.jpg"}));
}

TEST(Cli, AppliesAChainAndUndoesIt)
{
    CliFixture fixture;
    // Each file holds its own name, so its content shows where it ended up.
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        fixture.makeFile(u("p/") + u(name), QByteArray(name));
    // 1 -> 2, 2 -> 3, 3 -> 4: each target is taken until the chain moves on.
    const CliRun applied = fixture.run(list({"--apply", "--json", "--no-original", "--prefix", "{#}", "--prefix-start",
                                             "2", "p"}));
    // The batch only succeeds if the renames run from the end of the chain: 3 to 4 frees 3.txt for
    // 2, and so on.
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"2.txt", "3.txt", "4.txt"}));
    for (const auto& row : jsonRows(applied))
        EXPECT_EQ(row.toObject().value(u("status")).toString(), u("renamed"));
    QFile moved(fixture.path(u("p/4.txt")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    // 4.txt holds "3.txt", so it is the old 3.txt moved once, not a file copied along the chain.
    EXPECT_EQ(moved.readAll(), QByteArray("3.txt"));

    // --undo takes back the last batch, running the chain in the other direction.
    const CliRun undone = fixture.run(list({"--undo"}));
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"1.txt", "2.txt", "3.txt"}));
    QFile back(fixture.path(u("p/3.txt")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // 3.txt holds its own name again.
    EXPECT_EQ(back.readAll(), QByteArray("3.txt"));
}

// A "/" in a new name makes a folder only when asked; undo takes the folder away with the moves.
TEST(Cli, MakesFoldersOnRequestAndUndoRemovesThem)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.txt"), "a");
    fixture.makeFile(u("p/b.txt"), "b");
    // Without --make-folders a "/" in the new name is refused, and nothing moves.
    const CliRun refused = fixture.run(list({"--apply", "--prefix", "new/", "p"}));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(fixture.names(u("p")), list({"a.txt", "b.txt"}));

    // Two folder levels are made and every file moves into the deeper one.
    const CliRun applied = fixture.run(list({"--apply", "--make-folders", "--prefix", "new/deeper/", "p"}));
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"new"}));
    EXPECT_EQ(fixture.names(u("p/new/deeper")), list({"a.txt", "b.txt"}));

    const CliRun undone = fixture.run(list({"--undo"}));
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    // The undo removes both folders it made, after moving the files back.
    EXPECT_TRUE(undone.out.contains(u("Removed 2 folders"))) << undone.out.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"a.txt", "b.txt"}));

    const CliRun help = fixture.run(list({"--help"}));
    EXPECT_TRUE(help.out.contains(u("--make-folders"))) << "--help names the option";
}

TEST(Cli, RefusesToReplaceAnItemOutsideTheBatch)
{
    CliFixture fixture;
    // Each file holds its own content, so a.png can be checked for being kept.
    fixture.makeFile(u("p/a.jpg"), "photo");
    fixture.makeFile(u("p/a.png"), "keep me");
    fixture.makeFile(u("p/b.jpg"), "free");
    const QStringList rule = list({"--ext", "png", "--only-ext", "jpg", "p"});
    // a.jpg would take the name a.png, which belongs to a file outside the batch (--only-ext jpg),
    // so that row is refused; b.jpg is free.
    const CliRun preview = fixture.run(list({"--json"}) + rule);
    EXPECT_EQ(preview.exitCode, 1);
    EXPECT_EQ(verdicts(preview), list({"refused name-taken", "ready -"}));
    EXPECT_EQ(jsonRows(preview)[0].toObject().value(u("reason")).toString(),
              u("An item named \"a.png\" is already there and is not renamed away."));
    EXPECT_TRUE(jsonRows(preview)[1].toObject().value(u("reason")).isNull());

    // Applying renames b.jpg and refuses a.jpg; one refused row makes the exit status 1.
    const CliRun applied = fixture.run(list({"--apply", "--json"}) + rule);
    EXPECT_EQ(applied.exitCode, 1);
    EXPECT_EQ(verdicts(applied), list({"refused name-taken", "renamed -"}));
    // b.jpg is now b.png and out of the batch, so this run refuses a.jpg again and prints the
    // reason on the plain preview line.
    const CliRun run = fixture.run(list({"--apply", "--ext", "png", "--only-ext", "jpg", "p"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(u("(refused: An item named \"a.png\" is already there"))) << run.out.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"a.jpg", "a.png", "b.png"}));
    QFile kept(fixture.path(u("p/a.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file outside the batch still holds "keep me".
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST(Cli, UndoWithoutAJournalIsAClearError)
{
    CliFixture fixture;
    // A fresh fixture has no journal, so there is nothing to undo.
    const CliRun run = fixture.run(list({"--undo"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
}

TEST(Cli, RenamesNamesThatAreNotUtf8)
{
    CliFixture fixture;
    fixture.makeFile(u("p/keep"));
    const QByteArray folder = fixture.path(u("p")).toUtf8();
    // A name with a byte that is not UTF-8 and a newline, made through raw bytes, since no QString
    // path could write it.
    const int fd = open(QByteArray(folder + "/caf\xe9\nline.txt").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    const CliRun run = fixture.run(list({"--apply", "--prefix", "new_", "p"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat st;
    // The renamed file exists under the raw bytes with the prefix added.
    EXPECT_EQ(stat(QByteArray(folder + "/new_caf\xe9\nline.txt").constData(), &st), 0);
    // The output shows the odd byte and the newline escaped.
    EXPECT_TRUE(run.out.contains(u("caf\\xe9\\nline.txt"))) << run.out.toStdString();
}

// The current folder the program runs in, for the cases that depend on it.
enum class CurrentFolder { Fixture, Deleted, TooDeep };

// A chain of folders whose path is longer than the system's longest path: the system cannot
// name it, and removing it takes a walk down, as QTemporaryDir cannot reach it.
class TooDeepFolder {
public:
    // 22 folders of 200 bytes each make a path over 4400 bytes, past Linux's 4096-byte PATH_MAX.
    static constexpr int depth = 22;

    // Each folder is made and opened relative to the one before through a descriptor, so no single
    // path ever exceeds the limit; the walk stops once an open fails.
    explicit TooDeepFolder(const QString& top) : top_(top.toUtf8())
    {
        int folder = open(top_.constData(), O_RDONLY | O_DIRECTORY);
        for (int level = 0; level < depth && folder >= 0; ++level) {
            mkdirat(folder, segment_.constData(), 0755);
            const int inner = openat(folder, segment_.constData(), O_RDONLY | O_DIRECTORY);
            close(folder);
            folder = inner;
        }
        if (folder >= 0)
            close(openat(folder, "a.jpg", O_CREAT | O_WRONLY, 0644));
        close(folder);
    }

    // Removes the chain from the deepest folder up, since a folder can only be removed once empty.
    // For each level it opens the top and walks level - 1 steps down, then removes the segment at
    // that level: at level 22 it first removes a.jpg inside the deepest folder, and at level 1 it
    // removes the first segment under the top.
    ~TooDeepFolder()
    {
        for (int level = depth; level > 0; --level) {
            int folder = open(top_.constData(), O_RDONLY | O_DIRECTORY);
            for (int step = 1; step < level && folder >= 0; ++step) {
                const int inner = openat(folder, segment_.constData(), O_RDONLY | O_DIRECTORY);
                close(folder);
                folder = inner;
            }
            if (level == depth) {
                const int deepest = openat(folder, segment_.constData(), O_RDONLY | O_DIRECTORY);
                unlinkat(deepest, "a.jpg", 0);
                close(deepest);
            }
            unlinkat(folder, segment_.constData(), AT_REMOVEDIR);
            close(folder);
        }
    }

    // Goes down to the deepest folder one step at a time, as no single path reaches it. Runs in
    // the child between fork and exec: system calls only.
    void enter() const
    {
        // _exit leaves the child without running exit handlers or flushing stdio buffers copied
        // from the test process; status 120 reports that the child could not reach the folder.
        if (chdir(top_.constData()) != 0)
            _exit(120);
        // Each chdir is relative to the folder before, so the current folder ends deeper than any
        // path can name.
        for (int level = 0; level < depth; ++level)
            if (chdir(segment_.constData()) != 0)
                _exit(120);
    }

private:
    // The folder holding the chain, as bytes for the system calls.
    QByteArray top_;
    // The name of each folder in the chain: 200 "x" bytes.
    QByteArray segment_ = QByteArray(200, 'x');
};

// Runs the program from the current folder asked for; the two special cases set it inside the
// child before exec.
CliRun runFrom(CliFixture& fixture, CurrentFolder where, const QStringList& arguments)
{
    switch (where) {
    case CurrentFolder::Fixture: return fixture.run(arguments);
    case CurrentFolder::Deleted: {
        QDir().mkpath(fixture.path(u("gone")));
        const QByteArray gone = fixture.path(u("gone")).toUtf8();
        // gone is captured by value, so its bytes are still there when the child runs the lambda;
        // the child enters the folder and then removes it, so the program starts in a folder that
        // no longer exists.
        return fixture.run(arguments, [gone] {
            if (chdir(gone.constData()) != 0 || rmdir(gone.constData()) != 0)
                _exit(120);
        });
    }
    case CurrentFolder::TooDeep: {
        QDir().mkpath(fixture.path(u("deep")));
        const TooDeepFolder deep(fixture.path(u("deep")));
        // The lambda holds deep by reference; fixture.run returns with the exit status, so deep is
        // still alive whenever the child uses it and is removed after.
        return fixture.run(arguments, [&deep] { deep.enter(); });
    }
    }
    // Reached only for a value outside the three enumerators; an empty CliRun is returned.
    return {};
}

// Arguments the program must refuse as a whole: exit status 2, one line naming the fault,
// nothing listed, nothing moved. None of them may ever reach a listing of "/", so none is
// given --apply where the current folder is at stake.
struct RefusalCase {
    const char* what;
    // The whole command line, options and PATHs.
    QStringList arguments;
    // Text the single error line must contain.
    const char* message;
    // Most cases run from the fixture's folder.
    CurrentFolder where = CurrentFolder::Fixture;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.what;
}

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, AreUsageErrorsThatChangeNothing)
{
    const RefusalCase& c = GetParam();
    CliFixture fixture;
    // A file that must still carry its name after each refused run.
    fixture.makeFile(u("p/a.jpg"));
    const CliRun run = runFrom(fixture, c.where, c.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
    // Exactly one "\n" in the error output: a usage error is one line.
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u(c.message))) << run.err.toStdString();
    // Nothing may be listed, so standard output is empty.
    EXPECT_EQ(run.out, QString()) << "nothing is listed";
    EXPECT_EQ(fixture.names(u("p")), list({"a.jpg"}));
}

// --prefix-zeros takes 0 to 255, so 256 and the largest int are both refused. A --date offset must
// lie within 14 hours either way with minutes up to 59, so +1500, -1401 and +0060 all fail. A PATH
// through a file gives the system's "Not a directory". A current folder that was removed, or one
// too deep to name, is refused before any listing, whether the PATH is "." or an item in it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Refusals,
    testing::Values(
        RefusalCase{"unknown option", list({"--frobnicate", "--apply", "p"}), "unknown option --frobnicate"},
        RefusalCase{"counter start not a number", list({"--prefix-start", "x", "--apply", "p"}), "whole number"},
        RefusalCase{"date in words", list({"--date", "yesterday", "--apply", "p"}), "--date needs"},
        RefusalCase{"case name in capitals", list({"--case", "Upper", "--apply", "p"}), "--case takes"},
        RefusalCase{"unknown sort key", list({"--sort", "colour", "--apply", "p"}), "--sort takes"},
        RefusalCase{"missing PATH", list({"--prefix", "x", "--apply", "missing"}), "missing: no such file or folder"},
        RefusalCase{"no PATH", list({"--prefix", "x", "--apply"}), "no PATH given"},
        RefusalCase{"value missing at the end", list({"p", "--prefix"}), "--prefix needs a value"},
        RefusalCase{"value given to a flag", list({"--apply=yes", "p"}), "--apply takes no value"},
        RefusalCase{"value given to a way of counting", list({"--skip-taken=yes", "--apply", "p"}),
                    "--skip-taken takes no value"},
        RefusalCase{"zeros past the longest name", list({"--prefix", "{#}", "--prefix-zeros=2147483647", "--apply", "p"}),
                    "--prefix-zeros takes 0 to 255 digits"},
        RefusalCase{"zeros after a space past the longest name", list({"--suffix", "{#}", "--suffix-zeros", "256", "p"}),
                    "--suffix-zeros takes 0 to 255 digits"},
        RefusalCase{"negative zeros", list({"--prefix", "{#}", "--prefix-zeros=-1", "p"}), "--prefix-zeros takes 0 to 255"},
        RefusalCase{"apply and undo", list({"--apply", "--undo"}), "--apply and --undo do not go together"},
        RefusalCase{"undo and apply with a PATH", list({"--undo", "--apply", "--prefix", "x", "p"}),
                    "--apply and --undo do not go together"},
        RefusalCase{"undo with a PATH", list({"--prefix", "x", "p", "--undo"}), "--undo takes back a whole batch"},
        RefusalCase{"replacement without a search", list({"--replace", "x", "--apply", "p"}), "--replace needs --find"},
        RefusalCase{"offset past 14 hours", list({"--date", "2024-05-05 10:00:00 +1500", "--prefix", "{YYYY-MM-DD}", "--apply", "p"}),
                    "--date needs"},
        RefusalCase{"offset west past 14 hours", list({"--date=2024-05-05 10:00:00 -1401", "--prefix", "{YYYY-MM-DD}", "p"}),
                    "--date needs"},
        RefusalCase{"offset minutes past 59", list({"--date", "2024-05-05 10:00:00 +0060", "--prefix", "{YYYY-MM-DD}", "p"}),
                    "--date needs"},
        RefusalCase{"day without its zeros", list({"--date", "2024-7-14", "--prefix", "{YYYY-MM-DD}", "p"}), "--date needs"},
        RefusalCase{"a file on the way", list({"--prefix", "x", "--apply", "p/a.jpg/b"}), "p/a.jpg/b: Not a directory"},
        RefusalCase{"current folder deleted", list({"--prefix", "X_", "."}), "current folder cannot be read",
                    CurrentFolder::Deleted},
        RefusalCase{"item of a deleted current folder", list({"--prefix", "X_", "a.jpg"}), "current folder cannot be read",
                    CurrentFolder::Deleted},
        RefusalCase{"current folder deeper than the longest path", list({"--prefix", "X_", "."}), "File name too long",
                    CurrentFolder::TooDeep},
        RefusalCase{"item of a current folder deeper than the longest path", list({"--prefix", "X_", "a.jpg"}),
                    "File name too long", CurrentFolder::TooDeep},
        RefusalCase{"an include pattern that does not compile", list({"--include-re", "(x", "--prefix", "x", "--apply", "p"}),
                    "the include pattern \"(x\" does not compile"},
        RefusalCase{"an exclude pattern that does not compile", list({"--exclude-re", "*x", "--prefix", "x", "p"}),
                    "the exclude pattern \"*x\" does not compile"},
        RefusalCase{"a negative depth", list({"--max-depth", "-1", "--prefix", "x", "p"}), "--max-depth needs a whole number"},
        RefusalCase{"a depth in words", list({"--max-depth=two", "--prefix", "x", "p"}), "--max-depth needs a whole number"},
        RefusalCase{"a preset name that climbs", list({"--preset", "../rules", "--apply", "p"}), "starts with \".\""},
        RefusalCase{"a preset name with a slash", list({"--save-preset", "a/b", "--prefix", "x"}), "holds \"/\""},
        RefusalCase{"a preset there is not", list({"--preset", "none", "--apply", "p"}), "there is no preset \"none\""},
        RefusalCase{"a preset and undo", list({"--preset", "trip", "--undo"}), "--preset and --undo do not go together"},
        RefusalCase{"history and apply", list({"--history", "--apply", "p"}), "--history and --apply do not go together"}));

// A folder `real` with a file and a folder `target`, and beside it `links` holding L, a link
// to real/target: the kernel's `L/..` is `real`, not `links`.
class LinkedFolders : public testing::Test {
protected:
    // Builds the tree before each test of this fixture.
    void SetUp() override
    {
        fixture.makeFile(u("real/sibling.txt"));
        fixture.makeFile(u("real/target/inner.txt"));
        fixture.makeFile(u("links/own.txt"));
        // A relative link resolved from the links folder, so L points at real/target.
        ASSERT_EQ(symlink("../real/target", fixture.path(u("links/L")).toUtf8().constData()), 0);
    }

    // The (location, name) of every row of a preview of `path`.
    QList<QPair<QString, QString>> rows(const QString& path)
    {
        // --all keeps unchanged rows too, so every listed item appears.
        const CliRun run = fixture.run(QStringList{u("--json"), u("--all"), path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QList<QPair<QString, QString>> found;
        for (const auto& row : jsonRows(run))
            found.append({row.toObject().value(u("location")).toString(), row.toObject().value(u("original")).toString()});
        return found;
    }

    QString location(const char* folder) const
    {
        // The canonical path ends in "/", the form the report's location takes, and resolves any
        // links in the fixture's own path.
        return QFileInfo(fixture.path(u(folder))).canonicalFilePath() + u'/';
    }

    CliFixture fixture;
};

TEST_F(LinkedFolders, DotDotAfterALinkIsTheParentOfItsTarget)
{
    // links/L/.. is what the kernel makes of it: the parent of real/target, which is real, so
    // sibling.txt is listed and links is not.
    EXPECT_EQ(rows(u("links/L/..")), (QList<QPair<QString, QString>>{{location("real"), u("sibling.txt")}}));
    EXPECT_EQ(rows(u("links/L/../sibling.txt")), (QList<QPair<QString, QString>>{{location("real"), u("sibling.txt")}}));
}

TEST_F(LinkedFolders, ALinkNamedLastIsTheItemAndWithASlashItsFolder)
{
    // With no trailing slash, L is the item itself, a row in links.
    EXPECT_EQ(rows(u("links/L")), (QList<QPair<QString, QString>>{{location("links"), u("L")}}));
    // With a trailing slash, the link's folder is listed and its contents are the rows.
    EXPECT_EQ(rows(u("links/L/")), (QList<QPair<QString, QString>>{{location("real/target"), u("inner.txt")}}));
    // A "./" earlier in the path does not change that L itself is the item.
    EXPECT_EQ(rows(u("links/./L")), (QList<QPair<QString, QString>>{{location("links"), u("L")}}));

    // Renaming the link itself renames it in links and leaves the target folder's contents alone.
    const CliRun applied = fixture.run(list({"--apply", "--prefix", "x_", "links/L"}));
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(fixture.names(u("links")), list({"own.txt", "x_L"}));
    EXPECT_EQ(fixture.names(u("real/target")), list({"inner.txt"}));
}

// The move onto the hard link fails; nothing is left moved, so there is nothing to undo, and
// undo leaves the link alone.
TEST(Cli, UndoNeverMovesAnItemTheBatchDidNotMove)
{
    CliFixture fixture;
    fixture.makeFile(u("d/a"));
    // A and a are hard links to one file, so moving a onto A fails because A exists.
    ASSERT_EQ(link(fixture.path(u("d/a")).toUtf8().constData(), fixture.path(u("d/A")).toUtf8().constData()), 0);
    const CliRun applied = fixture.run(list({"--case", "upper", "--apply", "d/a"}));
    EXPECT_EQ(applied.exitCode, 1);
    EXPECT_TRUE(applied.out.contains(u("(failed: The system could not move the item: File exists.)")))
        << applied.out.toStdString();
    // With nothing moved, the output offers no undo.
    EXPECT_FALSE(applied.out.contains(u("Undo with"))) << applied.out.toStdString();

    const CliRun undone = fixture.run(list({"--undo"}));
    EXPECT_EQ(undone.exitCode, 1);
    // No batch was recorded, so --undo finds nothing.
    EXPECT_TRUE(undone.err.contains(u("There is no batch to undo"))) << undone.err.toStdString();
    // Both names of the hard link are still there.
    EXPECT_EQ(fixture.names(u("d")), list({"A", "a"}));
}

// The later batch cannot go back, as a new file took its old name: undo says what stays where,
// and the next undo takes back the batch before it.
TEST(Cli, AnUndoThatCannotFinishLetsTheNextGoOnToTheBatchBefore)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a"));
    fixture.makeFile(u("p/b"));
    // Two batches, each recorded for undo in turn: a becomes 1_a, then b becomes 2_b.
    ASSERT_EQ(fixture.run(list({"--prefix", "1_", "--apply", "p/a"})).exitCode, 0);
    ASSERT_EQ(fixture.run(list({"--prefix", "2_", "--apply", "p/b"})).exitCode, 0);
    // A new b takes the old name of 2_b, so the last batch cannot be taken back.
    fixture.makeFile(u("p/b"), "new");

    const CliRun blocked = fixture.run(list({"--undo"}));
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(blocked.out.startsWith(u("Undoing batch "))) << "said before anything moves";
    // The item that stays is named by its old path, then its current path in brackets, with the
    // reason.
    EXPECT_TRUE(blocked.out.contains(u("  stays  %1 (%2): An item named \"b\"").arg(fixture.path(u("p/b")),
                                                                                   fixture.path(u("p/2_b")))))
        << blocked.out.toStdString();
    // Nothing could be restored from that batch.
    EXPECT_TRUE(blocked.out.contains(u("\nRestored 0 items"))) << blocked.out.toStdString();
    EXPECT_TRUE(blocked.err.contains(u("could not restore %1 (stays at %2): An item named \"b\" is already there")
                                         .arg(fixture.path(u("p/b")), fixture.path(u("p/2_b")))))
        << blocked.err.toStdString();
    // The error mentions ".partial".
    EXPECT_TRUE(blocked.err.contains(u(".partial"))) << blocked.err.toStdString();

    // The next undo goes on to the batch before and takes 1_a back to a.
    const CliRun older = fixture.run(list({"--undo"}));
    EXPECT_EQ(older.exitCode, 0) << older.err.toStdString();
    EXPECT_TRUE(older.out.contains(u("\nRestored 1 items"))) << older.out.toStdString();
    // 2_b stays beside the new b.
    EXPECT_EQ(fixture.names(u("p")), list({"2_b", "a", "b"}));
}

// With XDG_STATE_HOME inside the tree, the state folder and the journals stay; the rest is renamed.
TEST(Cli, ABatchLeavesTheFolderOfItsJournalsWhereItIs)
{
    CliFixture fixture;
    fixture.makeFile(u("t/file"));
    fixture.makeFile(u("t/state/keep"));
    // The state folder is inside the tree a later batch renames.
    fixture.setStateHome(fixture.path(u("t/state")));
    // This batch is recorded into t/state.
    ASSERT_EQ(fixture.run(list({"--prefix", "z_", "--apply", "t/file"})).exitCode, 0);

    // Every folder in t is in the batch; the state folder is held back, since the journals are
    // needed by undo, and the exit status is 1.
    const CliRun run = fixture.run(list({"-r", "--folders", "--prefix", "y_", "--apply", "t"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(u("journals undo needs"))) << run.out.toStdString();
    // With --folders only folders are listed, so z_file keeps its name.
    EXPECT_EQ(fixture.names(u("t")), list({"state", "z_file"}));
    EXPECT_EQ(fixture.names(u("t/state")), list({"keep", "nominex"}));
    // The journal is still where undo looks, so the first batch comes back.
    EXPECT_EQ(fixture.run(list({"--undo"})).exitCode, 0);
    EXPECT_EQ(fixture.names(u("t")), list({"file", "state"}));
}

// A journal that cannot be written (here: a file size limit of 0, as a full disk would) is one
// line with the system's reason, and nothing moves.
TEST(Cli, AJournalThatCannotBeWrittenIsSaidOnceAndMovesNothing)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a"));
    fixture.makeFile(u("p/b"));
    // The soft file size limit drops to 0 and the hard one stays as it was, so the old limit can
    // be set again below. With SIGXFSZ ignored, a write past the limit fails with "File too large"
    // instead of killing the child.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, SIG_IGN); // inherited, as the limit is
    const rlimit none{0, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
    const CliRun run = fixture.run(list({"--prefix", "z_", "--apply", "p"}));
    // The same batch in --json form, to read each row's status.
    const CliRun json = fixture.run(list({"--prefix", "z_", "--apply", "--json", "p"}));
    // The limit is set back before anything else writes.
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_EQ(run.exitCode, 1);
    // The error is one line with the system's reason.
    EXPECT_EQ(run.err, u("nominex-cli: The journal could not be written, so nothing was renamed: File too large\n"));
    // The reason appears once for each of the two rows.
    EXPECT_EQ(run.out.count(u("Not renamed: the journal could not be written.")), 2) << run.out.toStdString();
    // Each row has status failed with reason_id journal-not-written.
    EXPECT_EQ(verdicts(json), list({"failed journal-not-written", "failed journal-not-written"}));
    EXPECT_FALSE(run.out.contains(u("Undo with")));
    EXPECT_EQ(fixture.names(u("p")), list({"a", "b"}));
}

// On a FUSE file system without RENAME_NOREPLACE or hard links every row is renamed, the report
// says how, and undo takes the batch back.
TEST(Cli, RenamesAndUndoesOnAFileSystemWithoutNoReplace)
{
    // FatMount mounts a FAT file system through FUSE and unmounts it when it goes away.
    const FatMount fat;
    if (!fat.mounted())
        GTEST_SKIP() << "needs root, /dev/fuse, mkfs.fat (dosfstools) and fusefat";
    CliFixture fixture;
    for (const char* name : {"a", "b"}) {
        // Two empty files; each QFile closes at the end of its loop turn.
        QFile file(fat.path(u(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // fat.path of an empty name is the mount's root folder.
    const CliRun applied = fixture.run(list({"--prefix", "z", "--apply"}) + QStringList{fat.path(QString())});
    EXPECT_EQ(applied.exitCode, 0) << applied.out.toStdString() << applied.err.toStdString();
    // The error says how many moves fell back to a plain rename.
    EXPECT_TRUE(applied.err.contains(u("so 2 moves were made by a plain rename"))) << applied.err.toStdString();
    // Undo is still offered.
    EXPECT_TRUE(applied.out.contains(u("Undo with"))) << applied.out.toStdString();
    EXPECT_EQ(QDir(fat.path(QString())).entryList(QDir::Files, QDir::Name), list({"za", "zb"}));

    const CliRun undone = fixture.run(list({"--undo"}));
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(QDir(fat.path(QString())).entryList(QDir::Files, QDir::Name), list({"a", "b"}));
}

} // namespace

// ---- The steps on the old name ----

namespace {

// Finds run in the order given: "abc" becomes "acc", then "add". A --replace given before any
// --find goes with the first find, so b becomes x and c becomes y. Insert, remove and overwrite
// run in turn: "holiday" becomes "2024 holiday", removing 3 at -3 drops "day", and writing "1999"
// at 0 gives "1999 holi". A position counted from the end is taken on each name: -1 falls before
// the last character of both "ab" and "abcd".
INSTANTIATE_TEST_SUITE_P(
    Steps, Naming,
    testing::Values(
        NamingCase{"find pairs in the order given", list({"abc.txt"}),
                   list({"--find", "b", "--replace", "c", "--find", "c", "--replace", "d"}), list({"add.txt"})},
        NamingCase{"a replacement given before the first find", list({"abc.txt"}),
                   list({"--replace", "x", "--find", "b", "--find", "c", "--replace", "y"}), list({"axy.txt"})},
        NamingCase{"a find without a replacement removes", list({"a-b-c.txt"}), list({"--find", "-", "--find", "c"}),
                   list({"ab.txt"})},
        NamingCase{"a literal find considers case", list({"aAa.txt"}), list({"--find", "a", "--replace", "o"}),
                   list({"oAo.txt"})},
        NamingCase{"a literal find ignoring case", list({"aAa.txt"}),
                   list({"--find", "a", "--replace", "o", "--ignore-case"}), list({"ooo.txt"})},
        NamingCase{"patterns in the order given", list({"img12.jpg"}),
                   list({"--regex", "--find", "(\\d+)", "--replace", "<$1>", "--find", "IMG", "--replace", "pic"}),
                   list({"pic<12>.jpg"})},
        NamingCase{"insert, remove, overwrite", list({"holiday.jpg"}),
                   list({"--insert", "0:2024 ", "--remove", "-3:3", "--overwrite", "0:1999"}), list({"1999 holi.jpg"})},
        NamingCase{"an insert text with colons", list({"a.txt"}), list({"--insert=1:x:y"}), list({"ax:y.txt"})},
        NamingCase{"steps mixed with finds keep their order", list({"abc.txt"}),
                   list({"--insert", "0:b", "--find", "b", "--replace", "x", "--remove", "-1:1"}), list({"xax.txt"})},
        NamingCase{"the steps come before trimming and case", list({"abc.txt"}),
                   list({"--insert", "0:__", "--trim-start", "2", "--case", "upper", "--find", "c", "--replace", "z"}),
                   list({"ABZ.txt"})},
        NamingCase{"a position counted from the end on each name", list({"ab.txt", "abcd.txt"}),
                   list({"--insert", "-1:-"}), list({"a-b.txt", "abc-d.txt"})}));

// Positions are checked against the name each step actually sees: after "--insert 0:xy" the name
// is "xya", of length 3, so position 9 is past it. A second --replace, or one that does not follow
// a --find directly, is refused. --ignore-case needs a literal --find and does not go with
// --regex.
INSTANTIATE_TEST_SUITE_P(
    Steps, Refusals,
    testing::Values(
        RefusalCase{"insert without a position", list({"--insert", "x", "--apply", "p"}), "--insert needs POS:TEXT"},
        RefusalCase{"remove without a count", list({"--remove", "3", "--apply", "p"}), "--remove needs POS:COUNT"},
        RefusalCase{"remove a negative count", list({"--remove", "0:-1", "--apply", "p"}), "a COUNT of 0 or more"},
        RefusalCase{"overwrite at no number", list({"--overwrite", "x:y", "--apply", "p"}), "--overwrite needs POS:TEXT"},
        RefusalCase{"a position past a name", list({"--insert", "0:xy", "--insert", "9:x", "--apply", "p"}),
                    "the step --insert '9:x' cannot apply: its position lies past the name 'xya' (length 3); nothing was renamed"},
        RefusalCase{"a pattern step that does not compile", list({"--regex", "--find", "a", "--find", "b(", "--apply", "p"}),
                    "the step --find 'b(' --replace '': the search pattern \"b(\" does not compile"},
        RefusalCase{"a second replacement", list({"--find", "a", "--replace", "b", "--replace", "c", "p"}),
                    "--replace needs --find right before it"},
        RefusalCase{"a replacement before a later find", list({"--find", "a", "--insert", "0:x", "--replace", "b", "--find", "c", "p"}),
                    "--replace needs --find right before it"},
        RefusalCase{"ignore case without a find", list({"--ignore-case", "--prefix", "x", "p"}), "--ignore-case needs --find"},
        RefusalCase{"ignore case on a pattern", list({"--ignore-case", "--regex", "--find", "a", "p"}),
                    "--ignore-case and --regex do not go together"}));

} // namespace

namespace {

// A placeholder that would go into the names as typed is a usage error before anything is
// listed or named, with a one-line reason naming the option.
TEST(Cli, PlaceholdersThatCannotBeFilledInAreUsageErrors)
{
    // The one file that must keep its name after each refused run.
    CliFixture fixture;
    fixture.makeFile(u("p/a.jpg"));
    // Each case gives an option, its text, and the reason its error must contain.
    const struct {
        const char* what;
        const char* option;
        const char* text;
        const char* reason;
    } cases[] = {
        {"a layout token that does not exist", "--prefix", "{YYYY-MM} ", "unknown placeholder “{YYYY-MM}”"},
        {"a counter left open", "--suffix", " {#", "“{#” is not closed"},
        {"a date conversion that does not exist", "--prefix", "{date %Q}", "“%Q” in “{date %Q}”"},
    };
    for (const auto& c : cases) {
        const CliRun run = fixture.run(list({"--apply", c.option, c.text, "p"}));
        EXPECT_EQ(run.exitCode, 2) << c.what;
        // The error starts with the program's name and then the option that holds the bad
        // placeholder.
        EXPECT_TRUE(run.err.startsWith(u("nominex-cli: ") + QLatin1StringView(c.option) + u(": "))) << c.what;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << c.what << run.err.toStdString();
        // One line of error, as for other usage errors.
        EXPECT_EQ(run.err.count(u'\n'), 1) << c.what;
        EXPECT_EQ(fixture.names(u("p")), list({"a.jpg"})) << c.what;
    }
}

} // namespace

// ---- Companion files, sorts that read the items, files and folders together ----

namespace {

// --sort-per-folder needs a --sort, and --files-and-folders does not go with --folders. Paired
// companions cannot all take one new extension. A metadata sort refuses an unknown tag name, a
// name of the wrong shape and an empty one; the last is rejected as a sort key.
INSTANTIATE_TEST_SUITE_P(
    CompanionsAndSorts, Refusals,
    testing::Values(
        RefusalCase{"a sort within folders without a sort", list({"--sort-per-folder", "--prefix", "x", "p"}),
                    "--sort-per-folder needs --sort"},
        RefusalCase{"files and folders beside folders alone", list({"--files-and-folders", "--folders", "p"}),
                    "--files-and-folders and --folders do not go together"},
        RefusalCase{"companions given one new extension", list({"--pair-sidecars", "--ext", "jpg", "--apply", "p"}),
                    "pairing them and a new extension do not go together"},
        RefusalCase{"a sort by a tag no file has", list({"--sort", "meta:CameraColour", "--prefix", "x", "p"}),
                    "unknown metadata tag \"CameraColour\""},
        RefusalCase{"a sort by a tag of another shape", list({"--sort", "meta:Bad Tag", "--prefix", "x", "p"}),
                    "is not a metadata tag name"},
        RefusalCase{"a sort by a tag without its name", list({"--sort", "meta:", "--prefix", "x", "p"}),
                    "--sort takes"}));

// Sets the last access of the item at `path` to `seconds` since 1970, its modification left alone.
void setAccessTime(const QString& path, time_t seconds)
{
    // times[0] is the access time; times[1] is UTIME_OMIT so the modification time is kept.
    const struct timespec times[2] = {{seconds, 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0);
}

struct timespec changeTimeOf(const QString& path)
{
    // EXPECT_EQ instead of ASSERT_EQ, since a fatal assertion needs a function returning void.
    struct stat status {};
    EXPECT_EQ(stat(path.toUtf8().constData(), &status), 0);
    return status.st_ctim;
}

bool later(const struct timespec& a, const struct timespec& b)
{
    // Seconds decide first, then nanoseconds; equal times are not later.
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Changes the status of each item in turn, each one's change time past the one before's: the
// clock of change times may be coarser than the time between two changes, so a change is made
// again until its time has moved on.
void changeInOrder(const QStringList& paths)
{
    // Starts at zero, so the first item needs only one chmod.
    struct timespec previous {};
    // chmod to the same mode still updates the change time, and is repeated until that time passes
    // the item before's.
    for (const QString& path : paths) {
        do
            ASSERT_EQ(chmod(path.toUtf8().constData(), 0644), 0);
        while (!later(changeTimeOf(path), previous));
        previous = changeTimeOf(path);
    }
}

TEST(Cli, CompanionFilesAreNamedAndRenamedAsOne)
{
    CliFixture fixture;
    for (const char* name : {"p/IMG_1.CR2", "p/IMG_1.JPG", "p/IMG_1.xmp", "p/IMG_2.JPG", "p/IMG_2.xmp"})
        fixture.makeFile(u(name));
    // --pair-sidecars groups files of one base name into one row of numbering: all three IMG_1
    // files get 1.
    const CliRun preview = fixture.run(list({"--json", "--pair-sidecars", "--prefix", "{#} ", "p"}));
    EXPECT_EQ(newNames(preview), list({"1 IMG_1.CR2", "1 IMG_1.JPG", "1 IMG_1.xmp", "2 IMG_2.JPG", "2 IMG_2.xmp"}));

    // A name one companion cannot take keeps its whole group, and says which file held it.
    fixture.makeFile(u("p/2 IMG_2.xmp"));
    // --include IMG* keeps the blocking "2 IMG_2.xmp" out of the batch; it then takes the name
    // IMG_2.xmp needs.
    const CliRun applied = fixture.run(list({"--json", "--apply", "--pair-sidecars", "--include", "IMG*", "--prefix",
                                             "{#} ", "p"}));
    EXPECT_EQ(applied.exitCode, 1) << applied.err.toStdString();
    // IMG_2.xmp is refused for the taken name and IMG_2.JPG is refused with its group, while the
    // IMG_1 group is renamed.
    EXPECT_EQ(verdicts(applied), list({"renamed -", "renamed -", "renamed -", "refused companion-refused",
                                       "refused name-taken"}));
    // The companion's reason names the file that held its group back.
    EXPECT_TRUE(jsonRows(applied)[3].toObject().value(u("reason")).toString().contains(u("\"IMG_2.xmp\"")));
    EXPECT_EQ(fixture.names(u("p")),
              list({"1 IMG_1.CR2", "1 IMG_1.JPG", "1 IMG_1.xmp", "2 IMG_2.xmp", "IMG_2.JPG", "IMG_2.xmp"}));
}

TEST(Cli, SortsByTheTimesItemsWereReadAndChanged)
{
    CliFixture fixture;
    for (const char* name : {"p/a", "p/b", "p/c"})
        fixture.makeFile(u(name));
    // a was accessed last and c first, so the ascending sort by access gives c, b, a.
    setAccessTime(fixture.path(u("p/a")), 1700000300);
    setAccessTime(fixture.path(u("p/b")), 1700000200);
    setAccessTime(fixture.path(u("p/c")), 1700000100);
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--sort", "accessed", "--prefix", "{#}-", "p"}))),
              list({"1-c", "2-b", "3-a"}));
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--sort", "accessed", "--reverse", "--prefix", "{#}-", "p"}))),
              list({"1-a", "2-b", "3-c"}));

    // Setting the access times also changed the change times, so the change order is set
    // afterwards: b, then c, then a.
    changeInOrder({fixture.path(u("p/b")), fixture.path(u("p/c")), fixture.path(u("p/a"))});
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--sort", "changed", "--prefix", "{#}-", "p"}))),
              list({"1-b", "2-c", "3-a"}));
}

TEST(Cli, SortsByAMetadataTagRowsWithoutItFirst)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.jpg"), tinyJpeg(TinyJpegTags{.model = "A", .iso = 1600}));
    fixture.makeFile(u("p/b.jpg"), tinyJpeg(TinyJpegTags{.model = "B", .iso = 200}));
    fixture.makeFile(u("p/c.jpg"), tinyJpeg("2005:06:01 12:34:56"));
    fixture.makeFile(u("p/notes.txt"));
    // Rows without an ISO tag come first in the order c.jpg, notes.txt, then b.jpg at 200 and
    // a.jpg at 1600.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--sort", "meta:ISO", "--prefix", "{#} ", "p"}))),
              list({"1 c.jpg", "2 notes.txt", "3 b.jpg", "4 a.jpg"}));
    // Reversed, the tagged rows go first by ISO descending and the untagged rows follow, still
    // c.jpg before notes.txt.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--sort", "meta:ISO", "--reverse", "--prefix", "{#} ", "p"}))),
              list({"1 a.jpg", "2 b.jpg", "3 c.jpg", "4 notes.txt"}));
}

TEST(Cli, SortsWithinEachFolderKeepingTheFoldersWhereTheyWere)
{
    CliFixture fixture;
    fixture.makeFile(u("p/big.txt"), QByteArray(300, 'x'));
    fixture.makeFile(u("p/in/huge.txt"), QByteArray(500, 'x'));
    fixture.makeFile(u("p/in/tiny.txt"), "xx");
    fixture.makeFile(u("p/small.txt"), "x");
    // Sorted as one batch by size: 1, 2, 300 and 500 bytes.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "-r", "--sort", "size", "--prefix", "{#} ", "p"}))),
              list({"1 small.txt", "2 tiny.txt", "3 big.txt", "4 huge.txt"}));
    // Unsorted, the rows run big, huge, tiny, small, with p's files in slots 1 and 4 and in's in 2
    // and 3. Sorting inside each folder fills p's slots with small then big and in's with tiny
    // then huge.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "-r", "--sort", "size", "--sort-per-folder", "--prefix", "{#} ", "p"}))),
              list({"1 small.txt", "2 tiny.txt", "3 huge.txt", "4 big.txt"}));
}

TEST(Cli, ListsFilesAndFoldersInOneBatch)
{
    CliFixture fixture;
    fixture.makeFile(u("p/a.txt"));
    fixture.makeFile(u("p/sub/b.txt"));
    // Without -r, sub is a row beside a.txt, and b.txt inside it is not listed.
    EXPECT_EQ(newNames(fixture.run(list({"--json", "--files-and-folders", "--prefix", "x_", "p"}))),
              list({"x_a.txt", "x_sub"}));
    // With -r both the folder and the file inside it are renamed in one batch.
    const CliRun applied = fixture.run(list({"--apply", "-q", "-r", "--files-and-folders", "--prefix", "x_", "p"}));
    EXPECT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(fixture.names(u("p")), list({"x_a.txt", "x_sub"}));
    // b.txt is found under the folder's new name, so the file inside was renamed as well.
    EXPECT_EQ(fixture.names(u("p/x_sub")), list({"x_b.txt"}));
}

} // namespace
