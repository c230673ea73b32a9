// What a replacement does: how its text reads, what the confined compartment makes of each match,
// which matches it replaces, and the replacements stopped before anything is named.
#include "engine/MatchChoice.h"
#include "engine/PatternSearch.h"
#include "engine/Replacement.h"
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

using namespace Qt::StringLiterals;

namespace {

// readReplacement splits a replacement into literal, group, number and case-marker pieces. A group
// can be written $1, ${2}, \3 or {4}. $&, $0 and \0 give an empty GroupPiece, which stands for the
// whole match. A NumberPiece holds a group, an offset and a width, so {2+10} holds offset 10 and
// {1-1} holds offset -1. Names in braces that are not followed by a sign or padding stay plain
// text.
TEST(ReplacementTest, ReadsIntoPieces)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<ReplacementPiece> pieces;
    } const cases[] = {
        {"plain text with @ and a variable", u"icon@2x $HOME"_s, {LiteralPiece{u"icon@2x $HOME"_s}}},
        {"groups in every spelling", u"$1${2}\\3{4}$&$0\\0"_s,
         {GroupPiece{{1, {}}}, GroupPiece{{2, {}}}, GroupPiece{{3, {}}}, GroupPiece{{4, {}}}, GroupPiece{}, GroupPiece{},
          GroupPiece{}}},
        {"a group of two digits", u"$12"_s, {GroupPiece{{12, {}}}}},
        {"a group followed by a digit", u"${1}0"_s, {GroupPiece{{1, {}}}, LiteralPiece{u"0"_s}}},
        {"named groups", u"$+{year}-{month:02}"_s,
         {GroupPiece{{0, u"year"_s}}, LiteralPiece{u"-"_s}, NumberPiece{{0, u"month"_s}, 0, 2}}},
        {"a name alone in braces is text", u"{draft} q{x}"_s, {LiteralPiece{u"{draft} q{x}"_s}}},
        {"numbers", u"{1:03}{2+10}{1-1}{n+5:02}"_s,
         {NumberPiece{{1, {}}, 0, 3}, NumberPiece{{2, {}}, 10, 0}, NumberPiece{{1, {}}, -1, 0}, NumberPiece{{0, u"n"_s}, 5, 2}}},
        {"case markers", u"\\u\\L$1\\E\\Ux\\l"_s,
         {CaseMarker::UpperNext, CaseMarker::Lower, GroupPiece{{1, {}}}, CaseMarker::End, CaseMarker::Upper,
          LiteralPiece{u"x"_s}, CaseMarker::LowerNext}},
        {"escaped signs", u"\\{1\\}\\$1\\\\\\@"_s, {LiteralPiece{u"{1}$1\\@"_s}}},
        {"braces that start no group", u"{} { x } {[ 1 ]} {1,2}"_s, {LiteralPiece{u"{} { x } {[ 1 ]} {1,2}"_s}}},
        {"a dollar that starts no group", u"$ ${x} $+ US$"_s, {LiteralPiece{u"$ ${x} $+ US$"_s}}},
        {"a backslash at the end", u"a\\"_s, {LiteralPiece{u"a\\"_s}}},
        {"characters by their codes", u"\\x{e9}\\x41\\x{1F600}\\x{D800}"_s, {LiteralPiece{u"éA\U0001F600"_s + QChar(0xD800)}}},
    };
    for (const Case& c : cases) {
        const auto read = readReplacement(c.text);
        ASSERT_TRUE(std::holds_alternative<Replacement>(read)) << c.name << ": " << std::get<QString>(read).toStdString();
        EXPECT_EQ(std::get<Replacement>(read).pieces, c.pieces) << c.name;
    }
}

