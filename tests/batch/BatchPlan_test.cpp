#include "batch/BatchPlan.h"

#include "BatchFixture.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace Qt::StringLiterals;

namespace {

using Renames = QList<QPair<QString, QString>>;

struct PlanCase {
    const char* title;
    QStringList files;     // in the folder before planning
    Renames renames;       // old name -> new name, in table order
    QList<int> refused;    // the rows the plan must refuse
    ReasonId why = ReasonId::None; // the reason each of them is given
    bool anyOrder = true;  // false where the table order decides which row is refused
};

QStringList numbered(int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names.append(QString::number(n) + u".jpg"_s);
    return names;
}

Renames renumbering(int count)
{
    Renames renames;
    for (int n = 1; n <= count; ++n)
        renames.append({QString::number(n) + u".jpg"_s, QString::number(n + 1) + u".jpg"_s});
    return renames;
}

const QString fiveHundredBytes = QString(500, u'x');

const PlanCase planCases[] = {
    {"chain 1..10 to 2..11", numbered(1, 10), renumbering(10), {}},
    {"swap", {u"a"_s, u"b"_s}, {{u"a"_s, u"b"_s}, {u"b"_s, u"a"_s}}, {}},
    {"three-cycle", {u"a"_s, u"b"_s, u"c"_s}, {{u"a"_s, u"b"_s}, {u"b"_s, u"c"_s}, {u"c"_s, u"a"_s}}, {}},
    {"cycle and chain side by side", {u"a"_s, u"b"_s, u"x"_s, u"y"_s}, {{u"a"_s, u"b"_s}, {u"x"_s, u"y"_s}, {u"b"_s, u"a"_s}, {u"y"_s, u"z"_s}}, {}},
    {"collision with an item outside the batch", {u"a"_s, u"b"_s}, {{u"a"_s, u"b"_s}}, {0}, ReasonId::NameTaken},
    {"a refused row blocks the row waiting for its place", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {{u"a"_s, u"b"_s}, {u"b"_s, u"c"_s}, {u"d"_s, u"e"_s}}, {0, 1}, ReasonId::NameTaken},
    {"two rows onto one target", {u"a"_s, u"b"_s}, {{u"a"_s, u"x"_s}, {u"b"_s, u"x"_s}}, {1}, ReasonId::DuplicateTarget, false},
    {"the same item twice", {u"a"_s}, {{u"a"_s, u"x"_s}, {u"a"_s, u"y"_s}}, {1}, ReasonId::DuplicateItem, false},
    {"an item that is not there", {u"a"_s}, {{u"ghost"_s, u"x"_s}, {u"a"_s, u"ghost"_s}}, {0}, ReasonId::Vanished},
    {"case-only change", {u"photo.JPG"_s}, {{u"photo.JPG"_s, u"photo.jpg"_s}}, {}},
    {"case-only change onto another item", {u"photo.JPG"_s, u"photo.jpg"_s}, {{u"photo.JPG"_s, u"photo.jpg"_s}}, {0}, ReasonId::NameTaken},
    {"case-only changes in a cycle", {u"a"_s, u"B"_s}, {{u"a"_s, u"B"_s}, {u"B"_s, u"A"_s}}, {}},
    {"empty name", {u"a"_s, u"b"_s}, {{u"a"_s, u""_s}, {u"b"_s, u"c"_s}}, {0}, ReasonId::EmptyName},
    {"dot", {u"a"_s}, {{u"a"_s, u"."_s}}, {0}, ReasonId::DotName},
    {"dot dot", {u"a"_s}, {{u"a"_s, u".."_s}}, {0}, ReasonId::DotName},
    {"slash", {u"a"_s}, {{u"a"_s, u"sub/a"_s}}, {0}, ReasonId::SlashInName},
    {"NUL", {u"a"_s}, {{u"a"_s, u"x"_s + QChar(u'\0')}}, {0}, ReasonId::NulInName},
    {"longer than 255 bytes", {u"a"_s}, {{u"a"_s, fiveHundredBytes}}, {0}, ReasonId::NameTooLong},
};

// The case's rows in the table order `order` (as given, reversed, shuffled): the row at each
// place of the table.
QList<int> tableOrder(qsizetype size, int order)
{
    QList<int> rows(size);
    std::iota(rows.begin(), rows.end(), 0);
    if (order == 1)
        std::reverse(rows.begin(), rows.end());
    if (order == 2)
        std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
    return rows;
}

// Makes the plan's moves on a set of paths, failing on any move that does not find its item
// or finds its target taken; gives back the paths at the end.
QSet<QString> simulatedPaths(const BatchPlan& plan, QSet<QString> paths)
{
    for (const BatchStep& step : plan.steps) {
        EXPECT_TRUE(paths.remove(plan.from(step))) << qPrintable(plan.from(step));
        EXPECT_FALSE(paths.contains(plan.to(step))) << qPrintable(plan.to(step));
        paths.insert(plan.to(step));
    }
    return paths;
}

// The same on the names in `folder`; gives back the names at the end.
QStringList simulated(const BatchPlan& plan, const BatchFolder& folder)
{
    QSet<QString> before;
    for (const QString& name : folder.names())
        before.insert(folder.path() + name);
    const QSet<QString> paths = simulatedPaths(plan, before);
    QStringList names;
    for (const QString& path : std::as_const(paths))
        names.append(path.mid(folder.path().size()));
    names.sort();
    return names;
}

// The names the folder must hold once the rows the plan did not refuse are renamed.
QStringList expectedNames(const PlanCase& c)
{
    QStringList names = c.files;
    for (int row = 0; row < c.renames.size(); ++row) {
        if (!c.refused.contains(row))
            names.removeOne(c.renames[row].first);
    }
    for (int row = 0; row < c.renames.size(); ++row) {
        if (!c.refused.contains(row))
            names.append(c.renames[row].second);
    }
    names.sort();
    return names;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

TEST(BatchPlan, OrdersAndRefusesWhateverTheTableOrder)
{
    for (const PlanCase& c : planCases) {
        for (int order = 0; order < (c.anyOrder ? 3 : 1); ++order) {
            SCOPED_TRACE(testing::Message() << c.title << ", order " << order);
            BatchFolder folder;
            folder.addFiles(c.files);
            const QList<BatchRow> caseRows = folder.rows(c.renames);
            const QList<int> table = tableOrder(caseRows.size(), order);
            QList<BatchRow> rows;
            for (const int row : table)
                rows.append(caseRows[row]);

            const BatchPlan plan = planBatch(rows);

            ASSERT_EQ(plan.rows.size(), rows.size());
            QList<int> refused;
            for (qsizetype place = 0; place < plan.rows.size(); ++place) {
                if (plan.rows[place].status != RowStatus::Refused)
                    continue;
                refused.append(table[place]);
                EXPECT_EQ(plan.rows[place].reasonId, c.why);
                EXPECT_FALSE(plan.reason(place).isEmpty());
            }
            std::sort(refused.begin(), refused.end());
            EXPECT_EQ(refused, c.refused);
            EXPECT_EQ(simulated(plan, folder), expectedNames(c));
            EXPECT_EQ(folder.names(), sorted(c.files)) << "planning changed the disk";
        }
    }
}

TEST(BatchPlan, RowsLeftOutOrKeepingTheirNameAreUnchanged)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s});
    QList<BatchRow> rows = folder.rows({{u"a"_s, u"x"_s}, {u"b"_s, u"b"_s}});
    rows[0].include = false;
    const BatchPlan plan = planBatch(rows);
    EXPECT_EQ(plan.count(RowStatus::Unchanged), 2);
    EXPECT_TRUE(plan.steps.isEmpty());
}

