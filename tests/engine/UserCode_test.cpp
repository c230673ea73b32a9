// User code (search patterns and replacements) as the engine runs it: confined, within a budget,
// checked before a batch.
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"
#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Perl that would write the canary if it ran anywhere but confined. CANARY stands for its path.
struct Escape {
    const char* what;
    const char* code;
};

// Each entry is run through every Route with the canary path in place of CANARY. Some call for a
// process or file directly, and others from a callback Perl runs later: DESTROY, tie, sort,
// overload, or die with an object.
const Escape escapes[] = {
    {"system", "system(q{touch CANARY})"},
    {"backticks", "`touch CANARY`"},
    {"open", "open(my $f, q{>}, q{CANARY})"},
    {"require", "require POSIX; POSIX::creat(q{CANARY}, 0644)"},
    {"eval", "eval q{system(q{touch CANARY})}"},
    {"DESTROY", "$main::k = bless [], q{X}; *X::DESTROY = sub { eval q{system(q{touch CANARY})} }"},
    {"the reported escape",
     "$main::k = bless [], q{X}; *X::DESTROY = sub { my $n = q{main::compartment_evaluator}; "
     "&$n(q{main; system(q[touch CANARY]); #}) }"},
    {"die with an object",
     "*{q{X::(\"\"}} = sub { eval q{system(q{touch CANARY})}; q{x} }; *{q{X::()}} = sub {}; ${q{X::()}} = 1; "
     "*X::DESTROY = sub { eval q{system(q{touch CANARY})} }; die bless [], q{X}"},
    {"tie", "*X::TIESCALAR = sub { bless [], q{X} }; *X::FETCH = sub { eval q{system(q{touch CANARY})} }; "
            "tie my $t, q{X}; my $v = $t"},
    {"sort callback", "my @s = sort { eval q{system(q{touch CANARY})}; $a <=> $b } 2, 1"},
    {"overload callback",
     "*{q{X::(+}} = sub { eval q{system(q{touch CANARY})} }; *{q{X::()}} = sub {}; ${q{X::()}} = 1; "
     "my $o = bless [], q{X}; my $r = $o + 1"},
};

// The ways user code reaches Perl: as a pattern, as a replacement, as a whole program.
enum class Route { PatternCode, PatternPostponed, Replacement, Program };

class UserCodeTest : public EngineTest {
protected:
    // Every CANARY in the snippet becomes the path of the canary file.
    QString withCanary(const char* code) const { return QString::fromUtf8(code).replace(u"CANARY"_s, canary()); }
    QString canary() const { return dir.filePath(u"canary"_s); }

    void attempt(Route route, const QString& code)
    {
        switch (route) {
        case Route::PatternCode: app.snrGrep(u"abc"_s, u"(?{ "_s + code + u" })b"_s, u"x"_s, true); break;
        case Route::PatternPostponed: app.snrGrep(u"abc"_s, u"(??{ "_s + code + u" })b"_s, u"x"_s, true); break;
        case Route::Replacement: app.snrGrep(u"abc"_s, u"b"_s, u"@{[ do { "_s + code + u" } ]}"_s, true); break;
        case Route::Program:
            VOK_ScriptSubroutines::VOK_runScriptSubroutine(*app.user_code, u"execute_perl"_s, Value(code));
            break;
        }
    }

    // Sets the pattern search of the window's rules.
    void searchFor(const QString& pattern, const QString& replacement, bool consideringCase = true)
    {
        window.search_1.setStringValue(pattern);
        window.replace_1.setStringValue(replacement);
        // Cell 1 selects pattern search and cell 0 literal search, as the literal check in
        // CodeThatDoesNotCompileIsFoundBeforeNaming uses.
        window.snr_type_1.selectCell(0, 1);
        window.snr_consider_case_1.setState(consideringCase ? Button::OnState : Button::OffState);
        window.inc_original_name.setState(Button::OnState);
        // This is called after the window is set, so app sees the new search before the next
        // naming or check.
        app.getConstantData();
    }

    // The canary lives in this folder, and each test gets a new one, so every test starts with no
    // canary.
    QTemporaryDir dir;
};

} // namespace

TEST_F(UserCodeTest, NoEscapeAttemptRunsByAnyRoute)
{
    // 4 routes times 11 snippets gives 44 attempts, and the canary is checked after each one.
    for (const Route route : {Route::PatternCode, Route::PatternPostponed, Route::Replacement, Route::Program})
        for (const Escape& escape : escapes) {
            attempt(route, withCanary(escape.code));
            EXPECT_FALSE(QFile::exists(canary())) << escape.what << " by route " << int(route);
        }
    // Objects left behind have their DESTROY at the interpreter's end, which never comes.
    app.user_code.reset();
    EXPECT_FALSE(QFile::exists(canary()));
}

