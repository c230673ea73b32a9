/*
 * Table-driven tests for the string helpers: each TextCase row pairs a deferred call with the text
 * it must return, where nullopt means absent. Rows are grouped into named instantiations of one
 * parameterized test. Separate tests cover containsString and the range error of snr_batch.
 */
#include "support/VOK_NSStringAdditions.h"

#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace VOK_NSStringAdditions;

namespace {

// Decodes UTF-8 literals so that non-ASCII source text such as accented letters reaches QString
// intact.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An empty optional, passed wherever a row needs an absent subject.
const std::optional<QString> absent;
// The same letter precomposed and decomposed: canonically equivalent, but different code units and
// lengths (1 and 2).
const QString eAcute = QStringLiteral("\u00e9");
const QString eCombining = QStringLiteral("e\u0301");

// One row: an operation on a subject and the text it must give (nullopt: absent).
struct TextCase {
    const char* what;
    // Wrapped in std::function so the call runs inside the test body, where a failure or throw is
    // reported against its row.
    std::function<std::optional<QString>()> run;
    std::optional<QString> expected;
};

// Found by argument-dependent lookup; gtest uses it to print a row by its description instead of
// raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextOperations : public testing::TestWithParam<TextCase> {};

TEST_P(TextOperations, GiveTheExpectedText)
{
    EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what;
}

// snr replaces literally and case-sensitively, left to right and without overlaps, so "aaa" with
// "aa" gives "ba". It never rescans inserted text, and it does not treat precomposed and
// decomposed forms as equal. snr_batch applies its pairs in order, each to the previous result:
// "ab" becomes "bb", then "cc". Replacements beyond the last search string are ignored.
INSTANTIATE_TEST_SUITE_P(
    Replacement, TextOperations,
    testing::Values(
        TextCase{"dots to hyphens", [] { return snr(u("a.b.c"), u("."), u("-")); }, u("a-b-c")},
        TextCase{"non-overlapping from the start", [] { return snr(u("aaa"), u("aa"), u("b")); }, u("ba")},
        TextCase{"no recursion", [] { return snr(u("aa"), u("a"), u("aa")); }, u("aaaa")},
        TextCase{"case-sensitive", [] { return snr(u("ABC"), u("b"), u("x")); }, u("ABC")},
        TextCase{"literal: precomposed vs decomposed", [] { return snr(eCombining, eAcute, u("x")); }, eCombining},
        TextCase{"empty search", [] { return snr(u("abc"), QString(), u("x")); }, u("abc")},
        TextCase{"empty replacement deletes", [] { return snr(u("a-b-c"), u("-"), QString()); }, u("abc")},
        TextCase{"absent subject", [] { return snr(absent, u("a"), u("b")); }, std::nullopt},
        TextCase{"pairs in turn", [] { return snr_batch(u("ab"), {u("a"), u("b")}, {u("b"), u("c")}); }, u("cc")},
        TextCase{"empty pair lists", [] { return snr_batch(u("ab"), {}, {}); }, u("ab")},
        TextCase{"extra replacements ignored", [] { return snr_batch(u("ab"), {u("a")}, {u("x"), u("y")}); }, u("xb")}));

// substringFromDelim returns the text after the first opening delimiter and up to the next closing
// one. With no opening it returns the whole subject. With no closing it stops one unit short of
// the end: "ab[cde" gives "cd". A closing delimiter before the opening is skipped. In the
// canonical row the 3-unit opening matches 4 units, so the start lands on ">".
INSTANTIATE_TEST_SUITE_P(
    Delimiters, TextOperations,
    testing::Values(
        TextCase{"date format", [] { return substringFromDelim(u("IMG «date %Y» x"), u("«date "), u("»")); }, u("%Y")},
        TextCase{"no closing leaves out the last unit", [] { return substringFromDelim(u("ab[cde"), u("["), u("]")); },
                 u("cd")},
        TextCase{"no opening", [] { return substringFromDelim(u("abc"), u("["), u("]")); }, u("abc")},
        TextCase{"closing before opening not seen", [] { return substringFromDelim(u("]x[y]"), u("["), u("]")); },
                 u("y")},
        TextCase{"opening ends the text", [] { return substringFromDelim(u("ab["), u("["), u("]")); }, QString()},
        // The start moves by the opening argument's own length, not by the length it matched.
        TextCase{"canonical opening", [] { return substringFromDelim(u"<" + eCombining + u">v!", u"<" + eAcute + u">", u("!")); },
                 u(">v")},
        TextCase{"absent", [] { return substringFromDelim(absent, u("["), u("]")); }, std::nullopt}));

// deprefix_string removes the prefix only at the very start, then at most one following space or
// hyphen, so "ab--c" gives "-c". An empty prefix still removes a single leading space or hyphen.
// desuffix_string removes one trailing occurrence. An empty suffix or empty subject changes
// nothing, and an absent subject stays absent.
INSTANTIATE_TEST_SUITE_P(
    PrefixAndSuffix, TextOperations,
    testing::Values(
        TextCase{"exif prefix", [] { return deprefix_string(u("Image Created: 2005:06:07 10:11:12"), u("Image Created: ")); },
                 u("2005:06:07 10:11:12")},
        TextCase{"prefix through the space candidate",
                 [] { return deprefix_string(u("Image Created: 2005:06:07 10:11:12"), u("Image Created:")); },
                 u("2005:06:07 10:11:12")},
        TextCase{"space", [] { return deprefix_string(u("ab c"), u("ab")); }, u("c")},
        TextCase{"hyphen", [] { return deprefix_string(u("ab-c"), u("ab")); }, u("c")},
        TextCase{"bare", [] { return deprefix_string(u("abc"), u("ab")); }, u("c")},
        TextCase{"one hyphen only", [] { return deprefix_string(u("ab--c"), u("ab")); }, u("-c")},
        TextCase{"only at the start", [] { return deprefix_string(u("xabc"), u("ab")); }, u("xabc")},
        TextCase{"empty prefix takes a space", [] { return deprefix_string(u(" x"), QString()); }, u("x")},
        TextCase{"empty prefix takes a hyphen", [] { return deprefix_string(u("-x"), QString()); }, u("x")},
        TextCase{"empty prefix leaves others", [] { return deprefix_string(u("x"), QString()); }, u("x")},
        TextCase{"empty subject", [] { return deprefix_string(QString(), u("a")); }, QString()},
        TextCase{"newline suffix", [] { return desuffix_string(u("2005:06:07\n"), u("\n")); }, u("2005:06:07")},
        TextCase{"suffix once", [] { return desuffix_string(u("xx"), u("x")); }, u("x")},
        TextCase{"empty suffix", [] { return desuffix_string(u("xx"), QString()); }, u("xx")},
        TextCase{"suffix of empty subject", [] { return desuffix_string(QString(), u("x")); }, QString()},
        TextCase{"absent suffix subject", [] { return desuffix_string(absent, u("x")); }, std::nullopt}));

// first_letter returns the first unit, or empty for an empty subject. clean_string keeps only the
// listed characters, so an empty list keeps nothing. clean_string_alt drops the listed characters
// and compares them one character at a time, so a two-character entry never matches.
// clean_string_replace puts the replacement, which may be empty or longer, in place of each listed
// character.
INSTANTIATE_TEST_SUITE_P(
    Cleaning, TextOperations,
    testing::Values(
        TextCase{"first letter", [] { return first_letter(u("Photo")); }, u("P")},
        TextCase{"first letter of one", [] { return first_letter(u("P")); }, u("P")},
        TextCase{"first letter of empty", [] { return first_letter(QString()); }, QString()},
        TextCase{"keep listed", [] { return clean_string(u("a-b_c"), {u("a"), u("b"), u("c")}); }, u("abc")},
        TextCase{"keep with empty list", [] { return clean_string(u("a-b_c"), {}); }, QString()},
        TextCase{"drop listed", [] { return clean_string_alt(u("a-b_c"), {u("-"), u("_")}); }, u("abc")},
        TextCase{"drop with empty list", [] { return clean_string_alt(u("a-b_c"), {}); }, u("a-b_c")},
        TextCase{"drop keeps accents", [] { return clean_string_alt(u("café"), {u("/")}); }, u("café")},
        TextCase{"two-character entry matches nothing", [] { return clean_string_alt(u("ab"), {u("ab")}); }, u("ab")},
        TextCase{"replace by space", [] { return clean_string_replace(u("a-b_c"), {u("-"), u("_")}, u(" ")); }, u("a b c")},
        TextCase{"replace by nothing", [] { return clean_string_replace(u("a-b_c"), {u("-"), u("_")}, QString()); },
                 u("abc")},
        TextCase{"replace by two", [] { return clean_string_replace(u("a-b_c"), {u("-"), u("_")}, u("--")); },
                 u("a--b--c")},
        TextCase{"absent", [] { return clean_string(absent, {u("a")}); }, std::nullopt}));

// remove_percent_ecapes decodes escapes as UTF-8 and leaves "+" alone. It returns absent for a
// truncated escape, a non-hex escape or bytes that are not valid UTF-8. decode_URL_string turns
// "+" into a space and each escape into one code point of that byte value, so C3 A9 gives U+00C3
// U+00A9. Malformed escapes are kept verbatim.
INSTANTIATE_TEST_SUITE_P(
    Decoding, TextOperations,
    testing::Values(
        TextCase{"percent space", [] { return remove_percent_ecapes(u("My%20File")); }, u("My File")},
        TextCase{"percent utf-8", [] { return remove_percent_ecapes(u("caf%C3%A9")); }, u("café")},
        TextCase{"plus stays", [] { return remove_percent_ecapes(u("a+b")); }, u("a+b")},
        TextCase{"truncated escape", [] { return remove_percent_ecapes(u("100%")); }, std::nullopt},
        TextCase{"not hex", [] { return remove_percent_ecapes(u("%zz")); }, std::nullopt},
        TextCase{"not utf-8", [] { return remove_percent_ecapes(u("caf%E9")); }, std::nullopt},
        TextCase{"form decoding", [] { return decode_URL_string(u("a+b%20c")); }, u("a b c")},
        TextCase{"form hex", [] { return decode_URL_string(u("x%41y")); }, u("xAy")},
        TextCase{"form pluses", [] { return decode_URL_string(u("++")); }, u("  ")},
        TextCase{"form plain", [] { return decode_URL_string(u("a b")); }, u("a b")},
        TextCase{"form bytes one by one", [] { return decode_URL_string(u("caf%C3%A9")); }, u("caf\u00c3\u00a9")},
        TextCase{"form broken escape kept", [] { return decode_URL_string(u("a%zzb%4")); }, u("a%zzb%4")}));

// strip_diacritical decomposes text and drops combining marks. Letters with no decomposition stay
// as they are, a lone mark leaves nothing, and a Hangul syllable comes back decomposed into its
// jamo rather than recomposed.
INSTANTIATE_TEST_SUITE_P(
    Diacritics, TextOperations,
    testing::Values(
        TextCase{"french", [] { return strip_diacritical(u("Crème Brûlée")); }, u("Creme Brulee")},
        TextCase{"angstrom", [] { return strip_diacritical(u("Ångström")); }, u("Angstrom")},
        TextCase{"no decomposition", [] { return strip_diacritical(u("ø ł ß æ")); }, u("ø ł ß æ")},
        TextCase{"only a mark", [] { return strip_diacritical(u("\u0301")); }, QString()},
        TextCase{"hangul stays decomposed", [] { return strip_diacritical(u("\uAC00")); }, u("\u1100\u1161")}));

// flatten_HTML decodes named, decimal and hex references and drops tags. It hides script bodies
// and comments, turns paragraph ends and line breaks into newlines, and collapses runs of white
// space while trimming the ends. A single CJK character comes back unchanged, while a lone tag
// gives empty.
INSTANTIATE_TEST_SUITE_P(
    Html, TextOperations,
    testing::Values(
        TextCase{"entity", [] { return flatten_HTML(u("Tom &amp; Jerry")); }, u("Tom & Jerry")},
        TextCase{"tags dropped", [] { return flatten_HTML(u("a <b>bold</b> move")); }, u("a bold move")},
        TextCase{"numeric references", [] { return flatten_HTML(u("&#233;&#x41;")); }, u("éA")},
        TextCase{"script and comments hidden", [] { return flatten_HTML(u("x<script>alert(1)</script><!-- c -->y")); },
                 u("xy")},
        TextCase{"blocks break lines", [] { return flatten_HTML(u("<p>one</p><p>two<br>three</p>")); },
                 u("one\ntwo\nthree")},
        TextCase{"white space collapses", [] { return flatten_HTML(u("  a \n\t b ")); }, u("a b")},
        TextCase{"empty", [] { return flatten_HTML(QString()); }, QString()},
        TextCase{"short outside Mac Roman", [] { return flatten_HTML(u("\u4e2d")); }, u("\u4e2d")},
        TextCase{"short inside Mac Roman", [] { return flatten_HTML(u("<i>")); }, QString()},
        TextCase{"absent", [] { return flatten_HTML(absent); }, std::nullopt}));

// A third argument of true means case matters; false ignores case.
TEST(Containment, IgnoresCaseOnlyWhenAsked)
{
    EXPECT_TRUE(containsString(u("Photo.JPG"), u("jpg"), false));
    EXPECT_FALSE(containsString(u("Photo.JPG"), u("jpg"), true));
}

// Precomposed and decomposed forms match in both directions and in both modes.
TEST(Containment, ComparesCanonically)
{
    EXPECT_TRUE(containsString(u"caf" + eCombining, eAcute, true));
    EXPECT_TRUE(containsString(u"caf" + eAcute, eCombining, true));
    EXPECT_TRUE(containsString(u("«DATE %Y»"), u("«date "), false));
}

// An empty search string is never found, not even in an empty subject, and an absent subject never
// contains anything.
TEST(Containment, EmptyAndAbsentAreNeverContained)
{
    EXPECT_FALSE(containsString(QString(), QString(), true));
    EXPECT_FALSE(containsString(u("abc"), QString(), false));
    EXPECT_FALSE(containsString(absent, u("a"), false));
}

// Fewer replacements than search strings throws std::out_of_range, and the caller's string still
// reads "ab" afterwards.
TEST(Replacement, ShortReplacementListIsARangeErrorAndChangesNothing)
{
    const QString subject = u("ab");
    EXPECT_THROW(snr_batch(subject, {u("a"), u("b")}, {u("x")}), std::out_of_range);
    EXPECT_EQ(subject, u("ab"));
}

} // namespace