// Each refusal starts by quoting the whole replacement and then says what would not read. Padding
// needs a leading zero, so "{1:3}" is refused. A width of 999 is past the limit of 255 digits. A
// group number of eleven digits is refused at reading time, before any pattern is known.
TEST(ReplacementTest, RefusesWhatWouldLoseTextWithOneLine)
{
    struct Case {
        const char* name;
        QString text;
        QString saying;
    } const cases[] = {
        {"a character code past Unicode", u"\\x{110000}"_s, u"the replacement \"\\x{110000}\" holds a \\x that names no character"_s},
        {"an escape of a letter", u"a\\nb"_s, u"the replacement \"a\\nb\" holds the escape \\n, which stands for nothing here"_s},
        {"padding without its zero", u"{1:3}"_s, u"the replacement \"{1:3}\" holds \"{1:3}\", which is no number of a group"_s},
        {"a sum without its number", u"x{1+}"_s, u"the replacement \"x{1+}\" holds \"{1+}\", which is no number of a group"_s},
        {"an unclosed number", u"{1+2"_s, u"the replacement \"{1+2\" holds \"{1+2\", which is no number of a group"_s},
        {"padding past any name", u"{1:0999}"_s, u"the replacement \"{1:0999}\" pads a number to more than 255 digits"_s},
        {"a group no pattern has", u"$12345678901"_s, u"the replacement \"$12345678901\" refers to group 12345678901"_s},
    };
    for (const Case& c : cases) {
        const auto read = readReplacement(c.text);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.name;
        EXPECT_TRUE(std::get<QString>(read).startsWith(c.saying)) << c.name << ": " << std::get<QString>(read).toStdString();
    }
}

