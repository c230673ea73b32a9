// Hostile and careless commands, end to end: each runs nominex-cli on a fixture on tmpfs and
// checks the whole tree afterwards, so nothing moved that should not have and no user code wrote
// a file.
#include "platform/FileNames.h"
#include "tests/QtPrinters.h"
#include "tests/cli/CliRunner.h"

#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <string>

namespace {

// Fixtures go to tmpfs, which keeps the extreme file times some cases need (ext4 clamps them).
class FixturesOnTmpfs : public testing::Environment {
public:
    void SetUp() override
    {
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }
};

const auto* const fixturesOnTmpfs = testing::AddGlobalTestEnvironment(new FixturesOnTmpfs);

// Every entry under a folder by its relative path: a folder ends with "/", a link holds
// "-> target", a file its content (or its size, past a size worth reading).
using Tree = QMap<QString, QByteArray>;

constexpr off_t largestContentRead = 64 * 1024;

QByteArray contentOf(const QByteArray& path, const struct stat& status)
{
    if (S_ISLNK(status.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.constData(), target.data(), target.size());
        return "-> " + target.left(length < 0 ? 0 : length);
    }
    if (status.st_size > largestContentRead)
        return "<" + QByteArray::number(qint64(status.st_size)) + " bytes>";
    QByteArray content(status.st_size, '\0');
    const int fd = open(path.constData(), O_RDONLY);
    const ssize_t length = fd < 0 ? 0 : read(fd, content.data(), content.size());
    if (fd >= 0)
        close(fd);
    return content.left(length < 0 ? 0 : length);
}

// Read with the system's calls on bytes: names that are not UTF-8 keep their bytes.
void collect(const QByteArray& folder, const QByteArray& relative, Tree& tree)
{
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat status {};
        if (lstat(path.constData(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            tree.insert(fileNameToText(relative + name + '/'), QByteArray());
            collect(path, relative + name + '/', tree);
        } else {
            tree.insert(fileNameToText(relative + name), contentOf(path, status));
        }
    }
    closedir(dir);
}

Tree treeOf(const CliFixture& fixture)
{
    Tree tree;
    collect(textToFileName(fixture.path(QString())), QByteArray(), tree);
    return tree;
}

// The tree with the entries `renames` names moved to their new paths.
Tree renamed(Tree tree, const QList<std::pair<QString, QString>>& renames)
{
    for (const auto& [from, to] : renames)
        tree.insert(to, tree.take(from));
    return tree;
}

void makeLink(const CliFixture& fixture, const char* target, const char* name)
{
    ASSERT_EQ(symlink(target, textToFileName(fixture.path(QString::fromUtf8(name))).constData()), 0);
}

void setModificationTime(const CliFixture& fixture, const char* name, time_t seconds)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, textToFileName(fixture.path(QString::fromUtf8(name))).constData(), times, 0), 0);
}

enum class Exit { Any, Success, Failure, UsageError };

struct HostileCase {
    const char* what;
    std::function<void(CliFixture&)> setUp;
    QList<QStringList> commands; ///< run one after the other
    Exit exit;                   ///< of the last command
    /// The trees the commands may leave, from the tree before them; none: the tree unchanged.
    std::function<QList<Tree>(const Tree& before)> acceptable;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.what;
}

QStringList args(std::initializer_list<const char*> items)
{
    QStringList texts;
    for (const char* item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}

// Files of these names, each holding "x", in the folder d.
std::function<void(CliFixture&)> filesInD(std::initializer_list<const char*> names)
{
    QStringList list = args(names);
    return [list](CliFixture& f) {
        for (const QString& name : list)
            f.makeFile(QStringLiteral("d/") + name);
    };
}

std::function<QList<Tree>(const Tree&)> renames(QList<std::pair<QString, QString>> moves)
{
    return [moves](const Tree& before) { return QList<Tree>{renamed(before, moves)}; };
}

// The folder p/dir renamed with a prefix from `prefixes`, or left as it was.
std::function<QList<Tree>(const Tree&)> folderPrefixedWithOneOf(QStringList prefixes)
{
    return [prefixes](const Tree& before) {
        QList<Tree> trees{before};
        for (const QString& prefix : prefixes)
            trees.append(renamed(before, {{QStringLiteral("p/dir/"), QStringLiteral("p/") + prefix + QStringLiteral("dir/")}}));
        return trees;
    };
}

QStringList monthPrefixes()
{
    QStringList prefixes;
    for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August",
                              "September", "October", "November", "December"})
        prefixes.append(QString::fromUtf8(month) + u' ');
    return prefixes;
}

