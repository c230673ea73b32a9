/*
 * Checks the two ways RenameRules is converted. The first is the positional list of 24 settings,
 * which is read back with fromSettings together with separate prefix and suffix date choices. The
 * second is JSON, whose fromJson returns either the rules or a one-string error. Several flags
 * travel only through JSON, so after a round trip through the list they have to be set again
 * before the rules compare equal. A list that is too short throws Exception, while bad JSON is
 * reported as a message that names the line or the key.
 */
#include "engine/RenameRules.h"
#include "platform/Exception.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fills every group of rules and all the extra flags with non-default-looking values, so a round
// trip that drops any of them fails the comparison.
RenameRules everyRuleSet()
{
    RenameRules rules;
    // The prefix date source is Creation and the suffix's is None. These match the choices 2 and 0
    // that are later passed to fromSettings.
    rules.prefix = {u"«YYYY-MM-DD» «#» "_s, 7, 2, true, 3, DateSource::Creation};
    rules.oldName = {true, u"(\\d+)"_s, u"n$1"_s, SearchKind::Pattern, true, 1, -4, CaseChange::Sentence, true};
    rules.suffix = {u" «ƒ»"_s, -1, -1, false, 0, DateSource::None};
    rules.extension = {u".jpeg"_s, CaseChange::Upper, false};
    rules.skippedRowsAdvanceCounters = true;
    rules.oldName.toAscii = true;
    rules.numberPerFolder = true;
    rules.skipTaken = true;
    rules.makeFolders = true;
    rules.pairCompanions = true;
    return rules;
}

TEST(RenameRulesTest, SettingsListAndRulesConvertBothWays)
{
    const RenameRules rules = everyRuleSet();
    const ValueList settings = rules.toSettings();
    // The checked positions are 8, the search kind (a Pattern search is written "GREP"), 13, the
    // case title of the old name, 20, the new extension, 21, whether a new extension is used, and
    // 23, the extension's case title.
    ASSERT_EQ(settings.size(), 24);
    EXPECT_EQ(settings[8], Value(u"GREP"_s));
    EXPECT_EQ(settings[13], Value(u"Sentence case"_s));
    EXPECT_EQ(settings[20], Value(u".jpeg"_s));
    EXPECT_TRUE(settings[21].boolValue());
    EXPECT_EQ(settings[23], Value(u"UPPERCASE"_s));

    // Choice 2 gives DateSource::Creation for the prefix and choice 0 gives DateSource::None for
    // the suffix. These are the same date sources that everyRuleSet set.
    RenameRules back = RenameRules::fromSettings(settings, 2, 0);
    back.skippedRowsAdvanceCounters = true; // not part of the list
    back.oldName.toAscii = true;            // nor are these
    back.numberPerFolder = true;
    back.skipTaken = true;
    back.extension.doubleExtensions = false;
    back.makeFolders = true;
    back.pairCompanions = true;
    EXPECT_EQ(back, rules);
}

// The title at position 13 maps to a CaseChange only when it is spelled exactly as caseName writes
// it. A translated title, or the same word in other capitals, gives no change at all.
TEST(RenameRulesTest, CaseIsReadByItsNameNeverByAnotherTitle)
{
    struct Case {
        const char* name;
        QString title;
        std::optional<CaseChange> change;
    } const cases[] = {
        {"upper", u"UPPERCASE"_s, CaseChange::Upper},
        {"lower", u"lowercase"_s, CaseChange::Lower},
        {"title", u"Title Case"_s, CaseChange::Title},
        {"sentence", u"Sentence case"_s, CaseChange::Sentence},
        {"translated title", u"Majuscules"_s, std::nullopt},
        {"other spelling", u"uppercase"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        ValueList settings = RenameRules().toSettings();
        // Position 12 is set true next to the title at position 13 before the list is read back.
        settings[12] = Value::fromBool(true);
        settings[13] = Value(c.title);
        EXPECT_EQ(RenameRules::fromSettings(settings, 1, 1).oldName.caseChange, c.change) << c.name;
        if (c.change)
            EXPECT_EQ(caseName(*c.change), c.title) << c.name;
    }
}

// Choices 1, 2 and 3 map to Given, Creation and Modification. Any other number, whether 0, 4 or
// negative, gives DateSource::None.
TEST(RenameRulesTest, DateChoicesOutsideOneToThreeGiveNoDate)
{
    const ValueList settings = RenameRules().toSettings();
    const std::pair<qint32, DateSource> cases[] = {
        {1, DateSource::Given}, {2, DateSource::Creation}, {3, DateSource::Modification},
        {0, DateSource::None},  {4, DateSource::None},     {-1, DateSource::None}};
    for (const auto& [choice, source] : cases)
        EXPECT_EQ(RenameRules::fromSettings(settings, choice, choice).prefix.date, source) << choice;
}

// Dropping one value leaves 23, which fromSettings rejects by throwing.
TEST(RenameRulesTest, ShortSettingsListIsARangeError)
{
    ValueList settings = RenameRules().toSettings();
    settings.removeLast();
    EXPECT_THROW(RenameRules::fromSettings(settings, 1, 1), Exception);
}

TEST(RenameRulesTest, JsonHoldsEveryRule)
{
    const RenameRules rules = everyRuleSet();
    const auto read = RenameRules::fromJson(rules.toJson());
    ASSERT_TRUE(std::holds_alternative<RenameRules>(read)) << std::get<QString>(read).toStdString();
    EXPECT_EQ(std::get<RenameRules>(read), rules);
}

// Only the keys present in the JSON are read, and every other field keeps the value of a
// default-constructed RenameRules.
TEST(RenameRulesTest, JsonKeysLeftOutKeepTheirDefaults)
{
    const auto read = RenameRules::fromJson(R"({"prefix": {"text": "x_"}, "extension": {"case": "lowercase"}})");
    ASSERT_TRUE(std::holds_alternative<RenameRules>(read));
    RenameRules expected;
    expected.prefix.text = u"x_"_s;
    expected.extension.caseChange = CaseChange::Lower;
    EXPECT_EQ(std::get<RenameRules>(read), expected);
}

TEST(RenameRulesTest, BadJsonIsAnErrorThatSaysWhere)
{
    struct Case {
        const char* name;
        QByteArray json;
        QString saying;
    } const cases[] = {
        {"syntax", "{\n  \"prefix\": {\n    \"text\": \"a\",,\n  }\n}", u"line 3"_s},
        {"not an object", "[1, 2]", u"one JSON object"_s},
        {"number as text", R"({"prefix": {"start": "7"}})", u"\"start\""_s},
        {"number too big", R"({"suffix": {"step": 4294967296}})", u"\"step\""_s},
        {"unknown case", R"({"old_name": {"case": "Majuscules"}})", u"\"case\""_s},
        {"unknown date", R"({"prefix": {"date": "yesterday"}})", u"\"date\""_s},
        {"extension of another kind", R"({"extension": {"replacement": 3}})", u"\"replacement\""_s},
        {"double extensions as text", R"({"extension": {"double_extensions": "yes"}})", u"\"double_extensions\""_s},
    };
    for (const Case& c : cases) {
        const auto read = RenameRules::fromJson(c.json);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.name;
        EXPECT_TRUE(std::get<QString>(read).contains(c.saying)) << c.name << ": " << std::get<QString>(read).toStdString();
    }
}

} // namespace
