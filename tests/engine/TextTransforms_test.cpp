/*
 * Tests the text helpers of VOKApplication that rename rules build on: escaping for Perl, zero
 * padding, affix removal, canonical containment, case changes, diacritic stripping and the
 * Perl-backed pattern search snrGrep. The static helpers are called directly. The case and Perl
 * tests use the app of an EngineTest fixture. snrGrep is checked against a reference program that
 * has the subject written into it, and the two must agree on the text and on the error pair a
 * failure gives. Further tests cover broken patterns, many patterns used in turn, and subjects or
 * replacements that hold Perl code.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct Pair {
    QString in;
    QString out;
};

TEST(EscapeTest, SlashesAndQuotesGetABackslash)
{
    // escapeString puts a backslash before slashes and double quotes but leaves an existing
    // backslash alone.
    const Pair escape[] = {{u"a/b"_s, u"a\\/b"_s}, {u"say \"hi\""_s, u"say \\\"hi\\\""_s}, {u"a\\b"_s, u"a\\b"_s}};
    for (const auto& [in, out] : escape)
        EXPECT_EQ(VOKApplication::escapeString(in), out) << in.toStdString();
    // escapeString_t also doubles backslashes. The two characters backslash and quote become four:
    // a doubled backslash, then an escaped quote.
    const Pair quoted[] = {{u"a\\b"_s, u"a\\\\b"_s}, {u"a/b"_s, u"a\\/b"_s}, {u"\\\""_s, u"\\\\\\\""_s}};
    for (const auto& [in, out] : quoted)
        EXPECT_EQ(VOKApplication::escapeString_t(in), out) << in.toStdString();
}

TEST(LeadingZerosTest, PadsToTheReferenceWidthThenTheMinimum)
{
    struct Case {
        qint32 value, reference, minimum;
        const char* expected;
    };
    // The width is the digit count of the reference, raised to the minimum if that is larger. For
    // {7, 150, 0}, 150 has three digits, giving 007. For {7, 9, 3} the minimum 3 wins. For {-5,
    // 100, 0} the text "-5" is padded to three characters, giving 0-5. For {0, 10, 0}, 10 has two
    // digits, giving 00.
    const Case cases[] = {{7, 150, 0, "007"}, {7, 9, 3, "007"},   {1234, 20, 2, "1234"}, {-5, 100, 0, "0-5"},
                          {7, 5, -4, "7"},    {0, 10, 0, "00"},  {12, 1000, 6, "000012"}};
    for (const auto& c : cases)
        EXPECT_EQ(VOKApplication::addLeadingZeros(LeadingZerosArgs{c.value, c.reference, c.minimum}),
                  QString::fromUtf8(c.expected))
            << c.value << " " << c.reference << " " << c.minimum;
}

TEST(LeadingZerosTest, ReadsAListOfThreeAndRefusesAShorterOne)
{
    // The list is read as value, reference, minimum. The result 03 shows that the text "12abc"
    // gives a width of two.
    EXPECT_EQ(VOKApplication::addLeadingZeros(ValueList{Value::fromInt(3), Value(u"12abc"_s), Value::fromInt(0)}),
              u"03"_s);
    // A list shorter than three items throws rather than padding.
    EXPECT_THROW(VOKApplication::addLeadingZeros(ValueList{Value::fromInt(3)}), Exception);
}

TEST(PrefixSuffixTest, RemovesOneLiteralAffix)
{
    // Only one copy is removed, and only at the start; the case must match exactly, and an empty
    // affix changes nothing.
    EXPECT_EQ(VOKApplication::deprefix_string(u"IMG_0001"_s, u"IMG_"_s), u"0001"_s);
    EXPECT_EQ(VOKApplication::deprefix_string(u"img_0001"_s, u"IMG_"_s), u"img_0001"_s);
    EXPECT_EQ(VOKApplication::deprefix_string(u"IMG_IMG_1"_s, u"IMG_"_s), u"IMG_1"_s);
    EXPECT_EQ(VOKApplication::deprefix_string(u"abc"_s, QString()), u"abc"_s);
    EXPECT_EQ(VOKApplication::desuffix_string(u"/Photos/a.jpg"_s, u"a.jpg"_s), u"/Photos/"_s);
    EXPECT_EQ(VOKApplication::desuffix_string(u"abc"_s, QString()), u"abc"_s);
    EXPECT_EQ(VOKApplication::desuffix_string(QString(), u"x"_s), QString());
}

TEST(StringContainsTest, CanonicalAndCaseSensitive)
{
    // A precomposed é contains e followed by a combining acute, so the texts are compared in a
    // canonical form, but case still counts.
    EXPECT_TRUE(VOKApplication::stringContains(u"caf\u00e9"_s, u"e\u0301"_s));
    EXPECT_FALSE(VOKApplication::stringContains(u"ABC"_s, u"b"_s));
    EXPECT_FALSE(VOKApplication::stringContains(u"abc"_s, QString()));
}

class ChangeCaseTest : public EngineTest {};

TEST_F(ChangeCaseTest, AppliesTheNamedTransformation)
{
    // Sentence case splits on these endings. The fixture's own list holds only an untranslated
    // key, as a later test shows.
    app.sentenceEndings = {u"."_s, u"!"_s, u"?"_s};
    struct Case {
        QString theCase, in, out;
    };
    // ß upper-cases to SS, so the length can change. Only a single space after a sentence end
    // starts the next sentence: "end.  next" keeps next lowercase. A case name that is not known
    // leaves the text unchanged.
    const Case cases[] = {
        {u"UPPERCASE"_s, u"stra\u00dfe"_s, u"STRASSE"_s},
        {u"lowercase"_s, u"MiXeD"_s, u"mixed"_s},
        {u"Title Case"_s, u"the BIG dog"_s, u"The Big Dog"_s},
        {u"Title Case"_s, u"tab\tand\nline"_s, u"Tab\tAnd\nLine"_s},
        {u"Sentence case"_s, u"HELLO world. this is. it"_s, u"Hello world. This is. It"_s},
        {u"Sentence case"_s, u"end.  next"_s, u"End.  next"_s},
        {u"Sentence case"_s, u"what? yes! ok"_s, u"What? Yes! Ok"_s},
        {u"Sentence case"_s, QString(), QString()},
        {u"Sentence case"_s, u"x"_s, u"X"_s},
        {u"Upper"_s, u"unchanged Text"_s, u"unchanged Text"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.changeCase(c.in, c.theCase), c.out) << c.theCase.toStdString() << ": " << c.in.toStdString();
}

// A name as the file-name codec reads it from these bytes: "\xff" becomes the escape U+DCFF.
QString named(const char* bytes)
{
    return fileNameToText(QByteArray(bytes));
}

TEST_F(ChangeCaseTest, KeepsLoneSurrogatesAndCharacterPairs)
{
    app.sentenceEndings = {u"."_s};
    // A high surrogate with no low half after it.
    const QString strayHalf(QChar(char16_t(0xD800)));
    struct Case {
        const char* what;
        QString theCase, in, out;
    };
    // An escape at the start of a word or sentence takes the capital's place, so the letters after
    // it are lowered. For example, the U+DCFF escape followed by "abc DEF" gives the escape, then
    // "abc Def". Pairs above U+FFFF change case as one character, and a stray high half before a
    // pair is kept without spoiling that pair.
    const Case cases[] = {
        {"escape in upper", u"UPPERCASE"_s, named("x\xff.txt"), named("X\xff.TXT")},
        {"escapes in lower", u"lowercase"_s, named("\xc3" "A\xe9" "B"), named("\xc3" "a\xe9" "b")},
        {"escape starting a title word", u"Title Case"_s, named("\xff" "abc DEF"), named("\xff" "abc Def")},
        {"escape in a title word", u"Title Case"_s, named("ab\xe9" "CD"), named("Ab\xe9" "cd")},
        {"escape starting a sentence", u"Sentence case"_s, named("\xff" "ABC. def"), named("\xff" "abc. Def")},
        {"escape after a sentence end", u"Sentence case"_s, named("abc. \xe9" "DEF"), named("Abc. \xe9" "def")},
        {"stray half in upper", u"UPPERCASE"_s, u"a"_s + strayHalf + u"b"_s, u"A"_s + strayHalf + u"B"_s},
        {"stray half before a pair", u"lowercase"_s, strayHalf + u"\U00010400"_s, strayHalf + u"\U00010428"_s},
        {"pair in upper", u"UPPERCASE"_s, u"\U00010428x"_s, u"\U00010400X"_s},
        {"pair starting a sentence", u"Sentence case"_s, u"\U00010428BC"_s, u"\U00010400bc"_s},
        {"pair starting a title word", u"Title Case"_s, u"\U00010428BC"_s, u"\U00010400bc"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.changeCase(c.in, c.theCase), c.out) << c.what;
}

TEST_F(ChangeCaseTest, TheShippedTableGivesTheSentenceEndings)
{
    EXPECT_EQ(app.sentenceEndings, QStringList{u"sentenceEndings"_s}); // the standard bundle has no table
    // This bundle of its own carries the shipped English ui table, and reading that table gives
    // the three endings.
    TestBundle withTable;
    withTable.copyProjectScript(u"perl"_s);
    withTable.writeScript(u"exif_info"_s, u"sub init { 1 }\n1;\n"_s);
    withTable.addStringsTable(shippedUiTable(), u"ui"_s);
    const VOKApplication shipped(withTable.bundle());
    EXPECT_EQ(shipped.sentenceEndings, (QStringList{u"."_s, u"!"_s, u"?"_s}));
}

class PerlTransformsTest : public EngineTest {};

TEST_F(PerlTransformsTest, PatternSearchIsAGlobalPerlSubstitution)
{
    struct Case {
        QString subject, pattern, replacement;
        bool consideringCase;
        QString expected;
    };
    // consideringCase false adds the i flag: "Aa" with a replaced by b gives "bb", and with case
    // gives "Ab". A slash in the pattern or a quote in the replacement must not break the
    // substitution's form.
    const Case cases[] = {
        {u"x12y3"_s, u"(\\d+)"_s, u"[$1]"_s, false, u"x[12]y[3]"_s},
        {u"Aa"_s, u"a"_s, u"b"_s, false, u"bb"_s},
        {u"Aa"_s, u"a"_s, u"b"_s, true, u"Ab"_s},
        {u"a/b"_s, u"/"_s, u"\""_s, true, u"a\"b"_s},
        {u"img12"_s, u"(\\d+)"_s, u"n$1"_s, true, u"imgn12"_s},
        {u"caf\u00e9 \u00e9t\u00e9"_s, u"\u00e9"_s, u"e"_s, true, u"cafe ete"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.snrGrep(c.subject, c.pattern, c.replacement, c.consideringCase), Value(c.expected))
            << c.subject.toStdString() << " s/" << c.pattern.toStdString() << "/";
}

TEST_F(PerlTransformsTest, TheSubjectIsDataNeverProgramText)
{
    // With a pattern that cannot match, each subject must come back unchanged. Its sigils, quotes
    // and backslashes would show any interpolation as program text.
    const QString subjects[] = {u"$HOME"_s, u"@x @{[ 1+1 ]}"_s, u"say \"hi\""_s, u"back\\slash\\"_s,
                                u"it's 'quoted'"_s, u"a/b/c"_s, u"%1 %2 ${\\ 'x'}"_s, u"';print 666;'"_s};
    for (const QString& subject : subjects)
        EXPECT_EQ(app.snrGrep(subject, u"NO MATCH HERE"_s, u"x"_s, true), Value(subject)) << subject.toStdString();
}

TEST_F(PerlTransformsTest, DiacriticsAreTakenOffTheLetters)
{
    EXPECT_EQ(app.stripDiacitics(u"Cr\u00e8me br\u00fbl\u00e9e \u00c5ngstr\u00f6m"_s), Value(u"Creme brulee Angstrom"_s));
}

// A text as a single-quoted Perl literal, which interpolates nothing.
QString perlLiteral(QString text)
{
    // Backslashes are doubled before quotes are escaped, because in the other order the backslash
    // added for a quote would itself be doubled. For example, it's becomes 'it\'s'.
    return u'\'' + text.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s) + u'\'';
}

// The reference for snrGrep: the subject and the pattern written into the program as
// single-quoted literals, and the whole program compiled by execute_perl for this one subject.
Value substitutionCompiledWithItsSubject(const VOKApplication& app, const QString& subject, const QString& search,
                                         const QString& replacement, bool consideringCase)
{
    // The one multi-argument arg call fills all four places in a single pass, so a % in the
    // subject is never read as a placeholder. The flags are g or gi, following consideringCase.
    const QString program = u"my $subject = %1; my $pattern = %2; $subject =~ s/$pattern/%3/%4; print $subject;"_s.arg(
        perlLiteral(subject), perlLiteral(search), VOKApplication::escapeString(replacement),
        consideringCase ? u"g"_s : u"gi"_s);
    // This runs the execute_perl subroutine of the app's user_code script with the whole program
    // as its only argument.
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(*app.user_code, u"execute_perl"_s, Value(program));
}

// A result as text, to compare and to show: the text, or the error pair without the number of
// the string eval its message names ("(eval 12)"), which counts up with every program compiled.
QString shown(const Value& result)
{
    // The error message's eval number would differ between the two runs, so it is blanked before
    // comparing.
    static const QRegularExpression evalNumber(u"\\(eval \\d+\\)"_s);
    if (result.isText())
        return u"text "_s + result.toString();
    // An error comes back as a two-item array holding a number and a message; anything else is
    // reported as neither.
    if (result.kind() == Value::Kind::Array && result.array().size() == 2)
        return u"error "_s + QString::number(result.array()[0].intValue()) + u": "_s
             + result.array()[1].toString().replace(evalNumber, u"(eval)"_s);
    return u"neither text nor error pair"_s;
}

TEST_F(PerlTransformsTest, GivesWhatTheProgramCompiledWithItsSubjectGives)
{
    struct Case {
        QString search, replacement;
    };
    const Case patterns[] = {
        {u"(\\d+)"_s, u"n$1"_s},
        {u"^(\\w+)\\.(\\w+)$"_s, u"$2.$1"_s},
        {u"e"_s, u"E"_s},
        {u"\u00e9"_s, u"\u00c9"_s},
        {u"\\w"_s, u"."_s},
        {u"[\\x{DC80}-\\x{DCFF}]"_s, u"?"_s},
        {u"a/b"_s, u"\"/\""_s},
        {u"'"_s, u"\\\\"_s},
        {u"\\\\"_s, u"'"_s},
        {u"(.)"_s, u"\\U$1"_s},
        {u"(x)"_s, u"[$&|${1}|$1$1|\\u$1|\\L$&\\E!]"_s},
        {u"no such thing"_s, u"x"_s},
    };
    // The subjects include lone escape surrogates, an emoji pair, Perl sigils, quotes, backslashes
    // and the empty text.
    const QString subjects[] = {
        u"IMG_000123.jpg"_s,
        u"x.EXE"_s,
        u"caf\u00e9 \u00c9T\u00c9 \u03a3\u03c3\u03c2 \U0001F600"_s,
        QString(u"raw\xDC80\xDCFF bytes"_s),
        u"it's a \\ back\\slash'"_s,
        u"ab/cd \"q\" $x @x %h"_s,
        QString(),
    };
    // 12 patterns times 7 subjects times 2 case settings gives 168 comparisons.
    for (const auto& [search, replacement] : patterns)
        for (const QString& subject : subjects)
            for (bool consideringCase : {true, false})
                EXPECT_EQ(shown(app.snrGrep(subject, search, replacement, consideringCase)),
                          shown(substitutionCompiledWithItsSubject(app, subject, search, replacement, consideringCase)))
                    << "s/" << search.toStdString() << "/" << replacement.toStdString() << "/ on "
                    << subject.toStdString() << (consideringCase ? "" : " ignoring case");
}

TEST_F(PerlTransformsTest, ABrokenPatternGivesTheErrorPairEveryTime)
{
    // The second call must give the same pair, so a failed compile cannot leave state that changes
    // the next result.
    for (int call = 0; call < 2; ++call) {
        const Value result = app.snrGrep(u"abc"_s, u"(unclosed"_s, u"x"_s, true);
        ASSERT_EQ(result.kind(), Value::Kind::Array);
        EXPECT_EQ(result.array().size(), 2);
    }
}

// Each pattern is compiled once and kept: rows taking turns between patterns get their own.
TEST_F(PerlTransformsTest, PatternsTakingTurnsKeepTheirOwnResults)
{
    // Each of the three rounds repeats the same calls. The "a" pattern gives "-A" with case and
    // "--" without, so the case flag must be part of what tells kept compilations apart.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(app.snrGrep(u"a1b2"_s, u"(\\d)"_s, u"<$1>"_s, true), Value(u"a<1>b<2>"_s));
        EXPECT_EQ(app.snrGrep(u"a1b2"_s, u"[a-z]"_s, u""_s, true), Value(u"12"_s));
        EXPECT_EQ(app.snrGrep(u"row " + QString::number(row), u"\\d"_s, u"#"_s, true), Value(u"row #"_s));
        EXPECT_EQ(app.snrGrep(u"aA"_s, u"a"_s, u"-"_s, true), Value(u"-A"_s));
        EXPECT_EQ(app.snrGrep(u"aA"_s, u"a"_s, u"-"_s, false), Value(u"--"_s));
    }
}

// More patterns than are kept, as a live preview makes while a pattern is typed, each used
// again after the others.
TEST_F(PerlTransformsTest, ManyPatternsInTurnEachGiveTheirOwnResult)
{
    // Only the replacement varies, so what is kept must be told apart by replacement as well. The
    // second round uses each of the 80 again after the others.
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < 80; ++n)
            EXPECT_EQ(app.snrGrep(u"a-b"_s, u"-"_s, QString::number(n), true), Value(u"a"_s + QString::number(n) + u"b"_s))
                << n;
}

// A pattern that recurses without end on a name that does not start with "a": Perl dies there.
const QString diesUnlessA = u"^(?:a|(?R))"_s;

TEST_F(PerlTransformsTest, AFailingRowLeavesTheNextRowsWhole)
{
    // "bcd" does not start with "a", so Perl dies and the error pair comes back. The calls after
    // it use the same pattern, a broken pattern and a plain one, and all must still work.
    const Value died = app.snrGrep(u"bcd"_s, diesUnlessA, u"x"_s, true);
    ASSERT_EQ(died.kind(), Value::Kind::Array);
    EXPECT_TRUE(died.array()[1].toString().startsWith(u"Infinite recursion"_s)) << died.array()[1].toString().toStdString();
    EXPECT_EQ(app.snrGrep(u"acd"_s, diesUnlessA, u"x"_s, true), Value(u"xcd"_s));
    EXPECT_EQ(app.snrGrep(u"abc"_s, u"(unclosed"_s, u"x"_s, true).kind(), Value::Kind::Array);
    EXPECT_EQ(app.snrGrep(u"abc"_s, u"b"_s, u"x"_s, true), Value(u"axc"_s));
}

// Names are whatever the file system holds: one that is Perl code stays text.
TEST_F(PerlTransformsTest, ASubjectHoldingPerlCodeIsNeverRun)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"ran"_s);
    // Each subject holds the touch command inside a different kind of quoting or interpolation,
    // and the marker is in a fresh folder, so its existence would mean one ran.
    const QString subjects[] = {
        u"@{[ system \"touch "_s + marker + u"\" ]}"_s,
        u"'; system \"touch "_s + marker + u"\"; '"_s,
        u"\\'; system \"touch "_s + marker + u"\"; #"_s,
        u"${\\ system \"touch "_s + marker + u"\"}"_s,
    };
    for (const QString& subject : subjects) {
        // The only change expected is each literal "touch" becoming "TOUCH".
        const QString expected = QString(subject).replace(u"touch"_s, u"TOUCH"_s);
        EXPECT_EQ(app.snrGrep(subject, u"touch"_s, u"TOUCH"_s, true), Value(expected)) << subject.toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(PerlTransformsTest, AReplacementCannotRunCommands)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"ran"_s);
    const QString command = u"@{[ system \"touch " + marker + u"\" ]}"_s;
    // The replacement comes out as written, with the @{[ ]} block not interpolated.
    EXPECT_EQ(app.snrGrep(u"abc"_s, u"b"_s, command, true), Value(u"a"_s + command + u"c"_s));
    EXPECT_FALSE(QFile::exists(marker));
}

} // namespace
