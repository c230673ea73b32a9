// nominex-cli's presets and history, run as a user runs them, with the config and state
// folders pointed at scratch folders.
#include "tests/cli/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns UTF-8 literals into a QStringList for arguments and expected names.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList texts;
    for (const char* item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}

// The new name of each row a --json preview gives.
QStringList newNames(const CliRun& run)
{
    // Reads standard output as a JSON array and takes each row's "new" string. Output that is not
    // an array gives an empty list, which then fails the comparison.
    QStringList names;
    for (const QJsonValue& row : QJsonDocument::fromJson(run.out.toUtf8()).array())
        names.append(row.toObject().value(u"new"_s).toString());
    return names;
}

// Runs --history --json and returns its array. The history test below reads index 0 as the newest
// batch.
QJsonArray historyOf(const CliFixture& fixture)
{
    const CliRun run = fixture.run(list({"--history", "--json"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).array();
}

class CliPresets : public ::testing::Test {
protected:
    // Both files have upper-case names and extensions, so the case options show in the new names.
    CliPresets()
    {
        fixture.makeFile(u"p/Beach.JPG"_s);
        fixture.makeFile(u"p/Dune.JPG"_s);
    }

    QString presetFile(const char* name) const
    {
        // A preset is a JSON file named after it, under nominex/presets in the fixture's config
        // home.
        return fixture.configHome() + u"/nominex/presets/"_s + QString::fromUtf8(name) + u".json"_s;
    }

    CliFixture fixture;
};

} // namespace

TEST_F(CliPresets, ASavedPresetNamesAsTheOptionsItWasSavedFrom)
{
    const QStringList rules = list({"--prefix", "{#}_", "--prefix-zeros", "--case", "lower", "--ext-case", "lower"});
    // Saving takes no path. It must write the file, name it on standard error and rename nothing.
    const CliRun saved = fixture.run(rules + list({"--save-preset", "trip"}));
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(QFile::exists(presetFile("trip")));
    EXPECT_TRUE(saved.err.contains(presetFile("trip"))) << "says where it went";
    EXPECT_EQ(fixture.names(u"p"_s), list({"Beach.JPG", "Dune.JPG"})) << "saving renames nothing";

    const CliRun direct = fixture.run(rules + list({"--json", "p"}));
    const CliRun fromPreset = fixture.run(list({"--preset", "trip", "--json", "p"}));
    // The preset must give exactly what the same options give directly. Lower case applies to the
    // name and the extension alike.
    EXPECT_EQ(newNames(fromPreset), list({"1_beach.jpg", "2_dune.jpg"}));
    EXPECT_EQ(newNames(fromPreset), newNames(direct));

    ASSERT_EQ(fixture.run(list({"--suffix", "-x", "--save-preset", "another"})).exitCode, 0);
    // Presets are listed one per line in name order, not in the order they were saved.
    EXPECT_EQ(fixture.run(list({"--list-presets"})).out, u"another\ntrip\n"_s);
}

// An option beside --preset sets its own fields over the preset, before or after it alike; the
// rest of the preset stands.
TEST_F(CliPresets, OptionsGivenBesideAPresetOverrideItWhateverTheirOrder)
{
    ASSERT_EQ(fixture.run(list({"--prefix", "{#}_", "--suffix", "_old", "--case", "upper", "--save-preset", "trip"}))
                  .exitCode, 0);
    // In the counter case only the start changes. The preset's prefix text, suffix and upper case
    // stand, so the numbers run 7 and 8.
    const struct {
        const char* name;
        QStringList arguments;
        QStringList names;
    } cases[] = {
        {"after", list({"--preset", "trip", "--suffix", "_new", "--json", "p"}), list({"1_BEACH_new.JPG", "2_DUNE_new.JPG"})},
        {"before", list({"--suffix", "_new", "--preset", "trip", "--json", "p"}), list({"1_BEACH_new.JPG", "2_DUNE_new.JPG"})},
        {"a counter", list({"--prefix-start", "7", "--preset", "trip", "--json", "p"}), list({"7_BEACH_old.JPG", "8_DUNE_old.JPG"})},
        {"a search", list({"--preset", "trip", "--find", "e", "--replace", "3", "--json", "p"}),
         list({"1_B3ACH_old.JPG", "2_DUN3_old.JPG"})},
    };
    for (const auto& c : cases) {
        const CliRun run = fixture.run(c.arguments);
        EXPECT_EQ(newNames(run), c.names) << c.name << ": " << run.err.toStdString();
    }
    // Saved over a preset, a preset and its overrides make a new one.
    ASSERT_EQ(fixture.run(list({"--preset", "trip", "--case", "lower", "--save-preset", "lower"})).exitCode, 0);
    EXPECT_EQ(newNames(fixture.run(list({"--preset", "lower", "--json", "p"}))), list({"1_beach_old.JPG", "2_dune_old.JPG"}));
}

TEST_F(CliPresets, ABadPresetFileIsAUsageErrorNamingItsFileAndLineAndRenamesNothing)
{
    QDir().mkpath(fixture.configHome() + u"/nominex/presets"_s);
    QFile file(presetFile("bad"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is valid JSON, but "start" holds a string on its fourth line, and the error must
    // name that line.
    file.write("{\n  \"prefix\": {\n    \"text\": \"x_\",\n    \"start\": \"one\"\n  }\n}\n");
    file.close();

    const CliRun run = fixture.run(list({"--preset", "bad", "--apply", "p"}));

    // Exit 2, exactly one line on standard error and nothing on standard output. Both files must
    // keep their names despite --apply.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(presetFile("bad"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"line 4: \"start\""_s)) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(fixture.names(u"p"_s), list({"Beach.JPG", "Dune.JPG"}));
}

// Every batch is listed with an id that --undo takes; undoing an older batch takes back its own
// items, says first which go back and which stay, and leaves the newer batch alone.
TEST(CliHistory, ListsEachBatchAndUndoesAnOlderOneByItsId)
{
    CliFixture fixture;
    for (const char* name : {"a", "b", "c"})
        fixture.makeFile(u"p/"_s + QString::fromUtf8(name));
    ASSERT_EQ(fixture.run(list({"--prefix", "1_", "--apply", "p/a", "p/b"})).exitCode, 0);
    QThread::msleep(2);
    const CliRun newer = fixture.run(list({"--prefix", "2_", "--apply", "p/c"}));
    ASSERT_EQ(newer.exitCode, 0);

    const QJsonArray history = historyOf(fixture);
    ASSERT_EQ(history.size(), 2);
    // history[1] is the older batch, the one of two items. history[0] is the newer one, whose id
    // the apply output offers for --undo.
    const QJsonObject older = history[1].toObject();
    EXPECT_EQ(older.value(u"items"_s).toInt(), 2);
    EXPECT_EQ(older.value(u"state"_s).toString(), u"applied"_s);
    EXPECT_EQ(older.value(u"folder"_s).toString(), fixture.path(u"p/"_s));
    const QString id = older.value(u"id"_s).toString();
    EXPECT_TRUE(newer.out.contains(u"Undo with: nominex-cli --undo "_s + history[0].toObject().value(u"id"_s).toString()));
    const CliRun table = fixture.run(list({"--history"}));
    EXPECT_TRUE(table.out.contains(id)) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains(u"applied"_s));

    // Since the batch, one of its items moved on.
    ASSERT_TRUE(QFile::rename(fixture.path(u"p/1_b"_s), fixture.path(u"p/moved"_s)));
    const CliRun undone = fixture.run(QStringList{u"--undo"_s, id});

    // Exit 1 because one item stays. The report first counts both kinds, then gives a "back" line
    // as original <- current and a "stays" line marked (gone).
    EXPECT_EQ(undone.exitCode, 1) << "an item stays away";
    EXPECT_TRUE(undone.out.startsWith(u"Undoing batch %1: 1 items go back, 1 stay\n"_s.arg(id))) << undone.out.toStdString();
    EXPECT_TRUE(undone.out.contains(u"  back   %1 <- %2\n"_s.arg(fixture.path(u"p/a"_s), fixture.path(u"p/1_a"_s))));
    EXPECT_TRUE(undone.out.contains(u"  stays  %1 (gone): "_s.arg(fixture.path(u"p/b"_s)))) << undone.out.toStdString();
    // a is restored, moved keeps its name, and 2_c of the newer batch is left alone.
    EXPECT_EQ(fixture.names(u"p"_s), list({"2_c", "a", "moved"}));
    // The older batch is now partly-undone, while the newer one stays applied.
    EXPECT_EQ(historyOf(fixture)[1].toObject().value(u"state"_s).toString(), u"partly-undone"_s);
    EXPECT_EQ(historyOf(fixture)[0].toObject().value(u"state"_s).toString(), u"applied"_s);
}

// An empty history prints a sentence as a table and an empty array as JSON.
TEST(CliHistory, AnEmptyHistorySaysSo)
{
    CliFixture fixture;
    const CliRun run = fixture.run(list({"--history"}));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, u"No batch applied yet.\n"_s);
    EXPECT_EQ(historyOf(fixture), QJsonArray());
}
