/*
 * Tests the rename-list and editor helpers of the command-line tool from their inputs to their
 * exact results. readRenameList turns a TAB or CSV list into numbered renames, namesForEditing and
 * readEditedNames carry names out to a text editor and back, renameListProblem checks renames
 * already placed in folders, and splitShellWords with chosenEditor turn a command text into the
 * editor's words. Each helper returns a std::variant whose QString alternative is the error text.
 * Every test checks which alternative it got before std::get, so a wrong result fails with the
 * message instead of throwing std::bad_variant_access.
 */
#include "cli/EditorCommand.h"
#include "cli/RenameList.h"
#include "platform/FileNames.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Makes a QString from the UTF-8 bytes of a literal, so the non-ASCII literals in the expectations
// compare equal to text the helpers decode from the same bytes.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// ---- Reading a list file ----

struct ListCase {
    // Label of the case, printed by PrintTo as the parameter's name in test output.
    const char* what;
    // The raw bytes of a list file, given as the helper would read them from disk.
    QByteArray bytes;
    // The expected renames in order, each as {line number counted from 1, item, new name}.
    QList<ListedRename> expected;
};

// gtest prints a parameter through a PrintTo overload in its namespace, so a failing case shows
// its label instead of a dump of its bytes.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.what;
}

class ListReading : public testing::TestWithParam<ListCase> {};

