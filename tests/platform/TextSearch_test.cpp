/*
 * Runs findText over a table of SearchCase rows, one parameterized test per row, and checks the
 * range returned under literal and canonical comparison. Under Canonical, the precomposed and
 * decomposed forms of a letter match, marks in either order match, and a combining sequence is
 * never split. Ranges are counted in the subject's UTF-16 units.
 */
#include "platform/TextSearch.h"

#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The same é written as one code unit; eCombining writes it as e plus a combining acute, two units
// that the expected ranges count.
const QString eAcute = QStringLiteral("\u00e9");
const QString eCombining = QStringLiteral("e\u0301");

struct SearchCase {
    const char* name;
    QString subject;
    QString needle;
    Comparison comparison;
    qsizetype from;
    // An empty optional means the needle was not found; a TextRange gives a start and a length, so
    // {1, 1} is the dot at index 1.
    std::optional<TextRange> expected;
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindTextTest : public testing::TestWithParam<SearchCase> {};

TEST_P(FindTextTest, FindsTheExpectedRange)
{
    const auto& c = GetParam();
    EXPECT_EQ(findText(c.subject, c.needle, c.comparison, c.from), c.expected) << c.name;
}

// In "canonical precomposed in decomposed", the range {3, 2} covers both the e and its mark;
// "canonical from past the match" starts at 2, after the é at index 1, so nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextTest,
    testing::Values(
        SearchCase{"literal ascii", QStringLiteral("a.b.c"), QStringLiteral("."), Comparison::Literal, 0, TextRange{1, 1}},
        SearchCase{"from skips earlier", QStringLiteral("a.b.c"), QStringLiteral("."), Comparison::Literal, 2, TextRange{3, 1}},
        SearchCase{"empty needle never found", QStringLiteral("abc"), QString(), Comparison::Canonical, 0, std::nullopt},
        SearchCase{"empty needle in empty subject", QString(), QString(), Comparison::Literal, 0, std::nullopt},
        SearchCase{"case sensitive", QStringLiteral("ABC"), QStringLiteral("b"), Comparison::Canonical, 0, std::nullopt},
        SearchCase{"literal precomposed vs decomposed", u"caf" + eCombining, eAcute, Comparison::Literal, 0, std::nullopt},
        SearchCase{"canonical precomposed in decomposed", u"caf" + eCombining + u"!", eAcute, Comparison::Canonical, 0,
                   TextRange{3, 2}},
        SearchCase{"canonical decomposed in precomposed", u"caf" + eAcute + u"!", eCombining, Comparison::Canonical, 0,
                   TextRange{3, 1}},
        SearchCase{"canonical does not split a sequence", eCombining, QStringLiteral("e"), Comparison::Canonical, 0,
                   std::nullopt},
        SearchCase{"canonical position after a decomposed letter", eCombining + u"x", QStringLiteral("x"),
                   Comparison::Canonical, 0, TextRange{2, 1}},
        SearchCase{"canonical mark order", QStringLiteral("a\u0323\u0301"), QStringLiteral("a\u0301\u0323"),
                   Comparison::Canonical, 0, TextRange{0, 3}},
        SearchCase{"canonical from past the match", u"x" + eAcute, eCombining, Comparison::Canonical, 2, std::nullopt}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character of a case name becomes '_'.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
