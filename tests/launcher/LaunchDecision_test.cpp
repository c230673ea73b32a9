/*
 * Tests the launcher's decision. planLaunch takes the information dictionary, the running system's
 * version text and the string tables, and returns a LaunchPlan. The plan chooses a step
 * (NotInBundle, ShowAlert or StartMainProgram), and for an alert it holds the texts and whether an
 * update is offered. alertOutcome turns the pressed button into an action and an exit status. The
 * helpers build the dictionary and the tables, so each case states only what it varies.
 */
#include "launcher/LaunchDecision.h"
#include "launcher/VersionComponents.h"

#include "tests/QtPrinters.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The executable name is always set, so every plan built from this counts as inside a bundle. The
// minimum version goes under LSEnvironment only when one is given.
Value info(std::optional<QString> minimum, ValueMap names = {})
{
    ValueMap dictionary = std::move(names);
    dictionary.insert(u"CFBundleExecutable"_s, u"nominex"_s);
    if (minimum)
        dictionary.insert(u"LSEnvironment"_s, ValueMap{{u"MinimumSystemVersion"_s, *minimum}});
    return dictionary;
}

// Tables holding exactly the given entries; every other key is missing.
LauncherTables tables(QHash<QString, QString> ui_tvl, QHash<QString, QString> infoPlist = {})
{
    // The lambdas capture copies of the hashes, so the tables outlive their arguments. A missing
    // key gives the caller's default text in the first lookup and nullopt in the second.
    return {[ui_tvl](const QString& key, const QString& defaultText) { return ui_tvl.value(key, defaultText); },
            [infoPlist](const QString& key) -> std::optional<QString> {
                return infoPlist.contains(key) ? std::optional<QString>(infoPlist[key]) : std::nullopt;
            }};
}

// Used wherever the default English texts are expected.
const LauncherTables noTables;

} // namespace

TEST(VersionComponents, ReadsEachPieceAsTheIntegerReadingDoes)
{
    // Each piece is read as a leading integer. Missing pieces are 0, pieces past the third are
    // ignored, and text after the digits is dropped ("3rc" gives 3). A leading space or sign is
    // accepted, and a value too big for 32 bits is clamped to INT32_MAX.
    const struct {
        const char* text;
        VersionTriple expected;
    } cases[] = {{"10.4.11", {10, 4, 11}},   {"10.3", {10, 3, 0}},      {"10.4.11.1", {10, 4, 11}},
                 {"10.x", {10, 0, 0}},       {"", {0, 0, 0}},           {" 6.1.0-18-amd64", {6, 1, 0}},
                 {"-1.+2.3rc", {-1, 2, 3}}, {"99999999999.1", {INT32_MAX, 1, 0}}};
    for (const auto& c : cases) {
        const VersionTriple read = versionTriple(QString::fromUtf8(c.text));
        EXPECT_EQ(read, c.expected) << c.text << " gave " << read.major << "." << read.minor << "." << read.patch;
    }
    // Pieces that are not wanted are passed as null. minor starts at -1, so a value that was never
    // written would show.
    std::int32_t minor = -1;
    GetVersionComponentsFromString(nullptr, &minor, nullptr, u"4.11.2"_s);
    EXPECT_EQ(minor, 11);
}

TEST(LaunchDecision, ComparesTheRunningVersionWithTheMinimum)
{
    using Step = LaunchPlan::Step;
    // Pieces compare as numbers, so 10.10 is newer than 10.9, and 10.3 equals 10.3.0. A missing or
    // empty minimum acts as 10.3.9. A missing, empty or unreadable running version gets the alert.
    // In these cases an update is offered only where the running version shares major and minor
    // with the minimum and is behind in the patch.
    const struct {
        std::optional<QString> running;
        std::optional<QString> minimum;
        Step step;
        bool updateOffered;
    } cases[] = {
        {u"10.4.11"_s, u"10.3.9"_s, Step::StartMainProgram, false},
        {u"10.3.9"_s, u"10.3.9"_s, Step::StartMainProgram, false},
        {u"10.3.8"_s, u"10.3.9"_s, Step::ShowAlert, true},
        {u"10.2.8"_s, u"10.3.9"_s, Step::ShowAlert, false},
        {u"11.0"_s, u"10.3.9"_s, Step::StartMainProgram, false},
        {u"9.9.9"_s, u"10.3.9"_s, Step::ShowAlert, false},
        {u"10.10"_s, u"10.9"_s, Step::StartMainProgram, false},
        {u"10.3"_s, u"10.3.0"_s, Step::StartMainProgram, false},
        {u"10.3"_s, u"10.3.1"_s, Step::ShowAlert, true},
        {u"10.3.8"_s, std::nullopt, Step::ShowAlert, true},
        {u"10.3.8"_s, u""_s, Step::ShowAlert, true},
        {u"6.1.0-18-amd64"_s, u"4.11"_s, Step::StartMainProgram, false},
        {u"4.9.0"_s, u"4.11"_s, Step::ShowAlert, false},
        {std::nullopt, u"4.11"_s, Step::ShowAlert, false},
        {u""_s, u"4.11"_s, Step::ShowAlert, false},
        {u"x"_s, u"4.11"_s, Step::ShowAlert, false},
    };
    for (const auto& c : cases) {
        const LaunchPlan plan = planLaunch(info(c.minimum), c.running, noTables);
        const std::string label = c.running.value_or(u"(none)"_s).toStdString() + " against "
                                  + c.minimum.value_or(u"(none)"_s).toStdString();
        EXPECT_EQ(plan.step, c.step) << label;
        EXPECT_EQ(plan.updateOffered, c.updateOffered) << label;
        if (c.step == Step::StartMainProgram) {
            // The main program's name is the executable name with ".real" appended.
            EXPECT_EQ(plan.mainProgramName, u"nominex.real"_s) << label;
        }
    }
}

