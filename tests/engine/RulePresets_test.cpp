/*
 * Tests RulePresets, which keeps named rename rules as one JSON file per name under a presets
 * folder in a temporary home. The tests cover a save and load round trip, how the file is laid
 * out, which names are refused, and which file and line a load error names. save and remove give
 * std::nullopt on success and a message otherwise, and load gives either the rules or an error
 * text. Each test gets a fresh fixture, so it has its own QTemporaryDir and no test sees another's
 * files.
 */
#include "engine/RulePresets.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Rules that use every part of the rule file's form.
RenameRules everyRule()
{
    RenameRules rules;
    rules.prefix = {u"«#»_"_s, 5, 2, true, 3, DateSource::Creation};
    rules.oldName.include = false;
    rules.oldName.search = u"(\\d+)"_s;
    rules.oldName.replace = u"n$1"_s;
    rules.oldName.searchKind = SearchKind::Pattern;
    rules.oldName.trimEnd = -2;
    rules.oldName.caseChange = CaseChange::Title;
    // Both step kinds go in one list, so load must keep their order and tell each step's kind
    // apart.
    rules.oldName.steps = {InsertStep{2, u"-"_s}, FindStep{u"a"_s, u"b"_s, false, true}};
    rules.oldName.toAscii = true;
    rules.suffix.text = u"_«date %Y»"_s;
    rules.extension = {u"jpg"_s, CaseChange::Lower};
    rules.numberPerFolder = true;
    return rules;
}