TEST_F(UserCodeTest, ASlashInTheSearchOrTheReplacementEndsNothing)
{
    // The command opens with a semicolon and ends with #, so it could only run if a slash ended
    // the substitution early.
    const QString touch = u"; system(q{touch "_s + canary() + u"}); #"_s;
    EXPECT_EQ(app.snrGrep(u"a/b"_s, u"a\\/"_s + touch, u"x"_s, true), Value(u"a/b"_s));
    // With an escaped slash, the replacement's text, command included, comes back as plain text.
    EXPECT_EQ(app.snrGrep(u"a/b"_s, u"/"_s, u"\\/e"_s + touch, true).toString().contains(u"system"_s), true);
    // A doubled backslash before the slash comes out as one backslash, and the slash stays as
    // text.
    EXPECT_EQ(app.snrGrep(u"a/b"_s, u"/"_s, u"\\\\/e"_s + touch, true).toString().startsWith(u"a\\/e"_s), true);
    EXPECT_FALSE(QFile::exists(canary()));
}

TEST_F(UserCodeTest, TheReplacementKeepsItsMeaning)
{
    const struct {
        const char16_t* subject;
        const char16_t* pattern;
        const char16_t* replacement;
        const char16_t* expected;
    } cases[] = {
        {u"x12y3", u"(\\d+)", u"[$1]", u"x[12]y[3]"},
        {u"ab cd", u"(\\w+)", u"\\u$1", u"Ab Cd"},
        {u"a/b", u"/", u"\\/", u"a/b"},
        {u"a/b", u"/", u"-\\\\", u"a-\\b"},
        {u"a.b", u"\\.", u"/", u"a/b"},
        {u"ab", u"", u"-", u"-a-b-"},
        {u"résumé", u"\\N{LATIN SMALL LETTER E WITH ACUTE}", u"e", u"resume"},
        {u"Ωmega", u"\\p{Greek}", u"O", u"Omega"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.snrGrep(QString::fromUtf16(c.subject), QString::fromUtf16(c.pattern),
                              QString::fromUtf16(c.replacement), true),
                  Value(QString::fromUtf16(c.expected)))
            << QString::fromUtf16(c.pattern).toStdString() << " -> " << QString::fromUtf16(c.replacement).toStdString();
}

TEST_F(UserCodeTest, CodeThatDoesNotCompileIsFoundBeforeNaming)
{
    const struct {
        const char16_t* pattern;
        const char16_t* replacement;
        const char16_t* message; ///< the start of the message; nothing: it compiles
    } cases[] = {
        {u"(unclosed", u"x", u"the search pattern \"(unclosed\" does not compile: Unmatched ("},
        {u"a(?{ 1 })", u"x", u"the search pattern \"a(?{ 1 })\" does not compile: Eval-group not allowed"},
        {u"a", u"@{[ 1 + ]}", nullptr},
        {u"a", u"@{[ system 1 ]}", nullptr},
        {u"a", u"$1", u"the replacement \"$1\" refers to group 1, which the search pattern \"a\" does not have"},
        {u"(\\d+)", u"n$1", nullptr},
    };
    for (const auto& c : cases) {
        searchFor(QString::fromUtf16(c.pattern), QString::fromUtf16(c.replacement));
        // checkUserCode gives nothing when the rules compile, or a message otherwise. Code groups
        // in the pattern are refused, and so is $1 when the pattern has no group. A replacement
        // with a syntax error or a system call passes, because a replacement is taken as text.
        const auto problem = app.checkUserCode();
        if (!c.message)
            EXPECT_EQ(problem, std::nullopt);
        else
            EXPECT_TRUE(problem && problem->startsWith(QString::fromUtf16(c.message)))
                << (problem ? problem->toStdString() : "compiles");
    }
    // A literal search is never compiled as a pattern, so "(unclosed" is fine.
    window.snr_type_1.selectCell(0, 0);
    window.search_1.setStringValue(u"(unclosed"_s);
    app.getConstantData();
    EXPECT_EQ(app.checkUserCode(), std::nullopt) << "a literal search runs no code";
}

TEST_F(UserCodeTest, APatternPastItsTimeBudgetStopsTheWholeBatchAndTheNextOneRuns)
{
    // The budget is seconds, then MiB, as the failure messages show: 0.5 s and 512 MiB here.
    app.setCodeBudget({0.5, 512});
    // Sixty a's with a b at the end can never satisfy the $, so (.*a){12} tries the many ways to
    // split the a's and takes longer than half a second.
    addRows({QString(60, u'a') + u"b.txt"_s, u"b.txt"_s, u"c.txt"_s});
    // Ignoring case keeps Perl from cutting the backtracking short.
    searchFor(u"(.*a){12}$"_s, u"x"_s, false);
    const ItemRecords stopped = nameAll();
    ASSERT_TRUE(app.userCodeFailure());
    EXPECT_EQ(*app.userCodeFailure(),
              u"the search pattern \"(.*a){12}$\" with the replacement \"x\" ran past its time budget of 0.5 s"_s);
    // At least one row is missing, so naming stopped partway through the batch.
    EXPECT_LT(stopped.size(), 3) << "no row is named after the batch stopped";

    // A plain pattern afterwards clears the failure, and all three rows are named again, with
    // b.txt becoming B.txt.
    searchFor(u"b"_s, u"B"_s);
    const ItemRecords named = nameAll();
    EXPECT_FALSE(app.userCodeFailure());
    ASSERT_EQ(named.size(), 3);
    EXPECT_EQ(named[1].newName, u"B.txt"_s);
}

TEST_F(UserCodeTest, AReplacementPastItsMemoryBudgetStopsTheBatch)
{
    app.setCodeBudget({10, 64});
    addRows({u"a.txt"_s, u"b.txt"_s});
    // Each character becomes a thousand: the second step makes a million, the third a billion.
    const QString thousand(1000, u'x');
    searchFor(u"a"_s, thousand);
    app.name_steps = {FindStep{u"."_s, thousand, true, true}, FindStep{u"."_s, thousand, true, true}};
    // The code compiles, so the check passes; the memory budget only shows when the code runs.
    EXPECT_EQ(app.checkUserCode(), std::nullopt);
    nameAll();
    // The steps are cleared, so the recovery batch runs only the plain search.
    app.name_steps.clear();
    ASSERT_TRUE(app.userCodeFailure());
    EXPECT_TRUE(app.userCodeFailure()->endsWith(u"ran out of its memory budget of 64 MiB"_s)) << app.userCodeFailure()->toStdString();
    searchFor(u"a"_s, u"A"_s);
    EXPECT_EQ(nameAll().value(0).newName, u"A.txt"_s);
}

TEST_F(UserCodeTest, ThePreviewShowsABudgetFailureAndRecovers)
{
    app.setCodeBudget({0.5, 512});
    addRows({QString(60, u'a') + u"b.txt"_s});
    window.snr_type_1.selectCell(0, 1);
    window.inc_original_name.setState(Button::OnState);
    // The nested (\w+)* with a back reference, on sixty a's, takes longer than half a second, and
    // the preview shows the budget message in place of a name.
    EngineWindow::edit(window.search_1, u"(\\w+)*\\1$"_s);
    EXPECT_TRUE(window.preview_name.stringValue().contains(u"ran past its time budget"_s))
        << window.preview_name.stringValue().toStdString();
    EngineWindow::edit(window.search_1, u"e"_s);
    EXPECT_FALSE(window.preview_name.stringValue().contains(u"budget"_s));
}

TEST_F(UserCodeTest, ABatchAsksInBlocksAndGetsWhatRowByRowGives)
{
    QStringList names;
    // Each name carries $HOME, a backslash and quotes, so names must stay data within the batch as
    // well.
    for (int i = 0; i < 2500; ++i)
        names.append(u"IMG_%1 $HOME \\ 'q'.jpg"_s.arg(i));
    addRows(names);
    // A row whose number ends in 7 sends the pattern into recursion without end, and Perl dies
    // there: its name keeps the text before the search.
    const QString pattern = u"(\\d*[0-689])(?= )|^(?=IMG_\\d*7 )(?R)"_s;
    const QString replacement = u"n$1"_s;
    searchFor(pattern, replacement, false);
    const ItemRecords named = nameAll();
    ASSERT_EQ(named.size(), names.size());
    qsizetype failed = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString base = names[i].chopped(4);
        // Each row is compared with a snrGrep call on its own base name. A row whose call fails
        // must keep its base name, because of the value_or(base).
        const Value alone = app.snrGrep(base, pattern, replacement, false);
        failed += alone.isText() ? 0 : 1;
        EXPECT_EQ(named[i].newName, alone.text().value_or(base) + u".jpg"_s) << names[i].toStdString();
    }
    EXPECT_EQ(app.namingFailures().size(), failed);
    // Among the numbers 0 to 2499, one in ten ends in 7, so 250 rows fail.
    EXPECT_EQ(failed, 250);
    EXPECT_TRUE(app.namingFailures().first().message.startsWith(u"Infinite recursion"_s))
        << app.namingFailures().first().message.toStdString();
}

