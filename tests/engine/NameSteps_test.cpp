// The chain of steps on the old name: each kind of step, the order they apply in, where the
// chain stands among the other rules, and the steps that cannot apply.
#include "engine/NameSteps.h"
#include "engine/NamingRun.h"
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

using namespace Qt::StringLiterals;

namespace {

// Collects every row's new name in row order, so a test can compare the whole run, count and order
// included, with one list.
QStringList newNames(const NamedRows& named)
{
    QStringList names;
    for (const ItemRecord& row : named.rows)
        names.append(row.newName);
    return names;
}

// Builds a find step whose text is matched as plain text: the third field false marks it as no
// pattern, and the fourth says whether case must match.
FindStep literal(const QString& find, const QString& replace, bool considerCase = true)
{
    return {find, replace, false, considerCase};
}

// Same as literal but with the third field true, so the find text is a pattern and the replacement
// may name its groups, as "<$1>" does below.
FindStep pattern(const QString& find, const QString& replace, bool considerCase = true)
{
    return {find, replace, true, considerCase};
}

// Runs one step on one name through applyLocalStep. A negative position counts back from the
// length: on "name", -3 becomes 1, so RemoveStep{-3, 2} drops "am" and leaves "ne", and -1 puts an
// insert before the last unit. A count past the end is cut to the end, and an overwrite that runs
// past the end lengthens the name, as -2 with "XYZ" gives "naXYZ".
TEST(NameStepsTest, EachStepOnItsOwn)
{
    struct Case {
        const char* name;
        NameStep step;
        QString before;
        QString after;
    } const cases[] = {
        {"literal considering case", literal(u"a"_s, u"o"_s), u"aAa"_s, u"oAo"_s},
        {"literal ignoring case", literal(u"a"_s, u"o"_s, false), u"aAa"_s, u"ooo"_s},
        {"literal finds no empty text", literal(QString(), u"x"_s), u"ab"_s, u"ab"_s},
        {"literal replaced text is not searched again", literal(u"a"_s, u"aa"_s), u"a-a"_s, u"aa-aa"_s},
        {"insert at the start", InsertStep{0, u"x_"_s}, u"name"_s, u"x_name"_s},
        {"insert inside", InsertStep{2, u"-"_s}, u"name"_s, u"na-me"_s},
        {"insert at the length ends the name", InsertStep{4, u"!"_s}, u"name"_s, u"name!"_s},
        {"insert before the last unit", InsertStep{-1, u"-"_s}, u"name"_s, u"nam-e"_s},
        {"insert before the whole name from the end", InsertStep{-4, u"-"_s}, u"name"_s, u"-name"_s},
        {"remove from the start", RemoveStep{0, 2}, u"name"_s, u"me"_s},
        {"remove inside", RemoveStep{1, 2}, u"name"_s, u"ne"_s},
        {"remove from the end", RemoveStep{-3, 2}, u"name"_s, u"ne"_s},
        {"remove past the end cuts to the end", RemoveStep{2, 99}, u"name"_s, u"na"_s},
        {"remove nothing", RemoveStep{2, 0}, u"name"_s, u"name"_s},
        {"overwrite inside", OverwriteStep{1, u"OO"_s}, u"name"_s, u"nOOe"_s},
        {"overwrite past the end lengthens", OverwriteStep{-2, u"XYZ"_s}, u"name"_s, u"naXYZ"_s},
        {"overwrite at the length appends", OverwriteStep{4, u"!"_s}, u"name"_s, u"name!"_s},
        // Units, as trimming counts them: a character outside the basic plane is two.
        {"a pair counts as two units", RemoveStep{0, 2}, u"\U0001F600x"_s, u"x"_s},
    };
    for (const Case& c : cases) {
        const auto outcome = applyLocalStep(c.step, c.before);
        // The ASSERT ends the case on a StepProblem, so std::get below never meets the other
        // alternative and throws.
        ASSERT_TRUE(std::holds_alternative<QString>(outcome)) << c.name;
        EXPECT_EQ(std::get<QString>(outcome), c.after) << c.name;
    }
}

// On "name", length 4, positions 5 and -5 fall outside on either side, while insert and overwrite
// accept 4, the length itself, as the table above shows. A remove checks its position here but
// cuts an overlong count instead of refusing it; only a negative count is refused.
TEST(NameStepsTest, StepsThatCannotApplyToAName)
{
    struct Case {
        const char* name;
        NameStep step;
        StepProblem problem;
    } const cases[] = {
        {"insert past the end", InsertStep{5, u"x"_s}, StepProblem::PositionPastName},
        {"insert before the start from the end", InsertStep{-5, u"x"_s}, StepProblem::PositionPastName},
        {"remove past the end", RemoveStep{5, 1}, StepProblem::PositionPastName},
        {"remove before the start from the end", RemoveStep{-5, 1}, StepProblem::PositionPastName},
        {"remove a negative count", RemoveStep{0, -1}, StepProblem::NegativeCount},
        {"overwrite past the end", OverwriteStep{5, u"x"_s}, StepProblem::PositionPastName},
    };
    for (const Case& c : cases) {
        const auto outcome = applyLocalStep(c.step, u"name"_s);
        ASSERT_TRUE(std::holds_alternative<StepProblem>(outcome)) << c.name;
        EXPECT_EQ(std::get<StepProblem>(outcome), c.problem) << c.name;
    }
}

// Every kind of step, literal and pattern finds, and each form of MatchChoice, negative limits
// included, go through toJson and back through fromJson and must compare equal.
TEST(NameStepsTest, JsonHoldsEveryKindOfStep)
{
    RenameRules rules;
    rules.oldName.steps = {literal(u"a"_s, u"b"_s, false), pattern(u"(\\d+)"_s, u"<$1>"_s), InsertStep{-2, u"x:y"_s},
                           RemoveStep{3, 4}, OverwriteStep{0, u"Z"_s},
                           FindStep{u"-"_s, u"_"_s, false, true, MatchChoice::limit(-2)},
                           FindStep{u"(.)"_s, u"{1}"_s, true, true, MatchChoice::only(3)}};
    rules.oldName.replaceMatches = MatchChoice::only(-1);
    const auto read = RenameRules::fromJson(rules.toJson());
    ASSERT_TRUE(std::holds_alternative<RenameRules>(read)) << std::get<QString>(read).toStdString();
    EXPECT_EQ(std::get<RenameRules>(read), rules);
    // Makes sure the rules differ from the defaults, so the equality above cannot pass just
    // because nothing was written or read.
    EXPECT_NE(rules, RenameRules());
}

// Each broken document must make fromJson give a message, not rules. Only part of the message is
// fixed, mostly the key at fault, so the wording around it may change. A step that is no object is
// reported under "kind", as an unknown kind is, and a limit and an only choice on the same find
// are refused together.
TEST(NameStepsTest, BadStepsInJsonSayWhatIsWrong)
{
    struct Case {
        const char* name;
        QByteArray json;
        QString saying;
    } const cases[] = {
        {"steps not a list", R"({"old_name": {"steps": {"kind": "insert"}}})", u"\"steps\" must be a list"_s},
        {"unknown kind", R"({"old_name": {"steps": [{"kind": "shuffle"}]}})", u"\"kind\""_s},
        {"step not an object", R"({"old_name": {"steps": [3]}})", u"\"kind\""_s},
        {"position as text", R"({"old_name": {"steps": [{"kind": "remove", "position": "1"}]}})", u"\"position\""_s},
        {"a limit and an only match together", R"({"old_name": {"replace_limit": 2, "replace_nth": 1}})",
         u"\"replace_limit\" and \"replace_nth\" do not go together"_s},
        {"a limit that is no number", R"({"old_name": {"steps": [{"kind": "find", "replace_limit": "all"}]}})",
         u"\"replace_limit\""_s},
    };
    for (const Case& c : cases) {
        const auto read = RenameRules::fromJson(c.json);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.name;
        EXPECT_TRUE(std::get<QString>(read).contains(c.saying)) << c.name << ": " << std::get<QString>(read).toStdString();
    }
}

// Runs the whole naming on rows made from names, with a zero date and a sink that never reports or
// stops, so these tests see the chain among every other rule.
class StepChainTest : public EngineTest {
protected:
    NamedRows name(const RenameRules& rules, const QStringList& names)
    {
        return nameRows(app, rules, rowsNamed(names), Date{0}, ProgressSink::none());
    }
};

// On "abca.txt" the steps touch only "abca". Given b→c then c→d, "abca" becomes "acca" and then
// "adda"; in the other order c→d finds nothing until b→c makes "acda". The rules' own search runs
// first: "a"→"x" gives "xbcx", and the step then makes "ybcy". The inserted "__" is cut by
// trimming two from the start, and the overwritten "z" is raised by the upper case while ".txt"
// stays lower.
TEST_F(StepChainTest, StepsApplyInOrderAfterTheSearchAndBeforeTrimmingAndCase)
{
    struct Case {
        const char* name;
        NameSteps steps;
        QString search;
        qint32 trimStart = 0;
        std::optional<CaseChange> caseChange{};
        QString expected;
    } const cases[] = {
        {"the order given", {literal(u"b"_s, u"c"_s), literal(u"c"_s, u"d"_s)}, {}, 0, {}, u"adda.txt"_s},
        {"the other order", {literal(u"c"_s, u"d"_s), literal(u"b"_s, u"c"_s)}, {}, 0, {}, u"acda.txt"_s},
        {"after the rules' own search", {literal(u"x"_s, u"y"_s)}, u"a"_s, 0, {}, u"ybcy.txt"_s},
        {"before trimming", {InsertStep{0, u"__"_s}}, {}, 2, {}, u"abca.txt"_s},
        {"before the case", {OverwriteStep{0, u"z"_s}}, {}, 0, CaseChange::Upper, u"ZBCA.txt"_s},
        {"every kind in a row", {InsertStep{-1, u"-"_s}, RemoveStep{0, 1}, OverwriteStep{0, u"Q"_s}, literal(u"C"_s, u"k"_s, false)},
         {}, 0, {}, u"Qk-a.txt"_s},
    };
    for (const Case& c : cases) {
        RenameRules rules;
        rules.oldName.steps = c.steps;
        rules.oldName.search = c.search;
        // Only the case with a search uses this replacement; the other expected names show that an
        // empty search changes nothing.
        rules.oldName.replace = u"x"_s;
        rules.oldName.trimStart = c.trimStart;
        rules.oldName.caseChange = c.caseChange;
        const NamedRows named = name(rules, {u"abca.txt"_s});
        // A step error leaves no rows, as a later test shows, so the names are only compared once
        // it is absent.
        ASSERT_FALSE(named.stepError) << c.name;
        EXPECT_EQ(newNames(named), QStringList{c.expected}) << c.name;
    }
}

// Each of 1500 names goes through two pattern steps around an insert: "img7" becomes "img<7>",
// then "#img<7>", then, with case ignored, "#pic<7>". The list must come back complete and in
// order, with no step error and no failure of user code.
TEST_F(StepChainTest, PatternStepsRunConfinedAndInBlocks)
{
    RenameRules rules;
    rules.oldName.steps = {pattern(u"(\\d+)"_s, u"<$1>"_s), InsertStep{0, u"#"_s}, pattern(u"IMG"_s, u"pic"_s, false)};
    QStringList names;
    QStringList expected;
    for (int i = 0; i < 1500; ++i) {
        names.append(u"img%1.jpg"_s.arg(i));
        expected.append(u"#pic<%1>.jpg"_s.arg(i));
    }
    const NamedRows named = name(rules, names);
    EXPECT_FALSE(named.stepError);
    EXPECT_FALSE(named.userCodeFailure);
    EXPECT_EQ(newNames(named), expected);
}

// On "a1-b2-c3-d4" the rules' search "-" with limit 1 changes only the first dash: "a1+b2-c3-d4".
// The first step's limit -1 takes the last dash only, giving "c3_d4"; the second step's only(2)
// takes the second digit match, "2", and "{1+1}" turns it into 3. The extension is kept.
TEST_F(StepChainTest, EachFindReplacesItsOwnChoiceOfMatches)
{
    RenameRules rules;
    rules.oldName.search = u"-"_s;
    rules.oldName.replace = u"+"_s;
    rules.oldName.replaceMatches = MatchChoice::limit(1);
    rules.oldName.steps = {FindStep{u"-"_s, u"_"_s, false, true, MatchChoice::limit(-1)},
                           FindStep{u"(\\d)"_s, u"{1+1}"_s, true, true, MatchChoice::only(2)}};
    EXPECT_EQ(newNames(name(rules, {u"a1-b2-c3-d4.txt"_s})), QStringList{u"a1+b3-c3_d4.txt"_s});
    // Now the rules' own search is a pattern with limit -2, so only the last two matches, "c3" and
    // "d4", are replaced, each by the upper case of its letter.
    rules.oldName.searchKind = SearchKind::Pattern;
    rules.oldName.search = u"(\\w)\\d"_s;
    rules.oldName.replace = u"\\U$1"_s;
    rules.oldName.replaceMatches = MatchChoice::limit(-2);
    rules.oldName.steps.clear();
    EXPECT_EQ(newNames(name(rules, {u"a1-b2-c3-d4.txt"_s})), QStringList{u"a1-b2-C-D.txt"_s});
}

// Both steps suit "long-name" and "other", but once the dash is removed "a-b" is "ab", length 2,
// where position 4 lies past the end. That one row makes the run return no rows at all, and the
// error holds the name as the failing step saw it.
TEST_F(StepChainTest, AStepThatCannotApplyToOneRowNamesNone)
{
    RenameRules rules;
    rules.oldName.steps = {literal(u"-"_s, QString()), RemoveStep{4, 1}};
    const NamedRows named = name(rules, {u"long-name.txt"_s, u"a-b.txt"_s, u"other.txt"_s});
    EXPECT_TRUE(named.rows.isEmpty());
    ASSERT_TRUE(named.stepError);
    EXPECT_EQ(*named.stepError, (StepError{1, StepProblem::PositionPastName, u"ab"_s, QString()}));
    // stepErrorText writes the step in its command-line form and adds the name and its length.
    EXPECT_EQ(stepErrorText(*named.stepError, rules.oldName.steps),
              u"the step --remove 4:1 cannot apply: its position lies past the name 'ab' (length 2)"_s);
}

// checkUserCode looks at the steps alone, before any row, and reports a step that could apply to
// no name: a negative count, a pattern that does not compile, a replacement naming a group the
// pattern lacks, or one that cannot be read. An empty expected text means nothing may be reported.
// The message names the failing step even when others come before it, and only its start is fixed.
TEST_F(StepChainTest, CheckFindsStepsThatCanApplyToNoNameBeforeNaming)
{
    struct Case {
        const char* name;
        NameSteps steps;
        QString saying; ///< nothing: the steps may run
    } const cases[] = {
        {"steps that may run", {pattern(u"a+"_s, u"b"_s), RemoveStep{0, 1}}, QString()},
        {"a negative count", {InsertStep{0, u"x"_s}, RemoveStep{0, -2}}, u"the step --remove 0:-2 cannot apply: it removes fewer than no characters"_s},
        {"a pattern that does not compile", {pattern(u"a("_s, u"b"_s)}, u"the step --find 'a(' --replace 'b': the search pattern \"a(\" does not compile"_s},
        {"a replacement that refers to a group the pattern lacks", {literal(u"x"_s, u"y"_s), pattern(u"a"_s, u"$2"_s)}, u"the step --find 'a' --replace '$2': the replacement \"$2\" refers to group 2"_s},
        {"a replacement that does not read", {pattern(u"a"_s, u"{1:2}"_s)}, u"the step --find 'a' --replace '{1:2}': the replacement \"{1:2}\" holds"_s},
    };
    for (const Case& c : cases) {
        RenameRules rules;
        rules.oldName.steps = c.steps;
        const auto problem = checkUserCode(app, rules);
        if (c.saying.isEmpty()) {
            EXPECT_FALSE(problem) << c.name << ": " << problem->toStdString();
            continue;
        }
        ASSERT_TRUE(problem) << c.name;
        EXPECT_TRUE(problem->startsWith(c.saying)) << c.name << ": " << problem->toStdString();
    }
}

// The pattern fails only on "b.txt". That row keeps its text from before the step, the insert
// after it still runs, giving "+b.txt", and the reason lands in failures under the row's index
// while row 0 has none.
TEST_F(StepChainTest, APatternStepThatDiesOnARowKeepsItsTextAndSaysWhy)
{
    RenameRules rules;
    // The pattern recurses without end on a name that does not start with "a", and Perl dies there.
    rules.oldName.steps = {pattern(u"^(?:a|(?R))"_s, u"$&"_s), InsertStep{0, u"+"_s}};
    const NamedRows named = name(rules, {u"a.txt"_s, u"b.txt"_s});
    EXPECT_EQ(newNames(named), (QStringList{u"+a.txt"_s, u"+b.txt"_s}));
    EXPECT_FALSE(named.failures.contains(0));
    ASSERT_TRUE(named.failures.contains(1));
    EXPECT_TRUE(named.failures[1].message.contains(u"Infinite recursion"_s)) << named.failures[1].message.toStdString();
}

// The preview row is "abc.jpg" with the original name included. An insert at 4 lies past "abc", so
// the preview shows the step's error instead of a name; with the insert at 0 it shows prefix, step
// result and extension: "q_xabc.jpg".
TEST_F(StepChainTest, ThePreviewShowsWhyAStepMakesNoName)
{
    addRows({u"abc.jpg"_s});
    window.inc_original_name.setState(Button::OnState);
    app.name_steps = {InsertStep{4, u"x"_s}};
    // The preview is read after this edit of the prefix, which follows each change of the steps.
    EngineWindow::edit(window.prefix, u"p_"_s);
    EXPECT_TRUE(window.preview_name.stringValue().startsWith(u"the step --insert '4:x' cannot apply"_s))
        << window.preview_name.stringValue().toStdString();
    app.name_steps = {InsertStep{0, u"x"_s}};
    EngineWindow::edit(window.prefix, u"q_"_s);
    EXPECT_EQ(window.preview_name.stringValue(), u"q_xabc.jpg"_s);
}

} // namespace
