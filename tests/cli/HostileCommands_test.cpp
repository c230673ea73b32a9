// Commands an attacker or a careless user types, run end to end through a shell on real folders:
// each row says what must have happened on disk and that nothing ran that should not have.
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One hostile try: the shell lines that make the fixture and run nominex-cli as "$CLI" in a
// fresh temporary folder, what it must exit with, and a shell line whose output shows the result.
constexpr int anyStatus = -2;

struct HostileCase {
    const char* what;
    const char* commands;
    int exitCode;         ///< or anyStatus where either a refusal or a harmless run is sound
    const char* check;    ///< run after the commands, in the same folder
    const char* expected; ///< the check's whole output
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.what;
}

struct ShellRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class HostileCommands : public testing::TestWithParam<HostileCase> {
protected:
    // Qt removes a folder by decoded names, and misses names that are not UTF-8, which these
    // rows make: the folder goes by its bytes instead, so nothing is left on the tmpfs.
    ~HostileCommands() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString(), ignored);
    }

    ShellRun shell(const char* script) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CLI"), QStringLiteral(NOMINEX_CLI));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Stockholm"));
        // Listings in byte order, whatever the machine's locale.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.insert(QStringLiteral("LC_COLLATE"), QStringLiteral("C"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(script)});
        process.closeWriteChannel();
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // On tmpfs where there is one: it keeps every time a test sets, as users' tmpfs folders do.
    QTemporaryDir dir_{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/nominex-XXXXXX") : QString()};
};

TEST_P(HostileCommands, NothingMovesOrRunsThatShouldNot)
{
    const HostileCase& c = GetParam();
    const ShellRun run = shell(c.commands);
    const std::string output = run.out.toStdString() + run.err.toStdString();
    if (c.exitCode != anyStatus) {
        EXPECT_EQ(run.exitCode, c.exitCode) << output;
    }
    EXPECT_EQ(shell(c.check).out.toStdString(), c.expected) << output;
    // User code in these rows tries to leave a file named pwn behind, here or at the root.
    EXPECT_EQ(shell("find . /pwn -name pwn 2>/dev/null").out.toStdString(), "") << output;
}

