// Counters that start again in each folder, and counters that pass over names items hold.
#include "engine/NamingRun.h"
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// One row of a case; include is true unless given, so rowsIn makes rows that are all named.
struct Row {
    QString location;
    QString name;
    bool include = true;
};

struct NumberingCase {
    const char* what;
    RenameRules rules;
    QList<Row> rows;
    QStringList takenPaths; ///< folder and name of the items that stay
    QStringList expected;   ///< the new names, in the rows' order
};

void PrintTo(const NumberingCase& c, std::ostream* os)
{
    *os << c.what;
}

// Builds rules whose prefix carries the counter with the given start, step and padding and no
// date; perFolder restarts the count in each folder, and skipTaken passes over numbers whose name
// is taken.
RenameRules counted(const QString& prefix, bool perFolder, bool skipTaken, qint32 start = 1, qint32 step = 1,
                    bool zeros = false)
{
    RenameRules rules;
    rules.prefix = {prefix, start, step, zeros, 0, DateSource::None};
    rules.numberPerFolder = perFolder;
    rules.skipTaken = skipTaken;
    return rules;
}

// The suffix counter counts down from 10 by 3: 10, 7, 4.
RenameRules withSuffixCounter(RenameRules rules)
{
    rules.suffix = {u"-«#»"_s, 10, -3, false, 0, DateSource::None};
    return rules;
}

RenameRules countingLeftOut(RenameRules rules)
{
    rules.skippedRowsAdvanceCounters = true;
    return rules;
}

// Without the old name a row's new name is only its affixes and extension, so "a.txt" under prefix
// "«#»" becomes "1.txt".
RenameRules withoutOldName(RenameRules rules)
{
    rules.oldName.include = false;
    return rules;
}

QList<Row> rowsIn(const QString& location, const QStringList& names)
{
    QList<Row> rows;
    for (const QString& name : names)
        rows.append({location, name});
    return rows;
}

// Names "1" plus the extension up to count; with 10 the last name needs two digits.
QStringList numbered(int count, const QString& extension)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names.append(QString::number(n) + extension);
    return names;
}

class NumberingTest : public EngineTest, public testing::WithParamInterface<NumberingCase> {};

// The check joins folder and name, so each taken path is written with the folder's trailing slash,
// as "/p/2.txt", and the lambda lives only for this call.
TEST_P(NumberingTest, RowsAreNumberedAsTheRulesSay)
{
    const NumberingCase& c = GetParam();
    ItemRecords records;
    for (const Row& row : c.rows)
        records.append({row.name, row.location, QString(), Date{0}, Date{0}, 0, row.include});
    const QSet<QString> taken(c.takenPaths.cbegin(), c.takenPaths.cend());
    const TakenNameCheck check = [&taken](const QString& location, const QString& name) {
        return taken.contains(location + name);
    };

    const NamedRows named = nameRows(app, c.rules, records, Date{0}, ProgressSink::none(), check);

    QStringList names;
    for (const ItemRecord& row : named.rows)
        names.append(row.newName);
    EXPECT_EQ(names, c.expected);
}

// A counter restarts in each folder only when asked, and a folder's rows keep their count even
// with another folder's rows between them: x in /a/ gets 1, y in /b/ 1, z in /a/ 2. Padding
// follows each folder's own row count, two digits for ten rows in /a/ and none for two rows in
// /b/. A left-out row keeps its name but, with skippedRowsAdvanceCounters, uses up its folder's 1,
// so z in the same folder is 2 while y in /b/ still gets 1.
INSTANTIATE_TEST_SUITE_P(
    PerFolder, NumberingTest,
    testing::Values(
        NumberingCase{"one count across folders unless asked", counted(u"«#»-"_s, false, false),
                      rowsIn(u"/a/"_s, {u"x"_s, u"y"_s}) + rowsIn(u"/b/"_s, {u"z"_s}), {},
                      {u"1-x"_s, u"2-y"_s, u"3-z"_s}},
        NumberingCase{"each folder counts from the start", counted(u"«#»-"_s, true, false, 5),
                      rowsIn(u"/a/"_s, {u"x"_s, u"y"_s}) + rowsIn(u"/b/"_s, {u"z"_s, u"w"_s}), {},
                      {u"5-x"_s, u"6-y"_s, u"5-z"_s, u"6-w"_s}},
        NumberingCase{"a folder's rows apart from each other keep counting",
                      counted(u"«#»-"_s, true, false),
                      rowsIn(u"/a/"_s, {u"x"_s}) + rowsIn(u"/b/"_s, {u"y"_s}) + rowsIn(u"/a/"_s, {u"z"_s}), {},
                      {u"1-x"_s, u"1-y"_s, u"2-z"_s}},
        NumberingCase{"the suffix's counter restarts too, with its own start and step",
                      withSuffixCounter(counted(u""_s, true, false)),
                      rowsIn(u"/a/"_s, {u"x"_s, u"y"_s}) + rowsIn(u"/b/"_s, {u"z"_s}), {},
                      {u"x-10"_s, u"y-7"_s, u"z-10"_s}},
        NumberingCase{"zeros pad to the width of the folder's own row count",
                      counted(u"«#»-"_s, true, false, 1, 1, true),
                      rowsIn(u"/a/"_s, numbered(10, u".a"_s)) + rowsIn(u"/b/"_s, {u"x"_s, u"y"_s}), {},
                      QStringList{u"01-1.a"_s, u"02-2.a"_s, u"03-3.a"_s, u"04-4.a"_s, u"05-5.a"_s, u"06-6.a"_s,
                                  u"07-7.a"_s, u"08-8.a"_s, u"09-9.a"_s, u"10-10.a"_s}
                          + QStringList{u"1-x"_s, u"2-y"_s}},
        NumberingCase{"a row left out advances only its own folder's count",
                      countingLeftOut(counted(u"«#»-"_s, true, false)),
                      QList<Row>{{u"/a/"_s, u"x"_s, false}, {u"/b/"_s, u"y"_s}, {u"/a/"_s, u"z"_s}}, {},
                      {u"x"_s, u"1-y"_s, u"2-z"_s}}));