TEST_P(ListReading, GivesEachLinesRename)
{
    const ListCase& c = GetParam();
    const auto read = readRenameList(c.bytes);
    // The streamed message is only evaluated when the assertion fails, that is when the variant
    // holds the error text, so std::get<QString> there cannot throw.
    ASSERT_TRUE(std::holds_alternative<QList<ListedRename>>(read)) << std::get<QString>(read).toStdString();
    const auto& renames = std::get<QList<ListedRename>>(read);
    // Checked first and fatally, so the loop below never indexes past the end of c.expected.
    ASSERT_EQ(renames.size(), c.expected.size());
    for (qsizetype i = 0; i < renames.size(); ++i) {
        // Streaming the index names the row that differs.
        EXPECT_EQ(renames[i].line, c.expected[i].line) << i;
        EXPECT_EQ(renames[i].item, c.expected[i].item) << i;
        EXPECT_EQ(renames[i].newName, c.expected[i].newName) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListReading,
    testing::Values(
        ListCase{"TAB lines", "a.jpg\tb.jpg\nsub/c d.jpg\te, f.jpg\n",
                 {{1, u("a.jpg"), u("b.jpg")}, {2, u("sub/c d.jpg"), u("e, f.jpg")}}},
        ListCase{"without a last line break", "a\tb", {{1, u("a"), u("b")}}},
        ListCase{"empty lines passed over, counted", "\na\tb\n\nc\td\n", {{2, u("a"), u("b")}, {4, u("c"), u("d")}}},
        ListCase{"CR LF endings and a byte-order mark", "\xEF\xBB\xBF" "a,b\r\nc,d\r\n", {{1, u("a"), u("b")}, {2, u("c"), u("d")}}},
        ListCase{"CSV quotes keep commas and quotes", "\"a, b.txt\",\"say \"\"hi\"\".txt\"\n",
                 {{1, u("a, b.txt"), u("say \"hi\".txt")}}},
        ListCase{"CSV empty quoted field", "a,\"\"", {{1, u("a"), u("")}}},
        ListCase{"a TAB anywhere makes every line a TAB line", "a,1\tb,2\n", {{1, u("a,1"), u("b,2")}}},
        ListCase{"names that are not UTF-8 keep their bytes", "caf\xE9\tcafe\n",
                 {{1, fileNameToText("caf\xE9"), u("cafe")}}},
        ListCase{"empty list", "", {}}));

// Label of the case, shown through PrintTo.
struct ListErrorCase {
    const char* what;
    // The list bytes that must be refused.
    QByteArray bytes;
    // The whole error text expected, compared exactly, line number included.
    const char* error;
};

void PrintTo(const ListErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class ListErrors : public testing::TestWithParam<ListErrorCase> {};

TEST_P(ListErrors, NameTheLine)
{
    // Each error names the first line that fails and stops the read, so one text is expected per
    // input.
    const auto read = readRenameList(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<QString>(read));
    EXPECT_EQ(std::get<QString>(read), u(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListErrors,
    testing::Values(
        ListErrorCase{"a TAB line without its TAB", "a\tb\nc\n", "line 2: a line is OLD<TAB>NEW: one TAB, not 0"},
        ListErrorCase{"two TABs", "a\tb\tc\n", "line 1: a line is OLD<TAB>NEW: one TAB, not 2"},
        ListErrorCase{"CSV of one field", "a,b\nc\n",
                      "line 2: a line is OLD,NEW: two names, not 1 (quote a name that holds a comma)"},
        ListErrorCase{"CSV of three fields", "a,b,c\n",
                      "line 1: a line is OLD,NEW: two names, not 3 (quote a name that holds a comma)"},
        ListErrorCase{"quote left open", "\"a,b\n", "line 1: a quoted name has no closing quote"},
        ListErrorCase{"text after a closing quote", "\"a\"x,b\n",
                      "line 1: text follows a closing quote (a quote inside a quoted name is written twice)"},
        ListErrorCase{"quote in an unquoted name", "a\"b,c\n",
                      "line 1: a quote inside a name that is not quoted (quote the whole name, the quote twice)"},
        ListErrorCase{"no item", "\tb\n", "line 1: the item to rename is empty"}));

// ---- Names through an editor ----

TEST(EditedNames, GoOutAndComeBackByteForByte)
{
    // The names mix plain text, a byte that is not UTF-8 (through fileNameToText) and blanks at
    // both ends, to show that none of these is lost on the way out or back.
    const QStringList names = {u("a.jpg"), fileNameToText("caf\xE9.txt"), u(" spaced ")};
    const auto text = namesForEditing(names);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(text));
    // One name per line, each ending in "\n", with the odd byte written back as itself and the
    // blanks kept.
    EXPECT_EQ(std::get<QByteArray>(text), QByteArray("a.jpg\ncaf\xE9.txt\n spaced \n"));
    // The second argument is the number of names that went out; the edited text must still hold
    // that many lines.
    const auto read = readEditedNames(std::get<QByteArray>(text), names.size());
    ASSERT_TRUE(std::holds_alternative<QStringList>(read));
    EXPECT_EQ(std::get<QStringList>(read), names);
}

TEST(EditedNames, TakeAnEditorsLineEndings)
{
    // CR LF endings, and empty lines an editor leaves at the end.
    const auto read = readEditedNames("x\r\ny\r\n\n\n", 2);
    ASSERT_TRUE(std::holds_alternative<QStringList>(read));
    // The CR of each line is dropped and the empty lines after the last name are not counted, so
    // two lines come back for the two names asked.
    EXPECT_EQ(std::get<QStringList>(read), QStringList({u("x"), u("y")}));
}

TEST(EditedNames, RefuseAChangedLineCount)
{
    // One line fewer and one line more than the two names asked are both refused.
    for (const QByteArray& edited : {QByteArray("a\n"), QByteArray("a\nb\nc\n")}) {
        const auto read = readEditedNames(edited, 2);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << edited.constData();
        // Only the start of the message is fixed, so its counts can be worded freely after it.
        EXPECT_TRUE(std::get<QString>(read).startsWith(u("the edited list has"))) << std::get<QString>(read).toStdString();
    }
}

TEST(EditedNames, RefuseANameThatHoldsALineBreak)
{
    // A name holding "\n" cannot be one line of the edited text, so namesForEditing returns the
    // error alternative instead of bytes.
    EXPECT_TRUE(std::holds_alternative<QString>(namesForEditing({u("a"), u("two\nlines")})));
}

// ---- The checks of a list ----

struct ProblemCase {
    const char* what;
    // Each entry is {line, folder, item, new name}, with the folder written ending in "/".
    QList<ListedName> names;
    // std::nullopt when the list has no problem, otherwise the text of the first problem found.
    std::optional<QString> expected;
};

void PrintTo(const ProblemCase& c, std::ostream* os)
{
    *os << c.what;
}

class ListProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(ListProblems, NameTheLines)
{
    // The std::optional results compare directly, so one check covers both "no problem" and the
    // exact message.
    EXPECT_EQ(renameListProblem(GetParam().names), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListProblems,
    testing::Values(
        ProblemCase{"renames that can go to the plan",
                    {{1, u("/f/"), u("a"), u("b")}, {2, u("/f/"), u("b"), u("a")}, {3, u("/g/"), u("a"), u("b")}},
                    std::nullopt},
        ProblemCase{"an empty name", {{1, u("/f/"), u("a"), u("b")}, {2, u("/f/"), u("c"), u("")}},
                    u("line 2: the new name of /f/c is empty")},
        ProblemCase{"a slash", {{4, u("/f/"), u("a"), u("x/y")}},
                    u("line 4: the new name \"x/y\" holds a \"/\": an item is renamed within its folder")},
        ProblemCase{"one item twice", {{1, u("/f/"), u("a"), u("b")}, {3, u("/f/"), u("a"), u("c")}},
                    u("lines 1 and 3 both rename /f/a")},
        ProblemCase{"one name twice", {{1, u("/f/"), u("a"), u("x")}, {2, u("/f/"), u("b"), u("x")}},
                    u("lines 1 and 2 both name an item \"x\" in /f/")},
        ProblemCase{"a name a line keeps", {{1, u("/f/"), u("a"), u("b")}, {2, u("/f/"), u("b"), u("b")}},
                    u("lines 1 and 2 both name an item \"b\" in /f/")}));

// ---- The editor's command ----

struct WordsCase {
    const char* what;
    // The command text as it would be given in the environment.
    const char* command;
    // The words expected after splitting, quotes and escapes removed.
    QStringList words;
};

void PrintTo(const WordsCase& c, std::ostream* os)
{
    *os << c.what;
}

class EditorWords : public testing::TestWithParam<WordsCase> {};

TEST_P(EditorWords, SplitAsAShellSplits)
{
    // u() keeps the non-ASCII bytes of a command as characters before the split.
    const auto words = splitShellWords(u(GetParam().command));
    // As in the list tests, the error text is only read when the result is not a word list.
    ASSERT_TRUE(std::holds_alternative<QStringList>(words)) << std::get<QString>(words).toStdString();
    EXPECT_EQ(std::get<QStringList>(words), GetParam().words);
}

// Single quotes keep everything up to the next single quote, backslashes included. Inside double
// quotes a backslash is dropped before a double quote or "$" but kept before other characters, so
// "\x" stays "\x". Outside quotes a backslash makes the next character literal. Quoted parts join
// the word they touch, as "--opt='a b'c" gives one word. Nothing is expanded: "~", "$EDITOR", "*"
// and backticks stay literal, and a backtick group is split at its blanks like any other text.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditorWords,
    testing::Values(
        WordsCase{"one word", "vi", {u("vi")}},
        WordsCase{"arguments, blanks around", "  code  --wait\t-n ", {u("code"), u("--wait"), u("-n")}},
        WordsCase{"single quotes keep everything", "'/opt/My Editor/ed' '$HOME \\x'", {u("/opt/My Editor/ed"), u("$HOME \\x")}},
        WordsCase{"double quotes drop the escaping backslash", "\"a \\\"b\\\" \\$c \\x\"", {u("a \"b\" $c \\x")}},
        WordsCase{"backslash outside quotes", "my\\ editor \\'", {u("my editor"), u("'")}},
        WordsCase{"quotes joined to a word", "--opt='a b'c", {u("--opt=a bc")}},
        WordsCase{"nothing expanded", "~/ed $EDITOR `rm -rf x` *", {u("~/ed"), u("$EDITOR"), u("`rm"), u("-rf"), u("x`"), u("*")}},
        WordsCase{"an empty quoted word", "ed ''", {u("ed"), u("")}}));

TEST(EditorWords, RefuseAQuoteLeftOpen)
{
    // A quote left open in either form is refused, and so is a command of blanks alone, which
    // holds no words.
    for (const char* command : {"ed 'a", "ed \"a", "   "})
        EXPECT_TRUE(std::holds_alternative<QString>(splitShellWords(u(command)))) << command;
}

TEST(ChosenEditor, IsVisualBeforeEditor)
{
    // The first command wins when given, and its words come back split.
    EXPECT_EQ(std::get<QStringList>(chosenEditor(u("code --wait"), u("nano"))), QStringList({u("code"), u("--wait")}));
    // A null first command falls back to the second.
    EXPECT_EQ(std::get<QStringList>(chosenEditor(QString(), u("nano"))), QStringList({u("nano")}));
    // With neither command set the result is the error alternative, not an empty word list.
    EXPECT_TRUE(std::holds_alternative<QString>(chosenEditor(QString(), QString())));
}

} // namespace