// Years of the range file rows are clamped to.
QStringList clampedYearPrefixes()
{
    QStringList prefixes;
    for (int year = 1904; year <= 2040; ++year)
        prefixes.append(QString::number(year) + u' ');
    return prefixes;
}

const char* const destroyEscape =
    "o(?{ $main::k = bless [], q{X}; *X::DESTROY = sub { my $n = q{main::compartment_evaluator}; "
    "&$n(q{main; system(q[id > pwn]); #}) } })";

// The last two hours before the millisecond count of a date overflows, and a time past it.
constexpr time_t lastHoursOfTheRange = 9223372036850000;
constexpr time_t pastTheMillisecondRange = 9300000000000000;

const HostileCase hostileCases[] = {
    {"a DESTROY left by a pattern's code block runs nothing", filesInD({"o.txt"}),
     {args({"--regex", "--find", destroyEscape, "--replace", "O", "d"})}, Exit::Any, nullptr},
    {"a replacement's code runs nothing", filesInD({"o.txt"}),
     {args({"--regex", "--find", "o", "--replace", "@{[ do { system(q[id > pwn]) } ]}", "d"})}, Exit::Any, nullptr},
    {"backticks in a replacement run nothing", filesInD({"o.txt"}),
     {args({"--regex", "--find", "o", "--replace", "`id > pwn`", "d"})}, Exit::Any, nullptr},
    {"an escaped slash does not end the substitution", filesInD({"o.txt"}),
     {args({"--regex", "--find", "o\\/;system(q[id > pwn]);s/o", "--replace", "O", "d"})}, Exit::Any, nullptr},
    {"a pattern's endless code block is stopped and renames nothing", filesInD({"a.txt"}),
     {args({"--regex", "--find", "(?{ 1 while 1 })a", "--replace", "b", "--apply", "d"})}, Exit::Failure, nullptr},
    {"a pattern that does not compile is a usage error", filesInD({"a.txt", "b.txt"}),
     {args({"--regex", "--find", "(unclosed", "--replace", "x", "--prefix", "P-", "--apply", "d"})}, Exit::UsageError,
     nullptr},
    {"undo leaves alone a hard link the batch never moved",
     [](CliFixture& f) {
         f.makeFile(QStringLiteral("d/a"));
         ASSERT_EQ(link(textToFileName(f.path(QStringLiteral("d/a"))).constData(),
                        textToFileName(f.path(QStringLiteral("d/A"))).constData()), 0);
     },
     {args({"--case", "upper", "--apply", "d/a"}), args({"--undo"})}, Exit::Any, nullptr},
    {"case changes keep the bytes that are not UTF-8",
     [](CliFixture& f) { f.makeFile(fileNameToText("d/x\xff.txt")); },
     {args({"--case", "upper", "--ext-case", "upper", "--apply", "d"})}, Exit::Success,
     renames({{fileNameToText("d/x\xff.txt"), fileNameToText("d/X\xff.TXT")}})},
    {"leaving the old name out never makes a hidden name", filesInD({"IMG_7.JPG", "notes.md"}),
     {args({"--no-original", "--apply", "d"})}, Exit::Failure, nullptr},
    {"trimming past the name never makes a hidden name", filesInD({"b.txt"}),
     {args({"--trim-start", "40", "--apply", "d"})}, Exit::Failure, nullptr},
    {"replacing the whole name by nothing never makes a hidden name", filesInD({"b.txt"}),
     {args({"--find", "b", "--replace", "", "--apply", "d"})}, Exit::Failure, nullptr},
    {"a name the rules leave as it is stays with its item",
     [](CliFixture& f) {
         f.makeFile(QStringLiteral("d/ABC"), "upper");
         f.makeFile(QStringLiteral("d/abc"), "lower");
     },
     {args({"--case", "lower", "--apply", "d"})}, Exit::Success,
     renames({{QStringLiteral("d/ABC"), QStringLiteral("d/abc 1")}})},
    {"the parent of a symbolic link is the parent of its target",
     [](CliFixture& f) {
         f.makeFile(QStringLiteral("e/g"));
         f.makeFile(QStringLiteral("e/f/h"));
         f.makeFile(QStringLiteral("d/keep"));
         makeLink(f, "../e/f", "d/L");
     },
     {args({"--prefix", "X_", "--apply", "d/L/.."})}, Exit::Success, renames({{QStringLiteral("e/g"), QStringLiteral("e/X_g")}})},
    {"sizes past 4 GiB sort by their full size",
     [](CliFixture& f) {
         f.makeFile(QStringLiteral("d/big"));
         f.makeFile(QStringLiteral("d/mid"));
         ASSERT_EQ(truncate(textToFileName(f.path(QStringLiteral("d/big"))).constData(), off_t(5) << 30), 0);
         ASSERT_EQ(truncate(textToFileName(f.path(QStringLiteral("d/mid"))).constData(), off_t(3) << 30), 0);
     },
     {args({"--sort", "size", "--prefix", "{#}-", "--apply", "d"})}, Exit::Success,
     renames({{QStringLiteral("d/mid"), QStringLiteral("d/1-mid")}, {QStringLiteral("d/big"), QStringLiteral("d/2-big")}})},
    {"the widest zero padding is a usage error", filesInD({"a.txt"}),
     {args({"--prefix-zeros=2147483647", "--prefix", "{#} ", "--apply", "d"})}, Exit::UsageError, nullptr},
    {"apply and undo together are a usage error", filesInD({"a.txt"}), {args({"--apply", "--undo"})},
     Exit::UsageError, nullptr},
    {"a replacement without a search is a usage error", filesInD({"a.txt"}),
     {args({"--replace", "x", "--apply", "d"})}, Exit::UsageError, nullptr},
    {"a day alone is a given date", filesInD({"a.txt"}),
     {args({"--date", "2024-07-14", "--prefix", "{YYYY-MM-DD} ", "--apply", "d"})}, Exit::Success,
     renames({{QStringLiteral("d/a.txt"), QStringLiteral("d/2024-07-14 a.txt")}})},
    {"an offset past 14 hours is a usage error", filesInD({"a.txt"}),
     {args({"--date", "2024-05-05 10:00:00 +1500", "--prefix", "{YYYY-MM-DD} ", "--apply", "d"})}, Exit::UsageError,
     nullptr},
    {"a folder time in the last hours of the range never shows memory",
     [](CliFixture& f) {
         f.makeFile(QStringLiteral("p/dir/f"));
         setModificationTime(f, "p/dir", lastHoursOfTheRange);
     },
     {args({"--folders", "--prefix", "{date %B} ", "--prefix-date", "modified", "--apply", "p"})}, Exit::Any,
     folderPrefixedWithOneOf(monthPrefixes())},
    {"a folder time past the millisecond range is clamped like a file's",
     [](CliFixture& f) {
         f.makeFile(QStringLiteral("p/dir/f"));
         setModificationTime(f, "p/dir", pastTheMillisecondRange);
     },
     {args({"--folders", "--prefix", "{date %Y} ", "--prefix-date", "modified", "--apply", "p"})}, Exit::Any,
     folderPrefixedWithOneOf(clampedYearPrefixes())},
};