// limit(n) replaces the first n matches, or the last -n matches when n is negative. only(k)
// replaces just the k-th match, counted from the end when k is negative. In "x-y-z-w", which holds
// three dashes, only(-2) picks the middle dash just as only(2) does, and only(4) or only(-4) picks
// none.
TEST(MatchChoiceTest, LiteralFindsReplaceTheChosenMatches)
{
    struct Case {
        const char* name;
        MatchChoice choice;
        QString expected;
    } const cases[] = {
        {"all", {}, u"x_y_z_w"_s},
        {"the first", MatchChoice::limit(1), u"x_y-z-w"_s},
        {"the first two", MatchChoice::limit(2), u"x_y_z-w"_s},
        {"more than there are", MatchChoice::limit(9), u"x_y_z_w"_s},
        {"the last", MatchChoice::limit(-1), u"x-y-z_w"_s},
        {"the last two", MatchChoice::limit(-2), u"x-y_z_w"_s},
        {"only the second", MatchChoice::only(2), u"x-y_z-w"_s},
        {"only the second from the end", MatchChoice::only(-2), u"x-y_z-w"_s},
        {"only one past the end", MatchChoice::only(4), u"x-y-z-w"_s},
        {"only one before the start", MatchChoice::only(-4), u"x-y-z-w"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replacedLiterally(u"x-y-z-w"_s, u"-"_s, u"_"_s, Qt::CaseSensitive, c.choice), c.expected) << c.name;
    // Ignoring case, all three letters match, so only(2) replaces the capital "A".
    EXPECT_EQ(replacedLiterally(u"aAa"_s, u"a"_s, u"o"_s, Qt::CaseInsensitive, MatchChoice::only(2)), u"aoa"_s);
}

// Runs substitutions through the app's user_code compartment. `failure` is reset before each call
// so that a reason left over from an earlier case cannot be read for a later one.
class ReplacementRunTest : public EngineTest {
protected:
    Value replaced(const QString& subject, const QString& pattern, const QString& replacement,
                   MatchChoice choice = {}, bool consideringCase = true)
    {
        failure.reset();
        // The result comes back as a Value, and any reason it could not name the subject is left
        // in `failure`.
        return substitute(*app.user_code, {pattern, replacement, consideringCase, choice}, subject, failure);
    }

    /// The answers to `subjects` asked in one block, as a batch asks them.
    TextAnswers replacedInBlock(const QStringList& subjects, const QString& pattern, const QString& replacement,
                                MatchChoice choice = {})
    {
        failure.reset();
        TextAnswers answers;
        // substituteAll hands its answers back in blocks through the callback. The callback
        // appends each block in the order it arrives, so the result lines up with `subjects`.
        substituteAll(*app.user_code, {pattern, replacement, true, choice}, QList<QStringView>(subjects.cbegin(), subjects.cend()),
                      subjects.size(), [&](qsizetype, TextAnswers&& block) { answers += block; }, failure);
        return answers;
    }

    std::optional<QString> failure;
};

// Every case is run once on its own and once as a block of two identical rows, and both ways must
// give the same name.
TEST_F(ReplacementRunTest, PutsThePiecesTogetherForEachMatch)
{
    struct Case {
        const char* name;
        QString subject, pattern, replacement;
        QString expected;
    } const cases[] = {
        {"an at sign stays", u"icon.png"_s, u"icon"_s, u"icon@2x"_s, u"icon@2x.png"_s},
        {"an at sign before a word stays", u"icon"_s, u"icon"_s, u"icon@home"_s, u"icon@home"_s},
        {"a variable stays as written", u"dir"_s, u"dir"_s, u"$HOME/${USER}"_s, u"$HOME/${USER}"_s},
        {"groups", u"2024-05-06"_s, u"(\\d+)-(\\d+)-(\\d+)"_s, u"$3.${2}.\\1 [$&]"_s, u"06.05.2024 [2024-05-06]"_s},
        {"a group that did not take part is empty", u"ab"_s, u"(a)|(b)"_s, u"<$1$2>"_s, u"<a><b>"_s},
        {"named groups", u"v12"_s, u"(?<n>\\d+)"_s, u"$+{n}:{n:04}"_s, u"v12:0012"_s},
        {"upper and lower case up to \\E", u"ab cd"_s, u"(\\w+) (\\w+)"_s, u"\\U$1\\E \\L$2X"_s, u"AB cdx"_s},
        {"the next letter only", u"mcdonald"_s, u"(mc)(\\w+)"_s, u"\\u$1\\u$2"_s, u"McDonald"_s},
        {"the next letter of a lower-cased group", u"ÉCOLE"_s, u".+"_s, u"\\u\\L$&"_s, u"École"_s},
        {"padding", u"scan7"_s, u"(\\d+)"_s, u"{1:03}"_s, u"scan007"_s},
        {"padding keeps longer numbers", u"scan12345"_s, u"(\\d+)"_s, u"{1:03}"_s, u"scan12345"_s},
        {"adding", u"page9"_s, u"(\\d+)"_s, u"{1+10}"_s, u"page19"_s},
        {"taking away, padded", u"page010"_s, u"(\\d+)"_s, u"{1-1:03}"_s, u"page009"_s},
        {"below zero", u"t2"_s, u"(\\d+)"_s, u"{1-5:03}"_s, u"t-03"_s},
        {"every match its own number", u"1-2-3"_s, u"(\\d)"_s, u"{1+1}"_s, u"2-3-4"_s},
        {"a literal brace", u"x"_s, u"x"_s, u"\\{1}"_s, u"{1}"_s},
        {"a brace that starts no group", u"x"_s, u"x"_s, u"{ }"_s, u"{ }"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaced(c.subject, c.pattern, c.replacement), Value(c.expected)) << c.name;
        EXPECT_FALSE(failure) << c.name << ": " << failure->toStdString();
        // A block of rows is put together by a loop of its own, which must give the same names.
        const TextAnswer answer{c.expected, false};
        EXPECT_EQ(replacedInBlock({c.subject, c.subject}, c.pattern, c.replacement), TextAnswers({answer, answer})) << c.name;
        EXPECT_FALSE(failure) << c.name << ": " << failure->toStdString();
    }
}

// In "1a2b3" each of the three digits is a match. limit(-7) asks for more of the last matches than
// exist, so all three are replaced. only(4) and only(-4) fall outside the matches and replace
// none.
TEST_F(ReplacementRunTest, ReplacesTheChosenMatches)
{
    struct Case {
        const char* name;
        MatchChoice choice;
        QString expected;
    } const cases[] = {
        {"all", {}, u"<1>a<2>b<3>"_s},
        {"the first", MatchChoice::limit(1), u"<1>a2b3"_s},
        {"the first two", MatchChoice::limit(2), u"<1>a<2>b3"_s},
        {"the last", MatchChoice::limit(-1), u"1a2b<3>"_s},
        {"the last two", MatchChoice::limit(-2), u"1a<2>b<3>"_s},
        {"more than there are", MatchChoice::limit(-7), u"<1>a<2>b<3>"_s},
        {"only the second", MatchChoice::only(2), u"1a<2>b3"_s},
        {"only the last", MatchChoice::only(-1), u"1a2b<3>"_s},
        {"only one past the end", MatchChoice::only(4), u"1a2b3"_s},
        {"only one before the start", MatchChoice::only(-4), u"1a2b3"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaced(u"1a2b3"_s, u"(\\d)"_s, u"<$1>"_s, c.choice), Value(c.expected)) << c.name;
        EXPECT_EQ(replacedInBlock({u"1a2b3"_s}, u"(\\d)"_s, u"<$1>"_s, c.choice), TextAnswers({{c.expected, false}})) << c.name;
    }
    // Plain text takes the same choice, and so does a search that ignores case.
    EXPECT_EQ(replaced(u"aAa"_s, u"a"_s, u"o"_s, MatchChoice::limit(-1), false), Value(u"aAo"_s));
    EXPECT_EQ(replaced(u"aAa"_s, u"a"_s, u"o"_s, MatchChoice::only(2), false), Value(u"aoa"_s));
}

// When a captured group is not a whole number, the single-subject call returns a Value of kind
// Array and sets `failure`. The reason names the replacement, the subject and the group's text.
TEST_F(ReplacementRunTest, AGroupWithNoNumberStopsTheBatchAndSaysWhere)
{
    EXPECT_EQ(replaced(u"IMG_ab"_s, u"_(\\w+)"_s, u"{1+1}"_s).kind(), Value::Kind::Array);
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, u"the replacement \"{1+1}\" cannot name \"IMG_ab\": group 1 holds \"ab\", which is no whole number"_s);
    // A group that took no part holds no number either.
    replaced(u"b"_s, u"(a)?b"_s, u"{1:02}"_s);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->endsWith(u"group 1 holds \"\", which is no whole number"_s)) << failure->toStdString();
    // Many rows at once: the batch stops at the first row without a number.
    const QStringList subjects{u"a1"_s, u"bx"_s, u"c3"_s};
    const QList<QStringView> views(subjects.cbegin(), subjects.cend());
    std::optional<QString> batchFailure;
    // For the three rows, group 1 holds "1", "x" and "3". The batch returns false at "bx", and the
    // reason names that row.
    const bool answered = substituteAll(*app.user_code, {u"^.(.)"_s, u"{1:02}"_s, true, {}}, views, 10,
                                        [](qsizetype, TextAnswers&&) {}, batchFailure);
    EXPECT_FALSE(answered);
    ASSERT_TRUE(batchFailure);
    EXPECT_TRUE(batchFailure->contains(u"cannot name \"bx\""_s)) << batchFailure->toStdString();
}