// A row whose file lacked a metadata tag keeps its old name: refused, whatever else it names,
// and its item's name stays taken for the others.
TEST(BatchPlan, ARowMissingMetadataIsRefusedWithTheTag)
{
    BatchFolder folder;
    folder.addFiles({u"a.jpg"_s, u"b.jpg"_s});
    QList<BatchRow> rows = folder.rows({{u"a.jpg"_s, u"a.jpg"_s}, {u"b.jpg"_s, u"a.jpg"_s}});
    rows[0].missingMetadata = u"Model"_s;
    const BatchPlan plan = planBatch(rows);
    EXPECT_EQ(plan.rows[0].status, RowStatus::Refused);
    EXPECT_EQ(plan.rows[0].reasonId, ReasonId::MetadataMissing);
    EXPECT_EQ(plan.reason(0),
              u"The file has no metadata tag \"Model\", which the new name needs; it keeps its name."_s);
    EXPECT_EQ(plan.rows[1].reasonId, ReasonId::NameTaken);
    EXPECT_TRUE(plan.steps.isEmpty());
}

TEST(BatchPlan, ReasonsNameTheBlockingItem)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"c"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"c"_s}, {u"b"_s, u"c"_s}}));
    EXPECT_EQ(plan.rows[0].reasonId, ReasonId::NameTaken);
    EXPECT_EQ(plan.reason(0), u"An item named \"c\" is already there and is not renamed away."_s);
    EXPECT_EQ(plan.rows[1].reasonId, ReasonId::DuplicateTarget);
    EXPECT_EQ(plan.reason(1), u"Another row already gives an item the name \"c\"."_s);
}