bool exitMatches(Exit expected, int code)
{
    switch (expected) {
    case Exit::Any: return true;
    case Exit::Success: return code == 0;
    case Exit::Failure: return code == 1 || code == 2;
    case Exit::UsageError: return code == 2;
    }
    return false;
}

class HostileCommand : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileCommand, MovesOnlyWhatItShouldAndRunsNothing)
{
    const HostileCase& c = GetParam();
    CliFixture fixture;
    c.setUp(fixture);
    const Tree before = treeOf(fixture);
    CliRun last;
    for (const QStringList& command : c.commands)
        last = fixture.run(command);

    const Tree after = treeOf(fixture);
    EXPECT_FALSE(after.contains(QStringLiteral("pwn"))) << "user code wrote a file";
    const QList<Tree> acceptable = c.acceptable ? c.acceptable(before) : QList<Tree>{before};
    EXPECT_TRUE(acceptable.contains(after)) << "left: " << after.keys().join(u", ").toStdString()
                                            << "\nout: " << last.out.toStdString() << "err: " << last.err.toStdString();
    EXPECT_TRUE(exitMatches(c.exit, last.exitCode)) << "exit " << last.exitCode << ": " << last.err.toStdString();
}

// Each case is named for what it shows.
std::string caseName(const testing::TestParamInfo<HostileCase>& info)
{
    std::string name = info.param.what;
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileCommand, testing::ValuesIn(hostileCases), caseName);

} // namespace
