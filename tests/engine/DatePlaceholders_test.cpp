/*
 * Checks how the engine turns date placeholders in a name into text for one fixed local moment.
 * replaceInsertConstants is given a text and a Date; free-form «date …» tokens and fixed layouts
 * such as «YYYY-MM-DD» become digits, and anything it does not recognise is left as written. A
 * translated strings table changes which layout spellings count.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

Date localDate(int year, int month, int day, int hour, int minute)
{
    // Building the moment in local time keeps the expected digits, such as 14.05 for "%H.%M", the
    // same in every time zone the tests run in.
    return Date::fromUnixSeconds(double(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch()));
}

class DatePlaceholdersTest : public EngineTest {
protected:
    // Day 09, month 03 and year 06 all differ, so a layout that swapped two fields would show up
    // in the output.
    const Date date = localDate(2006, 3, 9, 14, 5);
};

TEST_F(DatePlaceholdersTest, ReplacesTheFreeFormTokenAndTheLayouts)
{
    // Unclosed tokens, the upper-case «DATE …» and non-date tokens such as «#» stay literal. An
    // empty format, as in "«date »x", gives "x". Each token is replaced on its own, even when one
    // directly follows another.
    const std::pair<QString, QString> cases[] = {
        {u"IMG_«date %Y%m%d»_"_s, u"IMG_20060309_"_s},
        {u"«date %H.%M»"_s, u"14.05"_s},
        {u"«YYYY-MM-DD» «DD-MM-YY»"_s, u"2006-03-09 09-03-06"_s},
        {u"«YY-MM-DD»|«MM-DD-YYYY»|«MM-DD-YY»|«MM-DD»"_s, u"06-03-09|03-09-2006|03-09-06|03-09"_s},
        {u"«YYYY-DD-MM»|«YY-DD-MM»|«DD-MM-YYYY»|«DD-MM»"_s, u"2006-09-03|06-09-03|09-03-2006|09-03"_s},
        {u"«MM-DD»«MM-DD»"_s, u"03-0903-09"_s},
        {u"«date %Y»-«date %Y»"_s, u"2006-2006"_s},
        {u"«date %Y» «date %m»"_s, u"2006 03"_s},
        {u"«date %d»-«date %Y»-«date %d»"_s, u"09-2006-09"_s},
        {u"«date %Y»«date %m"_s, u"2006«date %m"_s},
        {u"«#»_«date %Y»"_s, u"«#»_2006"_s},
        {u"«date »x"_s, u"x"_s},
        {u"«DATE %Y»"_s, u"«DATE %Y»"_s},
        {u"«date %Y"_s, u"«date %Y"_s},
        {u"plain name"_s, u"plain name"_s},
        {u"«date %Y» «YYYY-MM-DD»"_s, u"2006 2006-03-09"_s},
    };
    // The case text is streamed with each failure so a failing row names itself.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(app.replaceInsertConstants(text, date), expected) << text.toStdString();
}

TEST_F(DatePlaceholdersTest, WithoutATableEachTokenIsItsOwnText)
{
    // Without a translated table, each localized token is the untranslated spelling, so the two
    // forms are one token.
    EXPECT_EQ(app.DD_MM_localized, u"«DD-MM»"_s);
    EXPECT_EQ(app.YYYY_MM_DD_localized, u"«YYYY-MM-DD»"_s);
}

TEST_F(DatePlaceholdersTest, ATranslatedTokenReplacesTheUntranslatedOne)
{
    auto translated = TestBundle::standard();
    translated->addStringsTable(translatedUiTable(), u"ui"_s);
    // The engine is built from the bundle that carries the translated "ui" table, so its localized
    // tokens come from that table.
    const VOKApplication localized(translated->bundle());
    EXPECT_EQ(localized.YYYY_MM_DD_localized, u"«ÅÅÅÅ-MM-DD»"_s);
    // Once «YYYY-MM-DD» has a translated spelling, only that spelling is replaced, and the
    // untranslated one stays literal. «MM-DD» is still turned into 03-09.
    EXPECT_EQ(localized.replaceInsertConstants(u"«ÅÅÅÅ-MM-DD» «YYYY-MM-DD» «MM-DD»"_s, date),
              u"2006-03-09 «YYYY-MM-DD» 03-09"_s);
}

} // namespace
