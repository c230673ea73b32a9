// Names spelled in plain ASCII, alone and as a step of the old name's rules.
#include "engine/NamingRun.h"
#include "engine/Transliteration.h"
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

using namespace Qt::StringLiterals;

namespace {

// Each case names the script or rule it covers. The last two show that an escape for a non-UTF-8
// byte and a character with no ASCII spelling pass through as they are.
TEST(AsciiTransliteratorTest, SpellsEveryScriptInAscii)
{
    struct Case {
        const char* what;
        QString text;
        QString ascii;
    };
    const Case cases[] = {
        {"letters the accents rule leaves", u"Ørsted Straße Æsir"_s, u"Orsted Strasse AEsir"_s},
        {"Polish and accented letters", u"Łódź café naïve"_s, u"Lodz cafe naive"_s},
        {"Cyrillic", u"Москва Щука"_s, u"Moskva Suka"_s},
        {"Greek", u"Αθήνα"_s, u"Athena"_s},
        {"ASCII as it is", u"plain name-1_(2)"_s, u"plain name-1_(2)"_s},
        {"a byte that is not UTF-8 keeps its lone surrogate", u"caf"_s + QChar(0xDCE9) + u"é"_s,
         u"caf"_s + QChar(0xDCE9) + u"e"_s},
        {"a character with no spelling stays", u"ok 😀"_s, u"ok 😀"_s},
    };
    const AsciiTransliterator ascii;
    // problem() must be empty, which means the transliterator could be set up; if it is not, the
    // ASSERT stops the test and shows the message.
    ASSERT_TRUE(ascii.problem().isEmpty()) << ascii.problem().toStdString();
    for (const Case& c : cases)
        EXPECT_EQ(ascii.spelled(c.text), c.ascii) << c.what;
}

class AsciiNamesTest : public EngineTest {};

TEST_F(AsciiNamesTest, TheOldNameIsSpelledAfterItsCaseChangesAndBesideTheAccents)
{
    struct Case {
        const char* what;
        std::optional<CaseChange> caseChange;
        bool stripDiacriticals;
        QString name;
        QString expected;
    };
    // std::nullopt leaves the case alone. Title case turns æsir into Æsir before spelling, so the
    // one capital letter spells AE. The last case shows accent stripping and spelling applied
    // together, with the extension left as it is.
    const Case cases[] = {
        {"alone, the extension kept as it is", std::nullopt, false, u"Ørsted Æsir.TXT"_s, u"Orsted AEsir.TXT"_s},
        {"after title case, a ligature is the one letter it was", CaseChange::Title, false, u"æsir ørsted"_s,
         u"AEsir Orsted"_s},
        {"after upper case", CaseChange::Upper, false, u"straße"_s, u"STRASSE"_s},
        {"beside the accents taken off", std::nullopt, true, u"Crème Ærø.md"_s, u"Creme AEro.md"_s},
    };
    for (const Case& c : cases) {
        RenameRules rules;
        rules.oldName.caseChange = c.caseChange;
        rules.oldName.stripDiacriticals = c.stripDiacriticals;
        rules.oldName.toAscii = true;
        ItemRecords rows{{c.name, u"/p/"_s, QString(), Date{0}, Date{0}, 0, true}};
        // A single row in the folder "/p/" is run through nameRows, with the same zero Date as the
        // run.
        const NamedRows named = nameRows(app, rules, rows, Date{0}, ProgressSink::none());
        ASSERT_EQ(named.rows.size(), 1) << c.what;
        EXPECT_EQ(named.rows.front().newName, c.expected) << c.what;
        EXPECT_TRUE(named.failures.isEmpty()) << c.what;
    }
}

} // namespace
