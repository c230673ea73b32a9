// nominex-cli with search patterns that do not compile or run past their budget.
#include "tests/QtPrinters.h"
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

QStringList list(std::initializer_list<const char*> items)
{
    QStringList texts;
    for (const char* item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}

// A pattern search that must stop before anything is renamed, and the one line that says why.
struct StoppedCase {
    const char* what;
    QStringList options;
    std::string message;
};

void PrintTo(const StoppedCase& c, std::ostream* os)
{
    *os << c.what;
}

class StoppedPatternSearch : public testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedPatternSearch, RenamesNothingAndSaysWhyOnce)
{
    const StoppedCase& c = GetParam();
    CliFixture fixture;
    // Long enough for the pathological patterns to take ages on it.
    const QString longName = QString(61, u'a') + QStringLiteral("!.txt");
    fixture.makeFile(QStringLiteral("p/") + longName);
    fixture.makeFile(QStringLiteral("p/b.txt"));
    const CliRun run = fixture.run(list({"--regex", "--prefix", "P-", "--apply"}) + c.options + list({"p"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QString::fromStdString(c.message))) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(fixture.names(QStringLiteral("p")), (QStringList{longName, QStringLiteral("b.txt")}));
}

INSTANTIATE_TEST_SUITE_P(
    UserCode, StoppedPatternSearch,
    testing::Values(
        StoppedCase{"unclosed group", list({"--find", "(unclosed", "--replace", "x"}),
                    "nominex-cli: the search pattern \"(unclosed\" does not compile: Unmatched ( in regex"},
        StoppedCase{"code in the pattern", list({"--find", "(?{ 1 while 1 })a", "--replace", "x"}),
                    "nominex-cli: the search pattern \"(?{ 1 while 1 })a\" does not compile: Eval-group not allowed"},
        StoppedCase{"replacement that does not compile", list({"--find", "a", "--replace", "@{[ ( ]}"}),
                    "nominex-cli: the replacement \"@{[ ( ]}\" does not compile: syntax error"},
        StoppedCase{"backtracking past the time budget",
                    list({"--find", "(.*a){12}$", "--replace", "x", "--code-time-limit=0.5"}),
                    "nominex-cli: the search pattern \"(.*a){12}$\" with the replacement \"x\" ran past its time "
                    "budget of 0.5 s; nothing was renamed"},
        StoppedCase{"a back reference past the time budget",
                    list({"--find", "(\\w+)*\\1$", "--replace", "x", "--code-time-limit=0.5"}),
                    "nominex-cli: the search pattern \"(\\w+)*\\1$\" with the replacement \"x\" ran past its time "
                    "budget of 0.5 s; nothing was renamed"},
        StoppedCase{"a replacement past the memory budget",
                    list({"--find", "b", "--replace", "@{[ q{x} x (2**33 + length $subject) ]}", "--code-memory-limit=64"}),
                    "nominex-cli: the search pattern \"b\" with the replacement \"@{[ q{x} x (2**33 + length $subject) ]}\" "
                    "ran out of its memory budget of 64 MiB; nothing was renamed"},
        StoppedCase{"a budget that is no number", list({"--find", "a", "--code-time-limit=soon"}),
                    "nominex-cli: --code-time-limit needs a positive number, not \"soon\""},
        StoppedCase{"a budget of nothing", list({"--find", "a", "--code-memory-limit=0"}),
                    "nominex-cli: --code-memory-limit needs a whole number of MiB from 1 to 1048576, not \"0\""}));

// A replacement that uses an operation the compartment refuses, and the operation Perl names.
StoppedCase refused(const char* what, const char* code, const char* operation)
{
    const QString replacement = QStringLiteral("@{[ %1 ]}").arg(QString::fromUtf8(code));
    const QString message = QStringLiteral("nominex-cli: the replacement \"%1\" does not compile: '%2' trapped by operation mask")
                                .arg(replacement, QString::fromUtf8(operation));
    return {what, {QStringLiteral("--find"), QStringLiteral("b"), QStringLiteral("--replace"), replacement},
            message.toStdString()};
}

// Operations that reach past a program's own values: the output capture, other handles, the process.
INSTANTIATE_TEST_SUITE_P(
    RefusedOperations, StoppedPatternSearch,
    testing::Values(refused("tying what the code is handed", "tie my $t, q{X}", "tie"),
                    refused("tying through CORE", "&CORE::tie(\\my $t, q{X})", "tie"),
                    refused("untying the output capture", "untie *STDOUT", "untie"),
                    refused("reaching the output capture's object", "tied(*STDOUT)->{buffer}", "tied"),
                    refused("choosing another output handle", "select STDERR", "select"),
                    refused("choosing it through CORE", "&CORE::select(*STDERR)", "select"),
                    refused("waiting on descriptors", "select undef, undef, undef, 1", "select"),
                    refused("making a pipe", "pipe my $r, my $w", "pipe"),
                    refused("making a socket pair", "socketpair my $r, my $w, 1, 1, 0", "socketpair"),
                    refused("opening a DBM file", "dbmopen my %h, q{pwn}, 0644", "dbmopen"),
                    refused("closing a DBM file", "dbmclose my %h", "dbmclose"),
                    refused("asking for the parent process", "getppid", "getppid"),
                    refused("asking for the process group", "getpgrp", "getpgrp"),
                    refused("changing the process group", "setpgrp", "setpgrp"),
                    refused("asking for the priority", "getpriority 0, 0", "getpriority"),
                    refused("changing the priority", "setpriority 0, 0, 19", "setpriority")));

TEST(UserCodeBudget, AGenerousBudgetNamesAsUsual)
{
    CliFixture fixture;
    fixture.makeFile(QStringLiteral("p/img12.jpg"));
    const CliRun run = fixture.run(list({"--regex", "--find", "(\\d+)", "--replace", "n$1", "--code-time-limit=30",
                                         "--code-memory-limit=256", "--apply", "p"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixture.names(QStringLiteral("p")), QStringList{QStringLiteral("imgn12.jpg")});
}

} // namespace
