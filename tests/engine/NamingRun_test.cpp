/*
 * Tests nameRows and nameRowRange, which name a list of ItemRecords under RenameRules for the app
 * and return NamedRows: a new name per row, the counter values to carry on, failures keyed by row,
 * and whether the run stopped. A ProgressSink hears each named row and can ask the run to end. The
 * tests check that a run leaves the app's fields as they were and repeats exactly, that repeated
 * new names get numbers, that each row matches app.generateNewName run alone, that a dying pattern
 * marks only its own row, and that a range of rows agrees with the whole run.
 */
#include "engine/NamingRun.h"
#include "platform/CompiledScript.h"
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Records what a run reports, and asks it to stop once `stopAfter` rows were reported.
class RecordingSink : public ProgressSink {
public:
    // A negative stopAfter, the default, never asks to stop.
    explicit RecordingSink(qsizetype stopAfter = -1) : stopAfter_(stopAfter) {}
    // Keeps only the count of rows done from each report, so a test compares a plain sequence such
    // as 1, 2, 3.
    void progress(const WorkProgress& report) override { reports.append(report.done); }
    // True once as many reports have come as stopAfter asks; with 2, right after the second row.
    bool shouldStop() const override { return stopAfter_ >= 0 && reports.size() >= stopAfter_; }
    QList<qsizetype> reports;

private:
    qsizetype stopAfter_;
};

class NamingRunTest : public EngineTest {};

// A moment of the tests' time zone, Stockholm's.
Date localDate(int year, int month, int day, int hour, int minute)
{
    // Goes through QDateTime in local time, so the seconds follow the zone's rules, the
    // summer-time changes included.
    return Date::fromUnixSeconds(double(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch()));
}

// The prefix counter starts at 1 with step 1 and is padded, giving "01_", "02_", "03_", after
// lower case turns "A" and "B" into "a" and "b". "A.txt" and "a.txt" end in the same name but
// differ by their prefix, so no repeat number is added. Both counter values handed on are 4, one
// past the last used, while the app's own start field, 40 here, and its duplicate list stay as
// they were.
TEST_F(NamingRunTest, RunLeavesTheEngineAsItWasAndGivesTheSameNamesTwice)
{
    RenameRules rules;
    rules.prefix = {u"«#»_"_s, 1, 1, true, 2, DateSource::Given};
    rules.oldName.caseChange = CaseChange::Lower;
    app._prefix_start_num = 40;
    const ItemRecords rows = rowsNamed({u"A.txt"_s, u"B.txt"_s, u"a.txt"_s});

    // Two runs on the same input must give equal rows, so nothing the first run leaves behind
    // changes the second.
    const NamedRows first = nameRows(app, rules, rows, Date{0}, ProgressSink::none());
    const NamedRows second = nameRows(app, rules, rows, Date{0}, ProgressSink::none());

    QStringList names;
    for (const ItemRecord& row : first.rows)
        names.append(row.newName);
    EXPECT_EQ(names, (QStringList{u"01_a.txt"_s, u"02_b.txt"_s, u"03_a.txt"_s}));
    EXPECT_EQ(first.rows, second.rows);
    EXPECT_EQ(first.nextCounters, (CounterValues{4, 4}));
    EXPECT_EQ(app._prefix_start_num, 40);
    EXPECT_EQ(app.duplicate_check_list.size(), 0);
}

// With stopAfter 2 the sink asks to stop after the second report; the third row is never reported,
// and the stopped run returns no rows at all.
TEST_F(NamingRunTest, SinkHearsEveryRowAndCanStopTheRun)
{
    RecordingSink all;
    const NamedRows named = nameRows(app, RenameRules(), rowsNamed({u"a"_s, u"b"_s, u"c"_s}), Date{0}, all);
    EXPECT_EQ(all.reports, (QList<qsizetype>{1, 2, 3}));
    EXPECT_FALSE(named.stopped);
    EXPECT_EQ(named.rows.size(), 3);

    RecordingSink stopping(2);
    const NamedRows stopped = nameRows(app, RenameRules(), rowsNamed({u"a"_s, u"b"_s, u"c"_s}), Date{0}, stopping);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.rows.isEmpty());
    EXPECT_EQ(stopping.reports, (QList<qsizetype>{1, 2}));
}