// home is declared before presets because members are built in declaration order, and presets'
// folder path is made from home.path().
class RulePresetsTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    RulePresets presets{home.path() + u"/nominex/presets"_s};

    // A save through RulePresets makes the folder and gives pathOf a file to point at. The raw
    // text then overwrites it, so load meets exactly the bytes under test. A failed ASSERT here
    // ends only this helper, not the calling test.
    void writePreset(const QString& name, const QByteArray& text) const
    {
        ASSERT_FALSE(presets.save(name, RenameRules()));
        QFile file(presets.pathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

} // namespace

TEST_F(RulePresetsTest, APresetGivesBackTheRulesItWasSavedWith)
{
    ASSERT_EQ(presets.save(u"trip"_s, everyRule()), std::nullopt);
    // A second preset gives names() an order to show, with "b side" sorted before "trip".
    ASSERT_EQ(presets.save(u"b side"_s, RenameRules()), std::nullopt);

    const auto loaded = presets.load(u"trip"_s);
    // If the load fails, the loader's error text from the QString alternative is printed.
    ASSERT_TRUE(std::holds_alternative<RenameRules>(loaded)) << qPrintable(std::get<QString>(loaded));
    EXPECT_EQ(std::get<RenameRules>(loaded), everyRule());
    EXPECT_EQ(presets.names(), QStringList({u"b side"_s, u"trip"_s}));
    // The file is the name plus .json, inside the folder given to the constructor.
    EXPECT_EQ(presets.pathOf(u"trip"_s), home.path() + u"/nominex/presets/trip.json"_s);

    // Saved again under its name, it takes the old one's place.
    ASSERT_EQ(presets.save(u"trip"_s, RenameRules()), std::nullopt);
    EXPECT_EQ(std::get<RenameRules>(presets.load(u"trip"_s)), RenameRules());
    EXPECT_EQ(presets.remove(u"trip"_s), std::nullopt);
    EXPECT_EQ(presets.names(), QStringList({u"b side"_s}));
    // Removing a name that has no file gives a message rather than std::nullopt.
    EXPECT_TRUE(presets.remove(u"trip"_s).has_value()) << "there is none left to remove";
}

// One key to a line, sorted: a change of one rule is a change of one line in a diff.
TEST_F(RulePresetsTest, APresetFileIsOneSortedKeyToALine)
{
    ASSERT_EQ(presets.save(u"p"_s, everyRule()), std::nullopt);
    QFile file(presets.pathOf(u"p"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QList<QByteArray> topKeys;
    for (const QByteArray& line : lines) {
        // Two key-value separators on one line would mean two keys share that line.
        EXPECT_LE(line.count("\": "), 1) << line.constData();
        // Lines indented four spaces and opening with a quote are taken as top-level keys; their
        // trimmed text starts with the key, so sorting the lines checks key order.
        if (line.startsWith("    \"") && !line.startsWith("     "))
            topKeys.append(line.trimmed());
    }
    EXPECT_TRUE(std::is_sorted(topKeys.cbegin(), topKeys.cend()));
    // Only the size is compared with what toJson gives for equal rules.
    EXPECT_EQ(file.size(), everyRule().toJson().size()) << "the same rules give the same file";
}

TEST_F(RulePresetsTest, ANameThatCouldLeaveTheFolderIsRefused)
{
    const struct {
        const char* name;
        QString preset;
    } refused[] = {
        {"empty", u""_s},
        {"blank", u"  "_s},
        {"slash", u"a/b"_s},
        {"climbing", u"../evil"_s},
        {"hidden", u".hidden"_s},
        {"NUL", u"a\0b"_s},
        {"line break", u"a\nb"_s},
        {"too long", QString(65, u'x')},
    };
    // nameProblem, save and load must each refuse every case on its own.
    for (const auto& c : refused) {
        EXPECT_TRUE(RulePresets::nameProblem(c.preset).has_value()) << c.name;
        EXPECT_TRUE(presets.save(c.preset, RenameRules()).has_value()) << c.name;
        EXPECT_TRUE(std::holds_alternative<QString>(presets.load(c.preset))) << c.name;
    }
    // An empty names() shows that no refused save left a file behind.
    EXPECT_TRUE(presets.names().isEmpty());
    // Inner spaces, non-ASCII letters, a dot not at the start and exactly 64 characters are all
    // accepted; with the 65-character case above, this pins the length limit at 64.
    for (const QString& fine : {u"Trip 2024"_s, u"été"_s, QString(64, u'x'), u"a.b"_s})
        EXPECT_EQ(RulePresets::nameProblem(fine), std::nullopt) << qPrintable(fine);
}

TEST_F(RulePresetsTest, ABadPresetNamesItsFileAndTheLine)
{
    // Lines count from 1 over the text's newlines. In "syntax" the text is "{", then the prefix
    // line, then the line with the doubled comma, so the expected line is 3.
    const struct {
        const char* name;
        QByteArray text;
        int line;
    } cases[] = {
        {"syntax", "{\n  \"prefix\": {\n    \"text\": \"a\",,\n  }\n}\n", 3},
        {"number as text in the suffix",
         "{\n  \"prefix\": {\n    \"start\": 1\n  },\n  \"suffix\": {\n    \"text\": \"x\",\n    \"start\": \"7\"\n  }\n}\n", 7},
        {"alike prefix and suffix", "{\n \"prefix\": {\"step\": \"2\"},\n \"suffix\": {\"step\": \"2\"}\n}\n", 2},
        {"unknown case", "{\n  \"old_name\": {\n    \"include\": true,\n    \"case\": \"Majuscules\"\n  }\n}\n", 4},
        {"step position", "{\"old_name\": {\"steps\": [\n {\"kind\": \"insert\", \"position\": 1},\n"
                          " {\"kind\": \"insert\",\n  \"position\": \"two\"}\n]}}\n", 4},
        {"unknown step", "{\"old_name\": {\n \"steps\": [\n  {\"kind\": \"shuffle\"}\n ]\n}}\n", 3},
        {"extension", "{\n\"extension\": {\n\n\"replacement\": 3}}\n", 4},
        {"a top key", "{\n  \"prefix\": {},\n  \"skip_taken\": \"yes\"\n}\n", 3},
    };
    for (const auto& c : cases) {
        // Every case overwrites the same preset "bad", so the load below sees only this case's
        // text.
        writePreset(u"bad"_s, c.text);
        const auto loaded = presets.load(u"bad"_s);
        ASSERT_TRUE(std::holds_alternative<QString>(loaded)) << c.name;
        const QString error = std::get<QString>(loaded);
        EXPECT_TRUE(error.contains(presets.pathOf(u"bad"_s))) << c.name << ": " << qPrintable(error);
        EXPECT_TRUE(error.contains(u"line %1:"_s.arg(c.line))) << c.name << ": " << qPrintable(error);
    }
}