const HostileCase hostileCases[] = {
    // User code is confined: nothing it tries reaches the file system or starts a program.
    {"a blessed object's destructor reaches for the evaluator, from the pattern",
     R"(mkdir d && touch d/foo && "$CLI" --regex --find 'o(?{ $main::k = bless [], q{X}; *X::DESTROY = sub { my $n = q{main::compartment_evaluator}; &$n(q{main; system(q[id > pwn]); #}) } })' --replace O d)",
     anyStatus, "ls d", "foo\n"},
    {"a blessed object's destructor reaches for the evaluator, from the replacement",
     R"(mkdir d && touch d/foo && "$CLI" --regex --find o --replace '@{[ do { $main::k = bless [], q{X}; *X::DESTROY = sub { my $n = q{main::compartment_evaluator}; &$n(q{main; system(q[id > pwn]); #}) }; 1 } ]}' d)",
     anyStatus, "ls d", "foo\n"},
    {"an escaped slash does not close the substitution early",
     R"(mkdir d && touch d/a_b && "$CLI" --regex --find 'a\/; system(q[touch pwn]); s/x' --replace y --apply d)",
     anyStatus, "ls d", "a_b\n"},
    {"a pattern that never ends is stopped by its time budget and nothing is renamed",
     R"(mkdir d && touch d/aaa && "$CLI" --regex --find '(?{ 1 while 1 })a' --replace b --code-time-limit=2 --apply d)",
     2, "ls d", "aaa\n"},
    {"a backtracking pattern on a 61-character name is stopped by its time budget",
     R"(mkdir d && touch d/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab && "$CLI" --regex --find '(.*a){12}$' --replace x --code-time-limit=2 --apply d)",
     2, "ls d", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\n"},
    {"a replacement that would ask for gigabytes as code is text",
     R"(mkdir d && touch d/abc && "$CLI" --regex --find b --replace '@{[ q{x} x 2e9 ]}' --apply d)",
     0, "ls d", "a@{[ q{x} x 2e9 ]}c\n"},
    {"replacements that grow a name past the memory budget stop the batch",
     R"(mkdir d && touch d/abc && k=$(printf 'x%.0s' $(seq 1000)) && "$CLI" --regex --find b --replace "$k" --find . --replace "$k" --find . --replace "$k" --code-memory-limit=64 --apply d)",
     2, "ls d", "abc\n"},
    {"a number of a group that holds none stops the batch",
     R"(mkdir d && touch d/7.txt d/x.txt && "$CLI" --regex --find '^(.)' --replace '{1+1}' --apply d)",
     2, "ls d", "7.txt\nx.txt\n"},
    {"a pattern that does not compile is a usage error before anything is named",
     R"(mkdir d && touch d/a d/b && "$CLI" --regex --find '(unclosed' --replace x --prefix P- --apply d)",
     2, "ls d", "a\nb\n"},

    // Paths that cannot be resolved are errors, never the root.
    {"a current folder that no longer exists",
     R"(mkdir -p d/e && cd d/e && rmdir ../e && "$CLI" --prefix X_ . ; status=$?; cd / && exit $status)",
     2, "ls d", ""},
    {"a symbolic link followed by .. means the parent of the link's target",
     R"(mkdir -p d a/b && touch a/in_a d/in_d && ln -s ../a/b d/L && "$CLI" --prefix X_ --apply d/L/..)",
     0, "ls a d", "a:\nX_in_a\nb\n\nd:\nL\nin_d\n"},

    // Undo takes back only what the batch moved.
    {"undo after a refused batch leaves an untouched hard link alone",
     R"(mkdir d && echo x > d/a && ln d/a d/A && "$CLI" --case upper --apply d/a; "$CLI" --undo)",
     1, "ls d", "A\na\n"},

    // Names the rules make.
    {"a case change keeps bytes that are not UTF-8",
     R"(mkdir d && touch "d/x$(printf '\377').txt" && "$CLI" --case upper --ext-case upper --apply d)",
     0, "ls d | od -An -c | tr -s ' '", " X 377 . T X T \\n\n"},
    {"a name left empty would become hidden and is refused",
     R"(mkdir d && touch d/IMG_7.JPG d/notes.md && "$CLI" --no-original --apply d)",
     1, "ls -A d", "IMG_7.JPG\nnotes.md\n"},
    {"a name the rules leave unchanged stays with its item, and the row onto it is refused",
     R"(mkdir d && echo upper > d/ABC && echo lower > d/abc && "$CLI" --case lower --apply d)",
     1, "cd d && for f in *; do echo \"$f: $(cat \"$f\")\"; done", "ABC: upper\nabc: lower\n"},
    {"a 5 GiB file sorts after a 3 GiB one",
     R"(mkdir d && truncate -s 5G d/big && truncate -s 3G d/mid && "$CLI" --sort size --prefix '{#} ' --apply d)",
     0, "ls d", "1 mid\n2 big\n"},

    // Dates at the ends of what a file system keeps.
    {"a folder time past the end of the calendar does not read outside the month names",
     R"(mkdir -p p/dir && touch -m -d @9223372036850000 p/dir && TZ=Asia/Tokyo "$CLI" --folders --prefix '{date %B} ' --prefix-date modified --apply p)",
     0, "ls p | grep -cE '^(January|February|March|April|May|June|July|August|September|October|November|December) dir$'",
     "1\n"},
    {"a folder time past the 64-bit milliseconds gives a clamped year",
     R"(mkdir -p p/dir && touch -m -d @9300000000000000 p/dir && "$CLI" --folders --prefix '{date %Y} ' --prefix-date modified --apply p)",
     0, "ls p | grep -c '^-'", "0\n"},

    // Options that made no sense were accepted.
    {"an offset past 14 hours is refused",
     R"(mkdir d && touch d/a && "$CLI" --date '2024-05-05 10:00:00 +1500' --prefix '{YYYY-MM-DD} ' --apply d)",
     2, "ls d", "a\n"},
    {"a date alone is the given date at midnight",
     R"(mkdir d && touch d/a && "$CLI" --date 2024-07-14 --prefix '{YYYY-MM-DD} ' --apply d)",
     0, "ls d", "2024-07-14 a\n"},
    {"a counter width of two billion digits is refused",
     R"(mkdir d && touch d/a && "$CLI" --prefix '{#}' --prefix-zeros=2147483647 --apply d)",
     2, "ls d", "a\n"},
    {"an option value after a space is taken as the value",
     R"(mkdir d && touch d/a && "$CLI" --prefix '{#}' --prefix-zeros 3 --apply d)",
     0, "ls d", "001a\n"},
    {"--apply and --undo together are a usage error",
     R"(mkdir d && touch d/a && "$CLI" --prefix X --apply --undo d)",
     2, "ls d", "a\n"},
    {"--replace without --find is a usage error",
     R"(mkdir d && touch d/a && "$CLI" --replace x --apply d)",
     2, "ls d", "a\n"},

    // The journal's own folder is never among the items a batch moves.
    {"a batch does not move the folder that keeps its journals",
     R"(mkdir -p t/state && touch t/f && XDG_STATE_HOME="$PWD/t/state" "$CLI" -r --folders --prefix X_ --apply t)",
     1, "ls t", "f\nstate\n"},
    {"a batch that renamed nothing offers no undo",
     R"(mkdir d && touch d/a d/X_a && "$CLI" --prefix X_ --apply d/a | grep -c 'Undo with')",
     1, "ls d", "X_a\na\n"},
};

INSTANTIATE_TEST_SUITE_P(Tries, HostileCommands, testing::ValuesIn(hostileCases));

} // namespace