// "-copy" is replaced by nothing wherever it appears, so all three names become "x.txt". Row 1
// already is "x.txt" and keeps it, row 0 is left at "x.txt" beside it without a number, and row 2
// gets " 1" before the extension.
TEST_F(NamingRunTest, RepeatsAreNumberedApartButNeverAroundANameThatStays)
{
    RenameRules rules;
    rules.oldName.search = u"-copy"_s;
    const NamedRows named = nameRows(app, rules, rowsNamed({u"x-copy.txt"_s, u"x.txt"_s, u"x-copy-copy.txt"_s}), Date{0},
                                     ProgressSink::none());
    ASSERT_EQ(named.rows.size(), 3);
    EXPECT_EQ(named.rows[0].newName, u"x.txt"_s);
    EXPECT_EQ(named.rows[1].newName, u"x.txt"_s);
    EXPECT_EQ(named.rows[2].newName, u"x 1.txt"_s);
}

// A run reuses what it can from row to row: an affix's text, its date for the rest of a day,
// a folder's name. Rows of two folders in turn, dated on both sides of midnight, of the hour
// summer time skips and of the hour it repeats, must still be named as each would be alone.
TEST_F(NamingRunTest, EachRowOfARunIsNamedAsItWouldBeAlone)
{
    // Midnight, the instant half a millisecond before it, and midnight twice in a row test where a
    // reused date must end, next to times around both summer-time changes.
    const Date midnight = localDate(2024, 4, 1, 0, 0);
    const Date dates[] = {localDate(2024, 3, 30, 23, 59), localDate(2024, 3, 31, 0, 0),
                          localDate(2024, 3, 31, 1, 59),  localDate(2024, 3, 31, 3, 0),
                          Date{midnight.seconds - 0.0005}, midnight, midnight,
                          localDate(2024, 10, 27, 2, 30), localDate(2024, 10, 27, 23, 59)};
    const std::pair<QString, QString> affixes[] = {
        {u"«#»_"_s, u"_«YYYY-MM-DD»"_s},
        {u"«ƒ»-"_s, u"-«date %d %H:%M:%S»"_s},
        {u"««#»»«ƒ»"_s, u"«DD-MM»«#»"_s},
        {u"«date «#»»_"_s, u"«MM-DD»«ƒ»"_s},
        {u"new_"_s, QString()},
    };
    ItemRecords rows;
    for (const Date& date : dates) {
        // Odd rows go to one folder and even rows to the other, so the folder changes on every
        // row.
        const QString folder = rows.size() % 2 ? u"/photos/Trip/"_s : u"/photos/Home/"_s;
        rows.append({u"IMG_%1.jpg"_s.arg(rows.size()), folder, QString(), date, date, 0, true});
    }
    for (const auto& [prefix, suffix] : affixes) {
        app._prefix = prefix;
        app._suffix = suffix;
        app._inc_original_name = true;
        app._prefix_start_num = 98;
        app._prefix_ai_counter = 1;
        app._prefix_add_leading_zeros = true;
        app._suffix_start_num = -1;
        app._suffix_ai_counter = -1;
        // The rules come from the app's fields just set, so the run and generateNewName below read
        // the same settings.
        RenameRules rules = app.renameRules();
        // Both affixes take their date from the creation date, the one passed to generateNewName
        // for each row below.
        rules.prefix.date = rules.suffix.date = DateSource::Creation;
        const NamedRows named = nameRows(app, rules, rows, Date{0}, ProgressSink::none());
        ASSERT_EQ(named.rows.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ItemRecord& row = rows[i];
            // The reference is the app naming this single row by itself, given the run's row
            // count; the run must match it row for row under every affix pair.
            const QString alone = app.generateNewName(
                NewNameArgs{row.original, qint32(rows.size()), false, row.location, row.creation, row.creation});
            EXPECT_EQ(named.rows[i].newName, alone) << prefix.toStdString() << " " << i;
        }
    }
}

// The pattern adds "0" after each digit: "a1" gives "a10". Rows 1 and 3 are left out and keep
// their names, and row 2's "a10.txt" in another folder counts as no repeat. Row 4, "d4", dies in
// the pattern: it keeps its old name and is the only key in failures, as a runtime error, while
// the run as a whole records no failure of user code.
TEST_F(NamingRunTest, PatternAnswersGoToTheirOwnRowsPastRowsLeftOutAndRepeats)
{
    RenameRules rules;
    rules.oldName.searchKind = SearchKind::Pattern;
    // A name that starts with "d" sends the pattern into recursion without end, and Perl dies there.
    rules.oldName.search = u"(\\d)|^(?=d)(?R)"_s;
    rules.oldName.replace = u"${1}0"_s;
    ItemRecords rows = rowsNamed({u"a1.txt"_s, u"b2.txt"_s, u"a1.txt"_s, u"c3.txt"_s, u"d4.txt"_s, u"e5.txt"_s});
    rows[1].include = false;
    rows[3].include = false;
    rows[2].location = u"/q/"_s; // the same old name, another folder: no number between them

    const NamedRows named = nameRows(app, rules, rows, Date{0}, ProgressSink::none());

    QStringList names;
    for (const ItemRecord& row : named.rows)
        names.append(row.newName);
    EXPECT_EQ(names, (QStringList{u"a10.txt"_s, u"b2.txt"_s, u"a10.txt"_s, u"c3.txt"_s, u"d4.txt"_s, u"e50.txt"_s}));
    EXPECT_EQ(named.failures.keys(), QList<qsizetype>{4});
    EXPECT_EQ(named.failures.value(4).errorNumber, ScriptError::runtimeError);
    EXPECT_TRUE(named.failures.value(4).message.startsWith(u"Infinite recursion"_s)) << named.failures.value(4).message.toStdString();
    EXPECT_FALSE(named.userCodeFailure);
}

} // namespace