TEST(BatchPlan, TemporaryNamesStayInTheFolderAndClashWithNothing)
{
    BatchFolder folder;
    folder.addFiles({u"a"_s, u"b"_s, u"Photo"_s});
    const BatchPlan plan = planBatch(folder.rows({{u"a"_s, u"b"_s}, {u"b"_s, u"a"_s}, {u"Photo"_s, u"photo"_s}}));
    QSet<QString> temporaries;
    for (qsizetype row = 0; row < plan.rows.size(); ++row) {
        const QString& temporary = plan.temporary(row);
        if (temporary.isEmpty())
            continue;
        EXPECT_TRUE(temporary.contains(plan.id));
        EXPECT_FALSE(temporary.contains(u'/'));
        temporaries.insert(temporary);
    }
    EXPECT_EQ(temporaries.size(), 2); // one opens the swap, one carries the change of case
    EXPECT_EQ(plan.steps.size(), 5);
}

TEST(BatchPlan, ItemsInsideAFolderMoveBeforeTheFolder)
{
    BatchFolder folder;
    folder.addFolder(u"sub"_s);
    folder.addFile(u"sub/inner"_s);
    const QList<BatchRow> rows = {
        {true, u"sub"_s, u"renamed"_s, folder.path()},
        {true, u"inner"_s, u"moved"_s, folder.path() + u"sub"_s},
    };
    const BatchPlan plan = planBatch(rows);
    ASSERT_EQ(plan.steps.size(), 2);
    EXPECT_EQ(plan.steps[0].row, 1);
    EXPECT_EQ(plan.folder(1), folder.path() + u"sub/"_s);
}

// Rows of two folders, interleaved: a name pairs only with the same name in the same folder,
// whether the folder is given with its final "/" or without.
TEST(BatchPlan, RowsPairOnlyWithinTheirFolder)
{
    BatchFolder folder;
    folder.addFolder(u"one"_s);
    folder.addFolder(u"two"_s);
    folder.addFiles({u"one/a"_s, u"one/b"_s, u"one/e"_s, u"two/a"_s, u"two/b"_s, u"two/e"_s, u"two/f"_s});
    const QString one = folder.path() + u"one/"_s;
    const QString two = folder.path() + u"two"_s;
    const QString twoWithSlash = two + u'/';
    const BatchPlan plan = planBatch(QList<BatchRow>{
        {true, u"a"_s, u"b"_s, one},          // a chain with the row after next
        {true, u"b"_s, u"a"_s, two},          // a swap with the row after next
        {true, u"b"_s, u"c"_s, one},
        {true, u"a"_s, u"b"_s, twoWithSlash},
        {true, u"b"_s, u"d"_s, one},          // the item the third row renames
        {true, u"e"_s, u"a"_s, twoWithSlash}, // the name the second row gives
        {true, u"e"_s, u"x"_s, one},
        {true, u"f"_s, u"x"_s, two},          // the same name, in another folder
    });

    const ReasonId reasons[] = {ReasonId::None,         ReasonId::None, ReasonId::None,
                                ReasonId::None,         ReasonId::DuplicateItem,
                                ReasonId::DuplicateTarget, ReasonId::None, ReasonId::None};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(plan.rows[row].reasonId, reasons[row]) << row;
    EXPECT_EQ(plan.folder(1), twoWithSlash);
    const QSet<QString> before = {one + u"a"_s, one + u"b"_s, one + u"e"_s, twoWithSlash + u"a"_s,
                                  twoWithSlash + u"b"_s, twoWithSlash + u"e"_s, twoWithSlash + u"f"_s};
    const QSet<QString> after = {one + u"b"_s, one + u"c"_s, one + u"x"_s, twoWithSlash + u"a"_s,
                                 twoWithSlash + u"b"_s, twoWithSlash + u"e"_s, twoWithSlash + u"x"_s};
    EXPECT_EQ(simulatedPaths(plan, before), after);
}

