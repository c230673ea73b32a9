// nominex-cli with search patterns that do not compile or run past their budget.
#include "tests/QtPrinters.h"
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns C strings into a QStringList, decoding each one as UTF-8, so that fixed options and
// per-case options can be joined with +.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList texts;
    for (const char* item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}

// A pattern search that must stop before anything is renamed, and the one line that says why.
struct StoppedCase {
    // Printed by PrintTo in place of the whole case, so a failing case shows up under this
    // description.
    const char* what;
    // Appended after --regex --prefix P- --apply and before the folder argument "p".
    QStringList options;
    // Only the start of stderr is compared, so the tool may add text after this prefix.
    std::string message;
};

// Without this overload, gtest would print the raw bytes of the struct for each case.
void PrintTo(const StoppedCase& c, std::ostream* os)
{
    *os << c.what;
}

class StoppedPatternSearch : public testing::TestWithParam<StoppedCase> {};

// Defined before thousand in the same file, so it is initialised first and its buffer lives for
// the whole program.
const std::string thousandXs(1000, 'x');
// A const char* is needed because list() takes C strings.
const char* const thousand = thousandXs.c_str();

// Each case must leave both files with their old names, exit with 2, print nothing on stdout and
// write exactly one newline-terminated line on stderr.
TEST_P(StoppedPatternSearch, RenamesNothingAndSaysWhyOnce)
{
    const StoppedCase& c = GetParam();
    CliFixture fixture;
    // Long enough for the pathological patterns to take ages on it.
    const QString longName = QString(61, u'a') + QStringLiteral("!.txt");
    // A name of 61 'a's followed by "!.txt" is 67 characters long. The "{1+1}" case expects this
    // name to appear in its message, which starts with "aaaaaaaa".
    fixture.makeFile(QStringLiteral("p/") + longName);
    fixture.makeFile(QStringLiteral("p/b.txt"));
    const CliRun run = fixture.run(list({"--regex", "--prefix", "P-", "--apply"}) + c.options + list({"p"}));
    EXPECT_EQ(run.exitCode, 2);
    // Counting '\n' checks that the reason is given once and is not repeated for each file or each
    // step.
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QString::fromStdString(c.message))) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    // Comparing the full list checks that nothing was renamed and that no file was added.
    EXPECT_EQ(fixture.names(QStringLiteral("p")), (QStringList{longName, QStringLiteral("b.txt")}));
}

// The memory case chains three find/replace steps. The second and third steps share the pattern
// "." and the same replacement, so the expected message fits whichever of them runs out of the
// budget.
INSTANTIATE_TEST_SUITE_P(
    UserCode, StoppedPatternSearch,
    testing::Values(
        StoppedCase{"unclosed group", list({"--find", "(unclosed", "--replace", "x"}),
                    "nominex-cli: the search pattern \"(unclosed\" does not compile: Unmatched ( in regex"},
        StoppedCase{"code in the pattern", list({"--find", "(?{ 1 while 1 })a", "--replace", "x"}),
                    "nominex-cli: the search pattern \"(?{ 1 while 1 })a\" does not compile: Eval-group not allowed"},
        StoppedCase{"a replacement that refers to a group the pattern lacks", list({"--find", "a", "--replace", "$2"}),
                    "nominex-cli: the replacement \"$2\" refers to group 2, which the search pattern \"a\" does not have"},
        StoppedCase{"a replacement that does not read", list({"--find", "a", "--replace", "{1:3}"}),
                    "nominex-cli: the replacement \"{1:3}\" holds \"{1:3}\", which is no number of a group"},
        StoppedCase{"a number of a group that holds none", list({"--find", "^(.)", "--replace", "{1+1}"}),
                    "nominex-cli: the replacement \"{1+1}\" cannot name \"aaaaaaaa"},
        StoppedCase{"a choice of no match", list({"--find", "a", "--replace-limit", "0"}),
                    "nominex-cli: --replace-limit needs a whole number other than 0"},
        StoppedCase{"two choices for one find", list({"--find", "a", "--replace-nth", "1", "--replace-limit", "2"}),
                    "nominex-cli: --replace-limit needs --find right before it"},
        StoppedCase{"backtracking past the time budget",
                    list({"--find", "(.*a){12}$", "--replace", "x", "--code-time-limit=0.5"}),
                    "nominex-cli: the search pattern \"(.*a){12}$\" with the replacement \"x\" ran past its time "
                    "budget of 0.5 s; nothing was renamed"},
        StoppedCase{"a back reference past the time budget",
                    list({"--find", "(\\w+)*\\1$", "--replace", "x", "--code-time-limit=0.5"}),
                    "nominex-cli: the search pattern \"(\\w+)*\\1$\" with the replacement \"x\" ran past its time "
                    "budget of 0.5 s; nothing was renamed"},
        // Each character becomes a thousand, then a million, then a billion.
        StoppedCase{"replacements past the memory budget",
                    list({"--find", "b", "--replace", thousand, "--find", ".", "--replace", thousand, "--find", ".",
                          "--replace", thousand, "--code-memory-limit=64"}),
                    "nominex-cli: the search pattern \".\" with the replacement \"" + thousandXs
                        + "\" ran out of its memory budget of 64 MiB; nothing was renamed"},
        StoppedCase{"a budget that is no number", list({"--find", "a", "--code-time-limit=soon"}),
                    "nominex-cli: --code-time-limit needs a positive number, not \"soon\""},
        StoppedCase{"a budget of nothing", list({"--find", "a", "--code-memory-limit=0"}),
                    "nominex-cli: --code-memory-limit needs a whole number of MiB from 1 to 1048576, not \"0\""}));

// Generous time and memory budgets must not change ordinary results: "(\d+)" replaced by "n$1"
// turns img12.jpg into imgn12.jpg and exits with 0.
TEST(UserCodeBudget, AGenerousBudgetNamesAsUsual)
{
    CliFixture fixture;
    fixture.makeFile(QStringLiteral("p/img12.jpg"));
    const CliRun run = fixture.run(list({"--regex", "--find", "(\\d+)", "--replace", "n$1", "--code-time-limit=30",
                                         "--code-memory-limit=256", "--apply", "p"}));
    // stderr is printed only when the exit code is wrong, to show why the run failed.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixture.names(QStringLiteral("p")), QStringList{QStringLiteral("imgn12.jpg")});
}

} // namespace
