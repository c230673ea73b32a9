// The listing's filters by name (globs and confined patterns), extension case, hidden entries
// and depth, on real folders.
#include "items/Listing.h"
#include "items/NameFilter.h"
#include "platform/FileNames.h"
#include "platform/FinderInfo.h"
#include "tests/QtPrinters.h"
#include "tests/engine/TestBundle.h"
#include "tests/items/ItemsFixture.h"

#include <gtest/gtest.h>

namespace {

// A name holding a byte that is not valid UTF-8, made into text by fileNameToText. The glob,
// pattern and listing cases share it.
const QString notUtf8 = fileNameToText(QByteArray("caf\xe9.txt"));

} // namespace

// Each case builds a Glob with its case flag and matches it against the whole name; `what` goes
// into the message so a failure names its case.
TEST(Glob, MatchesTheWholeNameAsAShellDoes)
{
    const struct {
        const char* what;
        QString glob;
        QString name;
        bool considerCase;
        bool matches;
    } cases[] = {
        {"a star takes any run", u"*.jpg"_qs, u"holiday.jpg"_qs, true, true},
        {"a star takes nothing", u"*.jpg"_qs, u".jpg"_qs, true, true},
        {"a leading dot is an ordinary character", u"*"_qs, u".profile"_qs, true, true},
        {"the whole name, not a part", u"*.jpg"_qs, u"a.jpg.txt"_qs, true, false},
        {"stars backtrack", u"*a*b*c"_qs, u"xaybzcc"_qs, true, true},
        {"stars backtrack, and fail", u"*a*b*c"_qs, u"xaybz"_qs, true, false},
        {"a question mark is one character", u"a?c"_qs, u"abc"_qs, true, true},
        {"a question mark is never none", u"a?c"_qs, u"ac"_qs, true, false},
        {"a question mark is a whole code point", u"a?c"_qs, u"a\U0001F600c"_qs, true, true},
        {"a range", u"img[0-9].png"_qs, u"img5.png"_qs, true, true},
        {"out of the range", u"img[0-9].png"_qs, u"imgx.png"_qs, true, false},
        {"! negates a set", u"[!d]*"_qs, u"draft"_qs, true, false},
        {"^ negates a set", u"[^d]*"_qs, u"final"_qs, true, true},
        {"a ] first is a member", u"[]x]"_qs, u"]"_qs, true, true},
        {"a class", u"[[:digit:]]*"_qs, u"7up"_qs, true, true},
        {"a class, not matched", u"[[:digit:]]*"_qs, u"up7"_qs, true, false},
        {"an unclosed [ is itself", u"a[b"_qs, u"a[b"_qs, true, true},
        {"a backslash makes a star literal", u"a\\*"_qs, u"a*"_qs, true, true},
        {"a literal star takes no run", u"a\\*"_qs, u"ab"_qs, true, false},
        {"case ignored", u"*.JPG"_qs, u"x.jpg"_qs, false, true},
        {"case considered", u"*.JPG"_qs, u"x.jpg"_qs, true, false},
        {"case ignored in a range", u"[A-C]x"_qs, u"bx"_qs, false, true},
        {"case ignored beyond ASCII", u"\u00C9COLE*"_qs, u"\u00E9cole.txt"_qs, false, true},
        {"a byte that is not UTF-8 is one character", u"caf?.txt"_qs, notUtf8, false, true},
        {"a byte that is not UTF-8 is not the letter of its value", u"caf\u00E9.txt"_qs, notUtf8, false, false},
        {"nor that letter's other case", u"caf\u00C9.txt"_qs, notUtf8, false, false},
        {"a negated set takes such a byte", u"caf[!a-z].txt"_qs, notUtf8, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Glob(c.glob, c.considerCase).matches(c.name), c.matches) << c.what;
}

namespace {

// An engine whose user code runs in the build's confined runner, as the bundle's does.
class Confined : public ::testing::Test {
protected:
    // The engine is built once for the whole suite and held through static pointers, so each test
    // sees state that earlier tests left in it.
    static void SetUpTestSuite()
    {
        // The bundle is taken out of its unique_ptr, and the suite now owns it through the raw
        // pointer.
        bundle = TestBundle::standard().release();
        engine = new VOKApplication(bundle->bundle());
    }
    static void TearDownTestSuite()
    {
        // The engine goes first because it was built from the bundle.
        delete engine;
        delete bundle;
    }

    static inline TestBundle* bundle = nullptr;
    static inline VOKApplication* engine = nullptr;
};

using NamesKept = Confined;

// Turns the verdicts into the names that were kept, in order. A failure becomes a one-item list
// starting "failed: ", so it can never equal an expected list and still shows its message.
// value(i) gives false past the end, so with names {a, b} and verdicts {true} the result is {a}.
QStringList keptOf(const QStringList& names, const std::variant<QList<bool>, QString>& verdicts)
{
    if (const auto* failure = std::get_if<QString>(&verdicts))
        return {u"failed: "_qs + *failure};
    QStringList kept;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (std::get<QList<bool>>(verdicts).value(i))
            kept.append(names[i]);
    return kept;
}

} // namespace

// The cases show a name kept when any include glob or pattern matches it, dropped when any exclude
// matches it, excludes winning over includes, and patterns ignoring case unless considerCase is
// set.
TEST_F(NamesKept, IncludesAnyExcludesNone)
{
    const QStringList names = {u"a.jpg"_qs, u"IMG_1.png"_qs, u"img_2.PNG"_qs, u"draft.jpg"_qs, u"notes.txt"_qs, notUtf8};
    const struct {
        const char* what;
        NameFilters filters;
        QStringList kept;
    } cases[] = {
        {"no filter keeps all", {}, names},
        {"an include glob", {.includeGlobs = {u"*.jpg"_qs}}, {u"a.jpg"_qs, u"draft.jpg"_qs}},
        {"a glob or a pattern includes", {.includeGlobs = {u"*.jpg"_qs}, .includePatterns = {u"^img_\\d"_qs}},
         {u"a.jpg"_qs, u"IMG_1.png"_qs, u"img_2.PNG"_qs, u"draft.jpg"_qs}},
        {"a pattern considers case when asked", {.includePatterns = {u"^img"_qs}, .considerCase = true},
         {u"img_2.PNG"_qs}},
        {"an exclude glob beats an include pattern", {.excludeGlobs = {u"draft*"_qs}, .includePatterns = {u"jpg$"_qs}},
         {u"a.jpg"_qs}},
        {"an exclude pattern beats an include glob", {.includeGlobs = {u"*.jpg"_qs}, .excludePatterns = {u"^dr"_qs}},
         {u"a.jpg"_qs}},
        {"excludes alone", {.excludeGlobs = {u"*.txt"_qs}, .excludePatterns = {u"png$"_qs}},
         {u"a.jpg"_qs, u"draft.jpg"_qs}},
        {"a pattern on a name that is not UTF-8", {.includePatterns = {u"^caf.\\.txt$"_qs}}, {notUtf8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keptOf(names, namesKept(*engine->user_code, c.filters, names)), c.kept) << c.what;
}

TEST_F(NamesKept, APatternThatDoesNotCompileIsAnErrorEvenForNoName)
{
    // The name list is empty, so the compile error must come from checking the patterns and not
    // from trying any name.
    const auto broken = namesKept(*engine->user_code,
                                  {.includePatterns = {u"ok"_qs}, .excludePatterns = {u"(unclosed"_qs}}, {});
    ASSERT_TRUE(std::holds_alternative<QString>(broken));
    EXPECT_TRUE(std::get<QString>(broken).startsWith(u"the exclude pattern \"(unclosed\" does not compile: "_qs))
        << std::get<QString>(broken).toStdString();
}

// The refusal comes when the pattern is compiled, before the name is tried.
TEST_F(NamesKept, PatternsAreConfined)
{
    // Code in a pattern that reaches for a file is refused when it compiles.
    const auto refused =
        namesKept(*engine->user_code, {.includePatterns = {u"(?{ open my $f, '>', '/tmp/x' })"_qs}}, {u"a"_qs});
    ASSERT_TRUE(std::holds_alternative<QString>(refused));
    EXPECT_TRUE(std::get<QString>(refused).contains(u"does not compile"_qs)) << std::get<QString>(refused).toStdString();
}

TEST_F(NamesKept, APatternPastItsBudgetFailsTheFilter)
{
    const CodeBudget before = engine->user_code->budget();
    // Only the time is lowered to 0.3 s; the memory budget keeps its old value.
    engine->user_code->setBudget({0.3, before.mebibytes});
    // Backtracking that grows with every letter, which a back reference keeps Perl from cutting short.
    const auto stopped = namesKept(*engine->user_code, {.includePatterns = {u"^((a+)+\\2)+$"_qs}},
                                   {QString(40, u'a') + u'!'});
    // Restored before the assertions, since a failed ASSERT returns at once and would otherwise
    // leave the shared engine on the short budget for later tests.
    engine->user_code->setBudget(before);
    ASSERT_TRUE(std::holds_alternative<QString>(stopped));
    EXPECT_EQ(std::get<QString>(stopped), u"the include pattern \"^((a+)+\\2)+$\" ran past its time budget of 0.3 s"_qs);
}

namespace {

// A chosen folder with hidden entries, cases of an extension and two levels of subfolders,
// listed as the front ends list it.
class FilteredListing : public Confined {
protected:
    // Each kind of hidden entry appears once: ".dot.jpg" by its dot, "invisible.jpg" by its Finder
    // flag, and "tmp" and "hidden-names" by the hidden names file. ".git" is a hidden folder, and
    // "sub/deeper" gives two levels of subfolders.
    FilteredListing()
    {
        for (const QString& name : {u"a.jpg"_qs, u"B.JPG"_qs, u"c.Jpeg"_qs, u"draft1.jpg"_qs, u"notes.txt"_qs,
                                    u".dot.jpg"_qs, u"tmp"_qs})
            dir.file(name, "data");
        setFinderFlags(dir.file(u"invisible.jpg"_qs, "data"), FinderInfo::isInvisible);
        dir.folder(u"sub/deeper"_qs);
        dir.file(u"sub/d.jpg"_qs, "data");
        dir.file(u"sub/deeper/e.jpg"_qs, "data");
        dir.file(u"sub/deeper/site.TAR.gz"_qs, "data");
        dir.folder(u".git"_qs);
        dir.file(u".git/config"_qs, "data");
        // Points the suite's shared engine at this folder's list of hidden names, so every test
        // sets it again.
        engine->hidden_names_file = dir.file(u"hidden-names"_qs, "tmp\nhidden-names\n");
    }

    // The rows as paths below the folder: "sub/" for a folder row, a leading "-" for a row that
    // is not included; the failure instead when the listing failed.
    QStringList rows(const ListingOptions& options) const
    {
        // The folder is the only path given; the progress goes nowhere.
        const ListedRows listed = listRows(*engine, {dir.path()}, options, ProgressSink::none());
        if (listed.failure)
            return {u"failed: "_qs + *listed.failure};
        QStringList texts;
        // Location and original are joined, then the folder path and its slash are cut off. A row
        // without a size gets "/", and a row that is not included gets "-".
        for (const ItemRecord& r : listed.rows.value())
            texts.append((r.include ? u""_qs : u"-"_qs) + QString(r.location + r.original).mid(dir.path().size() + 1)
                         + (r.size ? u""_qs : u"/"_qs));
        return texts;
    }

    // A fresh folder for each test, removed when the test ends.
    TempFolder dir;
};

// Only the extensions are set; every other option keeps its default.
ListingOptions extensions(QStringList list)
{
    ListingOptions options;
    options.extensions = std::move(list);
    return options;
}

// An extension filter over every folder, with double extensions kept whole or as two parts.
ListingOptions archives(QStringList list, bool doubleExtensions)
{
    ListingOptions options = extensions(std::move(list));
    // Descent is asked for because the archive sits two levels down.
    options.descendAll = true;
    options.doubleExtensions = doubleExtensions;
    return options;
}

ListingOptions names(NameFilters filters, bool showUnmatched = false, bool folderRows = false)
{
    ListingOptions options;
    options.names = std::move(filters);
    options.showUnmatched = showUnmatched;
    options.folderRows = folderRows;
    // Folder rows come with descent into every folder, so filtered folder rows can be seen at each
    // level.
    options.descendAll = folderRows;
    return options;
}

// Without a depth, the listing's default depth applies.
ListingOptions hidden(std::optional<int> depth = std::nullopt)
{
    ListingOptions options;
    options.hidden = true;
    options.maxDepth = depth;
    return options;
}

ListingOptions depth(int levels)
{
    ListingOptions options;
    options.maxDepth = levels;
    return options;
}

// The visible top-level files, in the order the listing gives them, which these cases show ignores
// case.
const QStringList visibleTop = {u"a.jpg"_qs, u"B.JPG"_qs, u"c.Jpeg"_qs, u"draft1.jpg"_qs, u"notes.txt"_qs};

} // namespace

// Depth 0 lists only the top level, depth 1 adds "sub/d.jpg" but nothing from "sub/deeper", and
// hidden(1) also enters ".git".
TEST_F(FilteredListing, FiltersAsTheFrontEndsAskForThem)
{
    const struct {
        const char* what;
        ListingOptions options;
        QStringList rows;
    } cases[] = {
        {"extensions ignore case and a leading dot", extensions({u".jpg"_qs}),
         {u"a.jpg"_qs, u"B.JPG"_qs, u"draft1.jpg"_qs}},
        {"an upper-case extension lists lower-case names", extensions({u"JPEG"_qs}), {u"c.Jpeg"_qs}},
        {"a double extension kept whole matches whole", archives({u"tar.gz"_qs}, true), {u"sub/deeper/site.TAR.gz"_qs}},
        {"a double extension kept whole matches by its last part", archives({u".GZ"_qs}, true),
         {u"sub/deeper/site.TAR.gz"_qs}},
        {"a double extension as two parts does not match whole", archives({u"tar.gz"_qs}, false), {}},
        {"a double extension as two parts matches by its last part", archives({u"gz"_qs}, false),
         {u"sub/deeper/site.TAR.gz"_qs}},
        {"name filters leave rows out", names({.includeGlobs = {u"*.jpg"_qs}, .excludeGlobs = {u"draft*"_qs}}),
         {u"a.jpg"_qs, u"B.JPG"_qs}},
        {"name filters with the unmatched shown",
         names({.includeGlobs = {u"*.jpg"_qs}, .excludeGlobs = {u"draft*"_qs}}, true),
         {u"a.jpg"_qs, u"B.JPG"_qs, u"-c.Jpeg"_qs, u"-draft1.jpg"_qs, u"-notes.txt"_qs}},
        {"a pattern filter", names({.includePatterns = {u"^[a-c]\\."_qs}}), {u"a.jpg"_qs, u"B.JPG"_qs, u"c.Jpeg"_qs}},
        {"folder rows are filtered, a folder left out is still entered, and files stay out",
         names({.includeGlobs = {u"d*"_qs}}, false, true), {u"sub/deeper/"_qs}},
        {"a depth of 0 enters no subfolder", depth(0), visibleTop},
        {"a depth enters that many levels, without asking for descent", depth(1),
         visibleTop + QStringList{u"sub/d.jpg"_qs}},
        {"hidden entries become rows: a dot, the invisible flag, the hidden names", hidden(0),
         {u".dot.jpg"_qs, u"a.jpg"_qs, u"B.JPG"_qs, u"c.Jpeg"_qs, u"draft1.jpg"_qs, u"hidden-names"_qs,
          u"invisible.jpg"_qs, u"notes.txt"_qs, u"tmp"_qs}},
        {"hidden folders are entered", hidden(1),
         {u".dot.jpg"_qs, u".git/config"_qs, u"a.jpg"_qs, u"B.JPG"_qs, u"c.Jpeg"_qs, u"draft1.jpg"_qs,
          u"hidden-names"_qs, u"invisible.jpg"_qs, u"notes.txt"_qs, u"sub/d.jpg"_qs, u"tmp"_qs}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows(c.options), c.rows) << c.what;
        // Each case runs again with fileStatus off, so the filters must give the same rows whether
        // or not the files' status is read.
        ListingOptions undated = c.options;
        undated.fileStatus = false;
        EXPECT_EQ(rows(undated), c.rows) << c.what << ", without the files' status";
    }
}

TEST_F(FilteredListing, APatternThatDoesNotCompileFailsTheListing)
{
    // value(0) gives an empty text when there is no row, so the check fails instead of crashing.
    // section keeps the text up to the second colon, so "failed: the include pattern "[" does not
    // compile: …" is compared without Perl's own message.
    EXPECT_EQ(rows(names({.includePatterns = {u"["_qs}})).value(0).section(u':', 0, 1),
              u"failed: the include pattern \"[\" does not compile"_qs);
}