TEST(LaunchDecision, WithoutAnExecutableNameTheLauncherIsNotInABundle)
{
    // Both a Value with no dictionary and a dictionary without CFBundleExecutable mean no bundle;
    // CFBundleName alone is not enough.
    EXPECT_EQ(planLaunch(Value(), u"10.4"_s, noTables).step, LaunchPlan::Step::NotInBundle);
    EXPECT_EQ(planLaunch(ValueMap{{u"CFBundleName"_s, u"Nominex"_s}}, u"10.4"_s, noTables).step,
              LaunchPlan::Step::NotInBundle);
    EXPECT_EQ(notInBundleMessage("./tavlor"), "ERROR: ./tavlor must be run from inside a .app wrapper\n");
}

TEST(LaunchDecision, AlertWithAnUpdateOffer)
{
    // With an update offered there are two buttons. The default opens Software Update and the
    // alternate quits, and both end with status 0.
    const LaunchPlan plan = planLaunch(info(u"10.3.9"_s, {{u"CFBundleName"_s, u"Nominex"_s}}), u"10.3.8"_s, noTables);
    const AlertPanelTexts expected{u"Nominex"_s, u"Nominex requires Mac OS X 10.3.9 or later."_s,
                                   u"Please use Software Update to upgrade to Mac OS X 10.3.9 or later.\n"_s,
                                   u"Open Software Update"_s, u"Quit"_s};
    EXPECT_EQ(plan.alert, expected);
    EXPECT_EQ(alertOutcome(plan, AlertDefaultReturn), (AlertOutcome{true, 0}));
    EXPECT_EQ(alertOutcome(plan, AlertAlternateReturn), (AlertOutcome{false, 0}));
}

TEST(LaunchDecision, AlertWithoutAnUpdateOffer)
{
    // Without a name the title is an empty QString and the message says "This application". There
    // is only one button, so the default quits without opening anything.
    const LaunchPlan plan = planLaunch(info(std::nullopt), u"10.2.8"_s, noTables);
    const AlertPanelTexts expected{QString(), u"This application requires Mac OS X 10.3.9 or later."_s,
                                   u"Please install Mac OS X 10.3.9 or later.\n"_s, u"Quit"_s, std::nullopt};
    EXPECT_EQ(plan.alert, expected);
    EXPECT_EQ(alertOutcome(plan, AlertDefaultReturn), (AlertOutcome{false, 0}));
}

TEST(LaunchDecision, NameComesFromTheInfoTableThenTheListDisplayNameFirst)
{
    const struct {
        ValueMap listNames;
        QHash<QString, QString> tableNames;
        QString title;
        QString message;
    } cases[] = {
        {{{u"CFBundleDisplayName"_s, u"Shown"_s}, {u"CFBundleName"_s, u"Plain"_s}}, {}, u"Shown"_s,
         u"Shown requires Mac OS X 10.3.9 or later."_s},
        {{{u"CFBundleName"_s, u"Plain"_s}}, {{u"CFBundleDisplayName"_s, u"Översatt"_s}}, u"Översatt"_s,
         u"Översatt requires Mac OS X 10.3.9 or later."_s},
        // A display name that is present but empty does not fall back to the bundle name.
        {{{u"CFBundleDisplayName"_s, u""_s}, {u"CFBundleName"_s, u"Plain"_s}}, {}, QString(),
         u"This application requires Mac OS X 10.3.9 or later."_s},
        {{}, {{u"CFBundleName"_s, u"100% Nominex"_s}}, u"100% Nominex"_s,
         u"100% Nominex requires Mac OS X 10.3.9 or later."_s},
    };
    for (const auto& c : cases) {
        // The empty minimum acts as 10.3.9 and 1.0 lies below it, so every case reaches the alert.
        // A display name, from the table or the list, wins over the bundle name, and a "%" in a
        // name is copied as it stands.
        const LaunchPlan plan = planLaunch(info(u""_s, c.listNames), u"1.0"_s, tables({}, c.tableNames));
        EXPECT_EQ(plan.alert.title, c.title);
        EXPECT_EQ(plan.alert.message, c.message);
    }
}

TEST(LaunchDecision, TableTextsReplaceTheDefaultsAndMayReorderTheirArguments)
{
    // s001 replaces "This application" and s002 the message. The %1$@ and %2$@ arguments are
    // placed by number, so the version can come first, and %% gives one percent sign. s006 is the
    // informative text and s005 the only button.
    const auto swedish = tables({{u"s001"_s, u"Programmet"_s},
                                 {u"s002"_s, u"Version %2$@ (100%%) krävs av %1$@."_s},
                                 {u"s006"_s, u"Installera %@."_s},
                                 {u"s005"_s, u"Avsluta"_s}});
    const LaunchPlan plan = planLaunch(info(u"4.11"_s), u"3.2"_s, swedish);
    EXPECT_EQ(plan.alert.message, u"Version 4.11 (100%) krävs av Programmet."_s);
    EXPECT_EQ(plan.alert.informativeText, u"Installera 4.11."_s);
    EXPECT_EQ(plan.alert.defaultButton, u"Avsluta"_s);
}