// checkPatternRule checks the pattern and the replacement together before any file is named. It
// reports groups or names the pattern lacks, replacements that do not read, and patterns that do
// not compile. A rule that passes gets no reason.
TEST_F(ReplacementRunTest, ARuleIsCheckedBeforeAnythingIsNamed)
{
    struct Case {
        const char* name;
        QString pattern, replacement;
        QString saying; ///< the start of the problem; empty: none
    } const cases[] = {
        {"groups the pattern has", u"(a)(?<b>b)"_s, u"$1$2{b+1}$+{b}{2:03}$&"_s, QString()},
        {"code in a replacement is text", u"a"_s, u"@{[ system 1 ]}"_s, QString()},
        {"a group past the pattern's", u"(a)"_s, u"$2"_s,
         u"the replacement \"$2\" refers to group 2, which the search pattern \"(a)\" does not have"_s},
        {"a number of a group past the pattern's", u"a"_s, u"{1+1}"_s,
         u"the replacement \"{1+1}\" refers to group 1, which the search pattern \"a\" does not have"_s},
        {"a name the pattern lacks, as a literal brace might be meant", u"(a)"_s, u"{old:02}"_s,
         u"the replacement \"{old:02}\" refers to group old, which the search pattern \"(a)\" does not have (\\{ is a literal brace"_s},
        {"a replacement that does not read", u"a"_s, u"\\d"_s, u"the replacement \"\\d\" holds the escape \\d"_s},
        {"a pattern that does not compile", u"(a"_s, u"$1"_s, u"the search pattern \"(a\" does not compile: Unmatched ("_s},
    };
    for (const Case& c : cases) {
        const auto problem = checkPatternRule(*app.user_code, {c.pattern, c.replacement, true, {}});
        if (c.saying.isEmpty()) {
            EXPECT_FALSE(problem) << c.name << ": " << problem->toStdString();
            continue;
        }
        ASSERT_TRUE(problem) << c.name;
        // Only the start of the reason is compared. For a pattern that does not compile, the
        // compiler's own message follows "does not compile:".
        EXPECT_TRUE(problem->startsWith(c.saying)) << c.name << ": " << problem->toStdString();
    }
}

} // namespace