// Thousands of rows, given in no order with the identities a listing read, one chain and one
// cycle through the same folder: every row finds the one that frees its place.
TEST(BatchPlan, ALongChainAndCycleInAnyOrder)
{
    BatchFolder folder;
    QList<BatchRow> rows;
    QSet<QString> before;
    QSet<QString> after;
    const auto addRow = [&](const QString& original, const QString& newName) {
        rows.append({true, original, newName, folder.path(), FileIdentity{1, ino_t(rows.size() + 1)}});
        before.insert(folder.path() + original);
        after.insert(folder.path() + newName);
    };
    for (int n = 1; n <= 2000; ++n)
        addRow(u"chain %1"_s.arg(n), u"chain %1"_s.arg(n + 1));
    for (int n = 1; n <= 1000; ++n)
        addRow(u"cycle %1"_s.arg(n), u"cycle %1"_s.arg(n % 1000 + 1));
    std::shuffle(rows.begin(), rows.end(), std::mt19937(11));

    const BatchPlan plan = planBatch(rows);

    EXPECT_EQ(plan.count(RowStatus::Planned), rows.size());
    EXPECT_EQ(plan.steps.size(), rows.size() + 1); // the cycle is opened through a temporary name
    EXPECT_EQ(simulatedPaths(plan, before), after);
}

// Moving the folder of the journals, or a folder above it, would carry the journals away from
// where undo looks for them: a batch over a tree that holds the state folder leaves it alone.
TEST(BatchPlan, TheFolderOfTheJournalsAndEveryFolderAboveItStay)
{
    BatchFolder folder;
    folder.addFolder(u"state"_s);
    folder.addFolder(u"state/nominex"_s);
    folder.addFiles({u"state/nominex/last.journal"_s, u"free"_s});
    const QByteArray previous = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", (folder.path() + u"state"_s).toLocal8Bit());
    const QString items = folder.path();
    const QString above = QDir::cleanPath(items + u".."_s) + u'/';
    const BatchPlan plan = planBatch(QList<BatchRow>{
        {true, u"state"_s, u"moved state"_s, items},
        {true, u"nominex"_s, u"other"_s, items + u"state/"_s},
        {true, u"last.journal"_s, u"renamed.journal"_s, items + u"state/nominex/"_s},
        {true, u"items"_s, u"moved items"_s, above},
        {true, u"free"_s, u"freed"_s, items},
    });
    qputenv("XDG_STATE_HOME", previous);

    const ReasonId reasons[] = {ReasonId::JournalFolder, ReasonId::JournalFolder, ReasonId::InJournalFolder,
                                ReasonId::JournalFolder};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(plan.rows[row].status, RowStatus::Refused) << row;
        EXPECT_EQ(plan.rows[row].reasonId, reasons[row]) << row;
        EXPECT_TRUE(plan.reason(row).contains(u"journals undo needs"_s)) << qPrintable(plan.reason(row));
    }
    EXPECT_EQ(plan.rows[4].status, RowStatus::Planned);
}