namespace {

// Rules whose names depend on where a row stands: a first look at some rows must agree with
// the whole run there.
struct RangeCase {
    const char* what;
    RenameRules rules;
};

// Lets the test framework name each parameter by its label.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.what;
}

// The prefix counter starts at 7, steps by 3 and is padded, so every parameter counts 7, 10, 13
// and so on and changes one rule on top of that.
RenameRules rangeRules(void (*change)(RenameRules&))
{
    RenameRules rules;
    rules.prefix = {u"«#»_"_s, 7, 3, true, 0, DateSource::None};
    change(rules);
    return rules;
}

class RowRange : public EngineTest, public testing::WithParamInterface<RangeCase> {};

// The 120 rows are img0.jpg, img0.xmp, img1.jpg and so on; pairs whose number is a multiple of 3
// lie in /a/, the rest in /b/, and every seventh row is left out. Row 95 is img47.xmp, whose
// img47.jpg at row 94 lies just outside the range 95 to 104. nameRowRange must give those ten rows
// the names the whole run gives them.
TEST_P(RowRange, NamesTheRowsShownAsTheWholeRunNamesThem)
{
    // Photos with their sidecars: where companions are paired, the first row shown (95) follows
    // a leader above it.
    ItemRecords rows;
    for (int i = 0; i < 120; ++i) {
        ItemRecord row = rowsNamed({u"img%1.%2"_s.arg(i / 2).arg(i % 2 ? u"xmp"_s : u"jpg"_s)}).front();
        row.location = i / 2 % 3 == 0 ? u"/a/"_s : u"/b/"_s;
        row.include = i % 7 != 0;
        rows.append(row);
    }
    const NamedRows whole = nameRows(app, GetParam().rules, rows, Date{0}, ProgressSink::none());
    const NamedRows shown = nameRowRange(app, GetParam().rules, rows, 95, 10, Date{0}, ProgressSink::none());
    ASSERT_EQ(shown.rows.size(), 10);
    for (qsizetype i = 0; i < shown.rows.size(); ++i)
        EXPECT_EQ(shown.rows[i].newName, whole.rows[95 + i].newName) << "row " << 95 + i;

    // A range from 115 that asks for 10 rows gets only the 5 that exist.
    const NamedRows pastTheEnd = nameRowRange(app, GetParam().rules, rows, 115, 10, Date{0}, ProgressSink::none());
    EXPECT_EQ(pastTheEnd.rows.size(), 5);
}

// Each case adds one rule that makes a row's name depend on the rows before it. In the suffix case
// "img(\\d)" captures one digit only, so "img47" becomes "p47".
INSTANTIATE_TEST_SUITE_P(
    Rules, RowRange,
    testing::Values(RangeCase{"padded counter with a step", rangeRules([](RenameRules&) {})},
                    RangeCase{"rows left out advance the counters",
                              rangeRules([](RenameRules& r) { r.skippedRowsAdvanceCounters = true; })},
                    RangeCase{"numbered per folder", rangeRules([](RenameRules& r) { r.numberPerFolder = true; })},
                    RangeCase{"suffix counter and a pattern search", rangeRules([](RenameRules& r) {
                                  r.suffix = {u"-«#»"_s, 1, 1, false, 0, DateSource::None};
                                  r.oldName.search = u"img(\\d)"_s;
                                  r.oldName.replace = u"p$1"_s;
                                  r.oldName.searchKind = SearchKind::Pattern;
                              })},
                    RangeCase{"companion files, a leader above the rows shown",
                              rangeRules([](RenameRules& r) { r.pairCompanions = true; })},
                    RangeCase{"companion files numbered per folder, after a pattern search",
                              rangeRules([](RenameRules& r) {
                                  r.pairCompanions = true;
                                  r.numberPerFolder = true;
                                  r.oldName.search = u"(\\d+)$"_s;
                                  r.oldName.replace = u"n$1"_s;
                                  r.oldName.searchKind = SearchKind::Pattern;
                              })}));

} // namespace
