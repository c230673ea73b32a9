/*
 * Exercises batch naming through the EngineTest fixture. Each test fills the window's table with
 * addRows, sets the window's controls, and reads the ItemRecords that nameAll returns, one for
 * each row in table order. Because the fixture's constructor sets a «#»_ counter prefix and keeps
 * the original name, the n-th counted row becomes "n_" plus its old name unless a test changes
 * those controls. The tests cover counters, numbering of repeats, date choices, progress drawing,
 * the eleven-value argument list, failing script steps and access to table values.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"
#include "platform/Exception.h"

using namespace Qt::StringLiterals;

namespace {

class BatchNamingTest : public EngineTest {
protected:
    // Tests that need a plain name either clear the prefix or turn the original name off
    // themselves.
    BatchNamingTest()
    {
        window.prefix.setStringValue(u"«#»_"_s);
        window.inc_original_name.setState(Button::OnState);
    }
};

TEST_F(BatchNamingTest, NamesIncludedRowsAndKeepsTheOthers)
{
    addRows({u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s});
    // The left-out row is skipped by the counter, so c.jpg gets 2 rather than 3.
    window.table.rows[1].include = false;
    window.table.rows[1].size.reset(); // a folder
    const ItemRecords records = nameAll();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].newName, u"1_a.jpg"_s);
    EXPECT_EQ(records[1].newName, u"b.jpg"_s);
    EXPECT_EQ(records[2].newName, u"2_c.jpg"_s);
    // The record of a row left out still carries the row's other columns.
    EXPECT_FALSE(records[1].include);
    EXPECT_EQ(records[1].location, u"/p/"_s);
    EXPECT_EQ(records[1].creation, Date{0});
    EXPECT_EQ(records[1].modification, Date{86400});
    // A row whose size was reset reports its size as the text "-".
    EXPECT_EQ(records[1].value(u"size"_s), Value(u"-"_s));
    // The table's own rows are not changed.
    EXPECT_EQ(window.table.rows[0].newName, QString());
}

TEST_F(BatchNamingTest, RowsLeftOutAdvanceTheCountersOnlyWhenAsked)
{
    addRows({u"a"_s, u"b"_s, u"c"_s});
    window.table.rows[1].include = false;
    window.suffix.setStringValue(u"-«#»"_s);
    // The first two arguments of nameAll are the prefix and suffix date choices, as the date test
    // shows. The third argument says whether left-out rows advance the counters: c.jpg gets 3 in
    // both the prefix and the suffix when they do, and 2 when they do not.
    EXPECT_EQ(nameAll(1, 1, true)[2].newName, u"3_c-3"_s);
    EXPECT_EQ(nameAll(1, 1, false)[2].newName, u"2_c-2"_s);
}

TEST_F(BatchNamingTest, RecordsHaveTheSevenKeys)
{
    addRows({u"a.jpg"_s});
    const ValueList list = toValueList(nameAll());
    ASSERT_EQ(list.size(), 1);
    const ValueMap record = list[0].dictionary();
    EXPECT_EQ(record.keys(), (QStringList{u"creation"_s, u"include"_s, u"location"_s, u"modification"_s, u"new"_s,
                                          u"original"_s, u"size"_s}));
    EXPECT_EQ(record[u"new"_s], Value(u"1_a.jpg"_s));
    EXPECT_EQ(record[u"include"_s].boolValue(), true);
    EXPECT_EQ(record[u"size"_s].unsignedIntValue(), 100u);
    // Comparing against a fresh nameAll also shows that a second run yields the same record.
    EXPECT_EQ(ItemRecord::fromDictionary(record), nameAll()[0]);
}

TEST_F(BatchNamingTest, RepeatsInOneFolderAreNumberedAndEachBatchStartsAfresh)
{
    window.prefix.setStringValue(u"p_"_s);
    // The second x.txt in the same folder gets " 1" after its stem and before the extension.
    addRows({u"x.txt"_s, u"x.txt"_s});
    // The same name in another folder is not a repeat, so it stays unnumbered.
    addRows({u"x.txt"_s}, u"/other/"_s);
    const ItemRecords first = nameAll();
    EXPECT_EQ(first[0].newName, u"p_x.txt"_s);
    EXPECT_EQ(first[1].newName, u"p_x 1.txt"_s);
    EXPECT_EQ(first[2].newName, u"p_x.txt"_s);
    // A second batch again gives "p_x 1.txt" and not "p_x 2.txt", so names from the earlier batch
    // are not carried over.
    EXPECT_EQ(nameAll()[1].newName, u"p_x 1.txt"_s);
}

// A row whose name stays is an item that stays: a row onto its name keeps that name, for the
// batch to refuse, as it would were the item not listed at all.
TEST_F(BatchNamingTest, ARowWhoseNameStaysKeepsItAndNoRowIsNumberedAroundIt)
{
    // With no prefix and lowercase only, a name that is already lowercase stays. For example, in
    // {"AB","Ab","ab"} the row "ab" stays; AB becomes "ab" onto it and is not numbered, while Ab,
    // a repeat among the changing rows, becomes "ab 1".
    window.prefix.setStringValue(QString());
    window.change_case.setState(Button::OnState);
    window.the_case.selectItemWithTitle(u"lowercase"_s);
    struct Case {
        const char* what;
        QStringList names;
        QStringList expected;
    };
    const Case cases[] = {
        {"the staying row comes second", {u"ABC"_s, u"abc"_s}, {u"abc"_s, u"abc"_s}},
        {"the staying row comes first", {u"abc"_s, u"ABC"_s}, {u"abc"_s, u"abc"_s}},
        {"several staying rows", {u"A.txt"_s, u"B.TXT"_s, u"a.txt"_s, u"b.TXT"_s, u"Ab.txt"_s},
         {u"a.txt"_s, u"b.TXT"_s, u"a.txt"_s, u"b.TXT"_s, u"ab.txt"_s}},
        {"repeats among the rows that change are numbered apart", {u"AB"_s, u"Ab"_s, u"ab"_s},
         {u"ab"_s, u"ab 1"_s, u"ab"_s}},
        {"rows that stay beside a row onto one of them", {u"X"_s, u"x"_s, u"Y"_s, u"x 1"_s},
         {u"x"_s, u"x"_s, u"y"_s, u"x 1"_s}},
    };
    for (const auto& c : cases) {
        // addRows appends to the table, so each case starts from an empty table.
        window.table.rows.clear();
        addRows(c.names);
        QStringList names;
        for (const ItemRecord& record : nameAll())
            names.append(record.newName);
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(BatchNamingTest, RepeatsOfAnEmptyStemGetANumberWithoutALeadingSpace)
{
    window.prefix.setStringValue(QString());
    window.inc_original_name.setState(Button::OffState);
    addRows({u"IMG_7.JPG"_s, u"IMG_8.JPG"_s, u"IMG_9.JPG"_s, u"README"_s, u"NOTES"_s});
    QStringList names;
    for (const ItemRecord& record : nameAll())
        names.append(record.newName);
    // With only the extension left, the stems are empty and the repeats become "1.JPG" and "2.JPG"
    // with no space before the number. README and NOTES have no extension, so they become "" and
    // "1".
    EXPECT_EQ(names, (QStringList{u".JPG"_s, u"1.JPG"_s, u"2.JPG"_s, QString(), u"1"_s}));
}

TEST_F(BatchNamingTest, CountersGetTheDigitsOfTheRowCount)
{
    window.prefix_add_leading_zeros.setState(Button::OnState);
    QStringList names;
    for (int i = 0; i < 120; ++i)
        names << u"f"_s;
    addRows(names);
    window.table.rows[0].include = false;
    // With 120 rows the counter gets three digits; row 1 gets 1 because row 0 is left out.
    EXPECT_EQ(nameAll()[1].newName, u"001_f"_s);
}

TEST_F(BatchNamingTest, DateChoicesPickTheGivenCreationOrModificationDate)
{
    addRows({u"a"_s});
    window.table.rows[0].creation = Date::fromUnixSeconds(946728000);     // 2000-01-01 12:00 GMT
    window.table.rows[0].modification = Date::fromUnixSeconds(1041336000); // 2002-12-31 12:00 GMT
    window.prefix.setStringValue(u"«date %Y»_"_s);
    window.suffix.setStringValue(u"_«date %Y»"_s);
    // Choice 2 takes the creation year (2000) and choice 3 takes the modification year (2002).
    EXPECT_EQ(nameAll(2, 3)[0].newName, u"2000_a_2002"_s);
    // Choice 1 yields 2001, a year from neither date column, and choice 0 leaves the suffix token
    // unexpanded. The choices used are kept in app._prefix_date_to_use and
    // app._suffix_date_to_use.
    EXPECT_EQ(nameAll(1, 0)[0].newName, u"2001_a_«date %Y»"_s);
    EXPECT_EQ(app._prefix_date_to_use, 1);
    EXPECT_EQ(app._suffix_date_to_use, 0);
}

TEST_F(BatchNamingTest, ProgressIsThinnedByTheRowCount)
{
    struct Case {
        int rows;
        int draws;
        double lastValue;
    };
    // Traced: 30 rows draw every row; 120 rows draw 12 times, every tenth row, ending at 120; 210
    // rows draw 8 times, every 25th row, ending at 200, so the last 10 rows draw nothing.
    const Case cases[] = {{0, 0, 0.0}, {30, 30, 30.0}, {120, 12, 120.0}, {210, 8, 200.0}};
    for (const auto& c : cases) {
        window.table.rows.clear();
        // The indicator is reset so that the draw counts apply to one case only.
        window.theIndicator = MemoryProgressIndicator();
        addRows(QStringList(c.rows, u"f"_s));
        EXPECT_EQ(nameAll().size(), c.rows);
        EXPECT_EQ(window.theIndicator.displayCount, c.draws) << c.rows;
        EXPECT_EQ(window.theIndicator.doubleValue, c.lastValue) << c.rows;
        EXPECT_FALSE(window.theIndicator.indeterminate);
        EXPECT_FALSE(window.theIndicator.animating);
        EXPECT_EQ(window.theIndicator.maxValue, double(c.rows));
    }
    EXPECT_EQ(window.progress_label_super.stringValue(), u"Naming"_s);
    // After the last case the label shows the last drawn row, 200, and not 210.
    EXPECT_EQ(window.progress_label.stringValue(), u"Row 200 of 210"_s);
}

TEST_F(BatchNamingTest, ReadsTheElevenValueList)
{
    addRows({u"a"_s, u"b"_s});
    window.table.rows[0].include = false;
    app.getConstantData();
    const ValueList args{Value(u"[0]"_s), Value(Date{0}), Value(u"super"_s), Value(u"[3]"_s), Value(u"[4]"_s),
                         Value(u"[5]"_s), Value(u"[6]"_s), Value::fromInt(1), Value::fromInt(1), Value(u"2"_s),
                         Value(u"yes"_s)};
    // Row b gets 2 even though row 0 is left out.
    const ItemRecords records = app.makeReplacementNames(args);
    EXPECT_EQ(records[1].newName, u"2_b"_s);
    // The label is built from the list's text items, with the row number and the row count placed
    // between them: [3], 2, [4], 2, [5], [0], [6].
    EXPECT_EQ(window.progress_label.stringValue(), u"[3]2[4]2[5][0][6]"_s);
    // A list of ten values, one short, throws instead of naming.
    EXPECT_THROW(app.makeReplacementNames(ValueList(10, Value::fromInt(0))), Exception);
}

TEST_F(BatchNamingTest, AFailingScriptStepIsKeptPerRow)
{
    window.prefix.setStringValue(QString());
    window.search_1.setStringValue(u"(broken"_s);
    // The cell choice makes search_1 act as a pattern, so "(broken" fails to compile.
    window.snr_type_1.selectCell(0, 1);
    addRows({u"a.txt"_s, u"b.txt"_s});
    window.table.rows[0].include = false;
    const ItemRecords records = nameAll();
    EXPECT_EQ(records[1].newName, u"b.txt"_s);
    // The failure is recorded only under index 1, the included row, and that row keeps its old
    // name. Row 0, which is left out, gets no entry.
    EXPECT_EQ(app.namingFailures().keys(), QList<qsizetype>{1});
    window.search_1.setStringValue(u"b"_s);
    nameAll();
    // The next run with a valid search clears the failures of the earlier run.
    EXPECT_TRUE(app.namingFailures().isEmpty());
}

TEST_F(BatchNamingTest, TableAccessGoesThroughTheCachedDataSource)
{
    // Before any row exists, a lookup returns an empty Value rather than throwing.
    EXPECT_EQ(app.getValueForColumn(u"original"_s, 0), Value());
    addRows({u"a"_s});
    nameAll();
    EXPECT_EQ(app.getValueForColumn(u"original"_s, 0), Value(u"a"_s));
    // setValue writes through to the window's table row.
    app.setValue(Value(u"renamed"_s), u"new"_s, 0);
    EXPECT_EQ(window.table.rows[0].newName, u"renamed"_s);
    // A row index past the end also returns an empty Value.
    EXPECT_EQ(app.getValueForColumn(u"original"_s, 5), Value());
}

TEST_F(BatchNamingTest, SmallMethods)
{
    app.stopProgressAction(&window.stop_progress);
    // The constructor sets stopProgressBool to true, as the creation test checks, so this shows
    // the action clears it.
    EXPECT_FALSE(app.stopProgressBool);
    MemoryMenu menu;
    VOKApplication::addSeparator(&menu);
    EXPECT_EQ(menu.items, QList<MenuItem>{MenuItem::separatorItem()});
    app.setUseEXIFDate(true);
    EXPECT_TRUE(app.use_exif_date);
    app.setDisplayRealtimePreview(false);
    EXPECT_FALSE(app.display_realtime_preview);
}

} // namespace
