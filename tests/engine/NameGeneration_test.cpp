/*
 * Checks generateNewName, which builds one new name from the engine's settings fields. The name is
 * made of a prefix, the old base after trims, searches, case and diacritic changes, a suffix and
 * an extension. Prefix and suffix counters advance once per call, whether or not «#» appears. With
 * the uniqueness flag set, each name is remembered in duplicate_check_list per location and later
 * repeats are numbered. The fixture starts from empty settings, and each test sets the fields it
 * needs directly. A last part runs scripts that fail, to check what a failing step leaves behind.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"
#include "platform/FileNames.h"

using namespace Qt::StringLiterals;

namespace {

// Settings built in code: everything off or empty unless a case sets it.
class NameGenerationTest : public EngineTest {
protected:
    // An empty value in every slot leaves each setting off or empty, so only what a case sets
    // affects the name.
    NameGenerationTest() { app.setConstantData(ValueList(24, Value(QString()))); }

    // The row count sets the counter width. With 10 rows, "01" has two digits.
    QString name(const QString& oldName, bool unique = false, const QString& location = u"/p/"_s, qint32 rows = 10)
    {
        return app.generateNewName(NewNameArgs{oldName, rows, unique, location, Date{0}, Date{0}});
    }
    void prefixCounter(const QString& prefix, qint32 start, qint32 step, bool zeros, qint32 minimum = 0)
    {
        app._prefix = prefix;
        app._prefix_start_num = start;
        app._prefix_ai_counter = step;
        app._prefix_add_leading_zeros = zeros;
        app._prefix_add_leading_zeros_min = minimum;
    }
};

TEST_F(NameGenerationTest, PrefixCounterWithAndWithoutLeadingZeros)
{
    prefixCounter(u"«#»_"_s, 1, 1, true);
    // The old base is left out until _inc_original_name is set, so only the prefix and the
    // extension remain: "01_.jpg".
    EXPECT_EQ(name(u"a.jpg"_s), u"01_.jpg"_s);
    EXPECT_EQ(name(u"b.jpg"_s), u"02_.jpg"_s);

    prefixCounter(u"«#»_"_s, 1, 1, true);
    app._inc_original_name = true;
    EXPECT_EQ(name(u"a.jpg"_s), u"01_a.jpg"_s);
    EXPECT_EQ(name(u"b.jpg"_s), u"02_b.jpg"_s);

    prefixCounter(u"«#»_"_s, 1, 1, false);
    EXPECT_EQ(name(u"a.jpg"_s), u"1_a.jpg"_s);
    EXPECT_EQ(name(u"b.jpg"_s), u"2_b.jpg"_s);

    prefixCounter(u"«#»_"_s, 3, 1, true, 4);
    // The width is 4 here, four digits as the minimum asks, so 3 prints as "0003".
    EXPECT_EQ(name(u"a"_s, false, u"/p/"_s, 150), u"0003_a"_s);
}

TEST_F(NameGenerationTest, CountersAdvanceOncePerCallByTheirSteps)
{
    prefixCounter(u"«#»-«#»"_s, 5, 1, false);
    // Both «#» in one prefix show the same value, and the counter moves on only after the call.
    EXPECT_EQ(name(u"x"_s), u"5-5"_s);
    EXPECT_EQ(name(u"x"_s), u"6-6"_s);

    prefixCounter(u"«#»"_s, 10, -2, false);
    // A negative step counts down: 10, 8, 6.
    EXPECT_EQ(name(u"x"_s), u"10"_s);
    EXPECT_EQ(name(u"x"_s), u"8"_s);
    EXPECT_EQ(name(u"x"_s), u"6"_s);

    // A part without "«#»" still advances its counter.
    prefixCounter(u"P"_s, 1, 1, false);
    app._suffix = u"-«#»"_s;
    app._suffix_start_num = 7;
    app._suffix_ai_counter = 2;
    EXPECT_EQ(name(u"x"_s), u"P-7"_s);
    // The prefix counter went from 1 to 2 with no «#» in "P", and the suffix counter went from 7
    // by its step of 2 to 9.
    EXPECT_EQ(app._prefix_start_num, 2);
    EXPECT_EQ(app._suffix_start_num, 9);

    // Counters wrap at the ends of 32 bits instead of overflowing.
    prefixCounter(u"«#»"_s, std::numeric_limits<qint32>::max(), 1, false);
    // One step past the largest qint32 wraps to the smallest, not to overflow.
    name(u"x"_s);
    EXPECT_EQ(app._prefix_start_num, std::numeric_limits<qint32>::min());
}

TEST_F(NameGenerationTest, SplitsBaseAndExtensionAtTheLastDotOrBeforeADoubleExtension)
{
    app._inc_original_name = true;
    app._prefix = u"["_s;
    app._suffix = u"]"_s;
    const struct {
        const char* what;
        QString oldName;
        ItemKind kind;
        bool doubleExtensions;
        QString expected;
    } cases[] = {
        {"a double extension is one", u"archive.tar.gz"_s, ItemKind::File, true, u"[archive].tar.gz"_s},
        {"in any case", u"Backup.TAR.Xz"_s, ItemKind::File, true, u"[Backup].TAR.Xz"_s},
        {"the whole table is not needed", u"x.tar.zst"_s, ItemKind::File, true, u"[x].tar.zst"_s},
        {"off: the last dot", u"archive.tar.gz"_s, ItemKind::File, false, u"[archive.tar].gz"_s},
        {"a tar alone is one part", u"photos.tar"_s, ItemKind::File, true, u"[photos].tar"_s},
        {"no double without a base", u".tar.gz"_s, ItemKind::File, true, u"[.tar].gz"_s},
        {"not a double extension", u"notes.txt.gz"_s, ItemKind::File, true, u"[notes.txt].gz"_s},
        {"a dot file is all extension", u".profile"_s, ItemKind::File, true, u"[].profile"_s},
        {"no dot", u"README"_s, ItemKind::File, true, u"[README]"_s},
        {"a last dot", u"name."_s, ItemKind::File, true, u"[name]."_s},
        {"two dots", u"a..b"_s, ItemKind::File, true, u"[a.].b"_s},
        {"a folder has none", u"v1.2 release"_s, ItemKind::Folder, true, u"[v1.2 release]"_s},
        {"nor a double one", u"old.tar.gz"_s, ItemKind::Folder, true, u"[old.tar.gz]"_s},
    };
    for (const auto& c : cases) {
        // The split depends on this switch. With it off, "archive.tar.gz" splits at the last dot.
        app.setDoubleExtensions(c.doubleExtensions);
        EXPECT_EQ(app.generateNewName(NewNameArgs{c.oldName, 10, false, u"/p/"_s, Date{0}, Date{0}, c.kind}),
                  c.expected)
            << c.what;
    }
}

TEST_F(NameGenerationTest, TrimsCutTheBaseAndNeverFailPastItsLength)
{
    app._inc_original_name = true;
    struct Case {
        qint32 start, end;
        QString expected;
    };
    // Start and end count characters cut from the base "abcdef". {2, 1} leaves "cde", and cuts
    // that meet or pass the length, such as {6, 0} or {4, 4}, leave nothing. A negative end such
    // as -2 leaves the last two characters, "ef", whatever the start. A negative end longer than
    // the base, and any negative start, leave the base whole.
    const Case cases[] = {
        {2, 1, u"cde"_s}, {0, -2, u"ef"_s}, {0, 0, u"abcdef"_s}, {6, 0, QString()}, {9, 0, QString()},
        {0, 9, QString()}, {4, 4, QString()}, {-3, 0, u"abcdef"_s}, {0, -9, u"abcdef"_s}, {1, -2, u"ef"_s},
        {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::min(), u"abcdef"_s},
    };
    for (const auto& c : cases) {
        app._trim_start = c.start;
        app._trim_end = c.end;
        EXPECT_EQ(name(u"abcdef.txt"_s), c.expected + u".txt"_s) << c.start << " " << c.end;
    }
}

TEST_F(NameGenerationTest, LiteralAndPatternSearchChangeOnlyTheBase)
{
    app._inc_original_name = true;
    app._filename_search_1 = u"a"_s;
    app._filename_replace_1 = u"b"_s;
    app._search_type_1 = u"literal"_s;
    // Every "a" in the base is replaced, but the extension ".ava" is left as it is.
    EXPECT_EQ(name(u"banana.ava"_s), u"bbnbnb.ava"_s);

    // "GREP" makes the search a pattern, and "$1" in the replacement inserts its first group.
    app._search_type_1 = u"GREP"_s;
    app._filename_search_1 = u"(\\d+)"_s;
    app._filename_replace_1 = u"n$1"_s;
    EXPECT_EQ(name(u"img12.jpg"_s), u"imgn12.jpg"_s);

    app._filename_search_1 = u"A"_s;
    app._filename_replace_1 = u"x"_s;
    // Matching ignores case by default, so "A" also matches "a". With _snr_consider_case_1 set,
    // only the upper-case letter changes.
    EXPECT_EQ(name(u"aA.jpg"_s), u"xx.jpg"_s);
    app._snr_consider_case_1 = true;
    EXPECT_EQ(name(u"aA.jpg"_s), u"ax.jpg"_s);
}

TEST_F(NameGenerationTest, CaseChangeAndDiacriticsApplyToTheBase)
{
    app._inc_original_name = true;
    app._change_case = true;
    app._case_transformation = u"UPPERCASE"_s;
    app._orig_strip_diacriticals = true;
    // Both steps apply to the base only: the accents go, the letters are upper-cased, and ".jpg"
    // is untouched.
    EXPECT_EQ(name(u"café crème.jpg"_s), u"CAFE CREME.jpg"_s);
}

TEST_F(NameGenerationTest, CaseChangesKeepTheBytesOfNamesThatAreNotUtf8)
{
    app._inc_original_name = true;
    app._change_case = true;
    app._ext_change_case = true;
    const struct {
        const char* base;
        const char* extension;
        QByteArray oldName, newName;
    } cases[] = {
        {"UPPERCASE", "UPPERCASE", "x\xff.t\xfex", "X\xff.T\xfeX"},
        {"lowercase", "lowercase", "A\xc3\xc3.JP\x80G", "a\xc3\xc3.jp\x80g"},
        {"Title Case", "UPPERCASE", "\xe9t\xe9 CAF\xe9.txt", "\xe9t\xe9 Caf\xe9.TXT"},
    };
    for (const auto& c : cases) {
        app._case_transformation = QString::fromLatin1(c.base);
        app._ext_case_transformation = QString::fromLatin1(c.extension);
        // The bytes go through fileNameToText and back through textToFileName. Bytes that are not
        // UTF-8 must come back unchanged while the letters around them change case.
        EXPECT_EQ(textToFileName(name(fileNameToText(c.oldName))), c.newName) << c.oldName.toStdString();
    }
}

TEST_F(NameGenerationTest, ExtensionChoices)
{
    app._inc_original_name = true;
    app._use_new_extension = true;
    app._extension = QString();
    // With a new extension chosen but left empty, the name has no extension.
    EXPECT_EQ(name(u"photo.jpg"_s), u"photo"_s);
    app._extension = u".png"_s;
    EXPECT_EQ(name(u"photo.jpg"_s), u"photo.png"_s);
    // A name with no extension still gets the new one.
    EXPECT_EQ(name(u"README"_s), u"README.png"_s);

    app._use_new_extension = false;
    app._ext_change_case = true;
    app._ext_case_transformation = u"UPPERCASE"_s;
    EXPECT_EQ(name(u"photo.jpg"_s), u"photo.JPG"_s);

    // The extension comes from the old name even when the name itself is left out.
    app._inc_original_name = false;
    app._prefix = u"new"_s;
    // Even with the old base left out, the extension comes from the old name, and the extension
    // case change still applies to it.
    EXPECT_EQ(name(u"photo.jpg"_s), u"new.JPG"_s);
}

TEST_F(NameGenerationTest, ExtensionCaseCapitalisesTheFirstLetterAfterTheDot)
{
    app._inc_original_name = true;
    app._ext_change_case = true;
    const struct {
        const char* theCase;
        std::optional<QString> newExtension;
        QString oldName, expected;
    } cases[] = {
        {"Title Case", std::nullopt, u"atomic-habits.pdf"_s, u"atomic-habits.Pdf"_s},
        {"Sentence case", std::nullopt, u"UP.PDF"_s, u"UP.Pdf"_s},
        {"Title Case", std::nullopt, u"archive.TAR.GZ"_s, u"archive.Tar.gz"_s},
        {"UPPERCASE", std::nullopt, u"archive.tar.gz"_s, u"archive.TAR.GZ"_s},
        {"Title Case", std::nullopt, u"name."_s, u"name."_s},
        {"Title Case", std::nullopt, u"README"_s, u"README"_s},
        {"Title Case", u"zip"_s, u"a.tar.gz"_s, u"a.Zip"_s},
        {"Sentence case", u".JPEG"_s, u"b.png"_s, u"b.Jpeg"_s},
        {"UPPERCASE", u"zip"_s, u"a.tar.gz"_s, u"a.ZIP"_s},
    };
    for (const auto& c : cases) {
        app._ext_case_transformation = QString::fromLatin1(c.theCase);
        app._use_new_extension = c.newExtension.has_value();
        app._extension = c.newExtension.value_or(QString());
        EXPECT_EQ(name(c.oldName), c.expected) << c.theCase << " " << c.oldName.toStdString();
    }
}

TEST_F(NameGenerationTest, FolderPlaceholderIsTheLocationsLastComponent)
{
    app._prefix = u"«ƒ»_"_s;
    app._inc_original_name = true;
    // The folder's last component is taken, whether or not the location ends in "/". An empty
    // location gives empty text.
    EXPECT_EQ(name(u"a.jpg"_s, false, u"/Users/me/Trip/"_s), u"Trip_a.jpg"_s);
    EXPECT_EQ(name(u"a.jpg"_s, false, QString()), u"_a.jpg"_s);
    app._suffix = u"-«ƒ»"_s;
    EXPECT_EQ(name(u"a.jpg"_s, false, u"/x/Trip"_s), u"Trip_a-Trip.jpg"_s);
}

TEST_F(NameGenerationTest, DatePlaceholdersNeedADate)
{
    app._prefix = u"«date %Y»_"_s;
    // The date placeholder reads the first of the two dates. Without it the token is left as
    // written, even though the second date is present.
    EXPECT_EQ(app.generateNewName(NewNameArgs{u"a"_s, 10, false, u"/p/"_s, Date{0}, std::nullopt}), u"2001_"_s);
    EXPECT_EQ(app.generateNewName(NewNameArgs{u"a"_s, 10, false, u"/p/"_s, std::nullopt, Date{0}}), u"«date %Y»_"_s);
}

TEST_F(NameGenerationTest, UniquenessNumbersRepeatsApartCaseSensitively)
{
    app._inc_original_name = true;
    EXPECT_EQ(name(u"x.txt"_s, true), u"x.txt"_s);
    // A repeat of a name in the same location is numbered from 1, and each name handed out is
    // remembered as a full path.
    EXPECT_EQ(name(u"x.txt"_s, true), u"x 1.txt"_s);
    EXPECT_EQ(name(u"x.txt"_s, true), u"x 2.txt"_s);
    EXPECT_EQ(app.duplicate_check_list.list(), (QStringList{u"/p/x.txt"_s, u"/p/x 1.txt"_s, u"/p/x 2.txt"_s}));

    // "X.txt" differs in case from "x.txt", and "/q/" is another location, so neither is numbered.
    EXPECT_EQ(name(u"X.txt"_s, true), u"X.txt"_s);
    EXPECT_EQ(name(u"x.txt"_s, true, u"/q/"_s), u"x.txt"_s);
    // A name handed out already as a number is skipped when numbering.
    EXPECT_EQ(name(u"y 1.txt"_s, true), u"y 1.txt"_s);
    EXPECT_EQ(name(u"y.txt"_s, true), u"y.txt"_s);
    // "y 1.txt" was handed out earlier, so the second "y.txt" gets 2.
    EXPECT_EQ(name(u"y.txt"_s, true), u"y 2.txt"_s);
    // The same stem with another extension is another name.
    EXPECT_EQ(name(u"x.jpg"_s, true), u"x.jpg"_s);
    // Without the check nothing is remembered.
    EXPECT_EQ(name(u"z.txt"_s), u"z.txt"_s);
    EXPECT_EQ(name(u"z.txt"_s), u"z.txt"_s);
    // Without the uniqueness flag, names are neither numbered nor remembered.
    EXPECT_FALSE(app.duplicate_check_list.contains(u"/p/z.txt"_s));
}

TEST_F(NameGenerationTest, ReadsTheSixValueList)
{
    app._inc_original_name = true;
    // The six values are the old name, the row count as text, the uniqueness flag, the location
    // and two dates. The flag is true, so the second call is numbered.
    const ValueList args{Value(u"a.txt"_s), Value(u"10"_s), Value::fromBool(true), Value(u"/p/"_s), Value(Date{0}),
                         Value(Date{0})};
    EXPECT_EQ(app.generateNewName(args), u"a.txt"_s);
    EXPECT_EQ(app.generateNewName(args), u"a 1.txt"_s);
}

class FailingScriptTest : public testing::Test {
protected:
    FailingScriptTest()
    {
        // Each script is made to fail differently: the diacritics sub returns undef and the
        // replace sub dies, so the test can check what the engine keeps.
        bundle_.writeScript(u"perl"_s, u"sub remove_diacrticals { return undef }\n1;\n"_s);
        bundle_.writeScript(u"user_code"_s, u"sub replace { die \"no perl today\\n\" }\n1;\n"_s);
        bundle_.addConfinedRunner();
        bundle_.writeScript(u"exif_info"_s, u"sub init { 1 }\n1;\n"_s);
        app = std::make_unique<VOKApplication>(bundle_.bundle());
        app->setConstantData(ValueList(24, Value(QString())));
        app->_inc_original_name = true;
    }
    TestBundle bundle_;
    std::unique_ptr<VOKApplication> app;
};

TEST_F(FailingScriptTest, AFailingStepKeepsTheTextBeforeItAndTellsWhy)
{
    app->_search_type_1 = u"GREP"_s;
    app->_filename_search_1 = u"a"_s;
    app->_change_case = true;
    app->_case_transformation = u"UPPERCASE"_s;
    // The pattern search fails and leaves "banana" unchanged, yet the later case change still
    // applies. The failure is recorded with the script's message.
    EXPECT_EQ(app->generateNewName(NewNameArgs{u"banana.txt"_s, 10, false, u"/p/"_s, Date{0}, Date{0}}),
              u"BANANA.txt"_s);
    ASSERT_TRUE(app->lastNamingFailure());
    EXPECT_TRUE(app->lastNamingFailure()->message.contains(u"no perl today"_s));

    app->_filename_search_1 = QString();
    app->_orig_strip_diacriticals = true;
    // Stripping the diacritics fails, so the accent stays while the case change still upper-cases
    // it.
    EXPECT_EQ(app->generateNewName(NewNameArgs{u"é.txt"_s, 10, false, u"/p/"_s, Date{0}, Date{0}}), u"É.txt"_s);
    EXPECT_TRUE(app->lastNamingFailure());

    app->_orig_strip_diacriticals = false;
    app->generateNewName(NewNameArgs{u"a.txt"_s, 10, false, u"/p/"_s, Date{0}, Date{0}});
    // A call where no step fails clears the failure recorded by the call before.
    EXPECT_FALSE(app->lastNamingFailure());
}

} // namespace