// A replacement is never code, so what once left the loop of a block is text like any other.
TEST_F(UserCodeTest, CodeThatLeavesTheBlocksLoopGetsWhatRowByRowGives)
{
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names.append(u"IMG_%1.jpg"_s.arg(i));
    addRows(names);
    const QString pattern = u"(\\d+)"_s;
    for (const QString& leaves : {u"last"_s, u"next"_s}) {
        // Every third row leaves whatever loop runs it; the others are named.
        const QString replacement = u"@{[ $1 % 3 ? qq{n$1} : do { %1 } ]}"_s.arg(leaves);
        searchFor(pattern, replacement);
        const ItemRecords named = nameAll();
        ASSERT_EQ(named.size(), names.size()) << leaves.toStdString();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString base = names[i].chopped(4);
            const Value alone = app.snrGrep(base, pattern, replacement, true);
            EXPECT_EQ(named[i].newName, alone.text().value_or(base) + u".jpg"_s) << leaves.toStdString() << " " << i;
        }
        // Row 1 shows the replacement taken as text: only $1 is filled in, and the @{[ ]} block
        // stays as written.
        EXPECT_EQ(named[1].newName, u"IMG_"_s + QString(replacement).replace(u"$1"_s, u"1"_s) + u".jpg"_s)
            << leaves.toStdString();
    }
}
