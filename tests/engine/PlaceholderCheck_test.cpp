/*
 * Checks placeholderProblem against a table of prefix and suffix texts, each run as its own
 * parameterised case against one VOKApplication that the whole suite shares and that is built from
 * the standard test bundle. A case with an empty `problem` must get no reason back. Any other case
 * must get a reason that holds the given fragment and fits on one line. The table covers brace and
 * guillemet spellings, words in braces that stay text, unknown layout tokens, placeholders left
 * open and bad date conversions.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/TestBundle.h"

#include "engine/PlaceholderCheck.h"
#include "engine/VOKApplication.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the table. `what` is the label printed for the row, and `problem` is compared as a
// fragment only, so the wording around it can differ.
struct PlaceholderCase {
    const char* what;
    QString text;
    QString problem; ///< a part of the reason; empty: the text is fine
};

// gtest finds this overload by argument lookup and prints only the row's label when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const PlaceholderCase& c, std::ostream* os)
{
    *os << c.what;
}

class PlaceholderCheck : public testing::TestWithParam<PlaceholderCase> {
protected:
    // The bundle has to exist before the engine, because the engine is constructed from
    // bundle->bundle(). Both are made once for all rows.
    static void SetUpTestSuite() { bundle = TestBundle::standard(); engine = new VOKApplication(bundle->bundle()); }
    // Teardown runs in the reverse order of setup, so the engine is deleted before the bundle it
    // was made from is released.
    static void TearDownTestSuite()
    {
        delete engine;
        bundle.reset();
    }
    static inline std::unique_ptr<TestBundle> bundle;
    static inline VOKApplication* engine = nullptr;
};

TEST_P(PlaceholderCheck, FindsWhatWouldGoIntoNamesAsTyped)
{
    const PlaceholderCase& c = GetParam();
    // A text that is fine yields std::nullopt. Otherwise the result is a reason, for example the
    // "{# {#}" row yields a reason saying the first "{#" is not closed, even though a closed
    // counter follows it.
    const std::optional<QString> problem = placeholderProblem(c.text, *engine);
    if (c.problem.isEmpty()) {
        EXPECT_EQ(problem, std::nullopt);
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(c.problem)) << problem->toStdString();
    // Each reason must be a single line, whatever placeholder it names.
    EXPECT_FALSE(problem->contains(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlaceholderCheck,
    testing::Values(
        PlaceholderCase{"plain text", u"IMG_"_s, {}},
        PlaceholderCase{"every ASCII placeholder", u"{#} {folder} {date %Y%m%d} {YYYY-MM-DD} {DD-MM} {meta:Model}"_s, {}},
        PlaceholderCase{"every guillemet placeholder", u"«#» «ƒ» «date %F %T» «YYYY-MM-DD» «meta:ISO»"_s, {}},
        PlaceholderCase{"words in braces are text", u"{draft} «Bonjour» {a}"_s, {}},
        PlaceholderCase{"a lone brace is text", u"x{ y}"_s, {}},
        PlaceholderCase{"a percent sign written as such", u"{date 100%% %Y}"_s, {}},
        PlaceholderCase{"a layout token that does not exist", u"{YYYY-MM}_"_s, u"unknown placeholder “{YYYY-MM}”"_s},
        PlaceholderCase{"the same in guillemets", u"«YYYY-MM»"_s, u"unknown placeholder “«YYYY-MM»”"_s},
        PlaceholderCase{"a date without its format", u"{date}"_s, u"unknown placeholder “{date}”"_s},
        PlaceholderCase{"a counter left open", u"{#"_s, u"“{#” is not closed"_s},
        PlaceholderCase{"a counter left open before another", u"{# {#}"_s, u"is not closed"_s},
        PlaceholderCase{"a guillemet left open", u"«date %Y"_s, u"is not closed with “»”"_s},
        PlaceholderCase{"a conversion that does not exist", u"{date %Q}"_s, u"“%Q” in “{date %Q}”"_s},
        PlaceholderCase{"a percent sign at the end", u"«date %Y%»"_s, u"“%” in"_s}));

} // namespace