// With 1, 2 and 4 taken, two rows get 3 and 5. With start 1, step 2 and ten rows, a taken n03
// moves every later row one step on: 01, 05, 07 up to 21. The suffix passes over 10 and 7 to 4. A
// taken name without a counter, or a number taken in another folder, is left alone, and without
// skipTaken a taken number is still handed out. Per folder, /a/ passes over its taken 1, while
// /b/'s taken 2 leaves its own 1 free.
INSTANTIATE_TEST_SUITE_P(
    SkippingTaken, NumberingTest,
    testing::Values(
        NumberingCase{"a taken number is passed over, the rows after count on",
                      withoutOldName(counted(u"«#»"_s, false, true)),
                      rowsIn(u"/p/"_s, {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}), {u"/p/2.txt"_s},
                      {u"1.txt"_s, u"3.txt"_s, u"4.txt"_s}},
        NumberingCase{"a run of taken numbers is passed over at once",
                      withoutOldName(counted(u"«#»"_s, false, true)), rowsIn(u"/p/"_s, {u"a.txt"_s, u"b.txt"_s}),
                      {u"/p/1.txt"_s, u"/p/2.txt"_s, u"/p/4.txt"_s}, {u"3.txt"_s, u"5.txt"_s}},
        NumberingCase{"unasked, taken numbers are handed out for the plan to refuse",
                      withoutOldName(counted(u"«#»"_s, false, false)), rowsIn(u"/p/"_s, {u"a.txt"_s, u"b.txt"_s}),
                      {u"/p/1.txt"_s}, {u"1.txt"_s, u"2.txt"_s}},
        NumberingCase{"a name in another folder takes nothing here",
                      withoutOldName(counted(u"«#»"_s, false, true)), rowsIn(u"/p/"_s, {u"a.txt"_s, u"b.txt"_s}),
                      {u"/q/1.txt"_s}, {u"1.txt"_s, u"2.txt"_s}},
        NumberingCase{"steps and zeros count as ever past a taken number",
                      withoutOldName(counted(u"n«#»"_s, false, true, 1, 2, true)),
                      rowsIn(u"/p/"_s, numbered(10, u".txt"_s)), {u"/p/n03.txt"_s},
                      {u"n01.txt"_s, u"n05.txt"_s, u"n07.txt"_s, u"n09.txt"_s, u"n11.txt"_s, u"n13.txt"_s,
                       u"n15.txt"_s, u"n17.txt"_s, u"n19.txt"_s, u"n21.txt"_s}},
        NumberingCase{"the suffix's counter passes over taken numbers too",
                      withSuffixCounter(counted(u"x-"_s, false, true)), rowsIn(u"/p/"_s, {u"a"_s}),
                      {u"/p/x-a-10"_s, u"/p/x-a-7"_s}, {u"x-a-4"_s}},
        NumberingCase{"a taken name without a counter is left to the plan", counted(u"x-"_s, false, true),
                      rowsIn(u"/p/"_s, {u"a"_s, u"b"_s}), {u"/p/x-a"_s}, {u"x-a"_s, u"x-b"_s}},
        NumberingCase{"per folder, each folder passes over its own taken numbers",
                      withoutOldName(counted(u"«#»"_s, true, true)),
                      rowsIn(u"/a/"_s, {u"x"_s, u"y"_s}) + rowsIn(u"/b/"_s, {u"z"_s}), {u"/a/1"_s, u"/b/2"_s},
                      {u"2"_s, u"3"_s, u"1"_s}}));

} // namespace
