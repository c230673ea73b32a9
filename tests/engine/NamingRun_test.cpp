#include "engine/NamingRun.h"
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

using namespace Qt::StringLiterals;

namespace {

ItemRecords rowsNamed(const QStringList& names)
{
    ItemRecords rows;
    for (const QString& name : names)
        rows.append({name, u"/p/"_s, QString(), Date{0}, Date{0}, 0, true});
    return rows;
}

// Records what a run reports, and asks it to stop once `stopAfter` rows were reported.
class RecordingSink : public ProgressSink {
public:
    explicit RecordingSink(qsizetype stopAfter = -1) : stopAfter_(stopAfter) {}
    void progress(const WorkProgress& report) override { reports.append(report.done); }
    bool shouldStop() const override { return stopAfter_ >= 0 && reports.size() >= stopAfter_; }
    QList<qsizetype> reports;

private:
    qsizetype stopAfter_;
};

class NamingRunTest : public EngineTest {};

TEST_F(NamingRunTest, RunLeavesTheEngineAsItWasAndGivesTheSameNamesTwice)
{
    RenameRules rules;
    rules.prefix = {u"«#»_"_s, 1, 1, true, 2, DateSource::Given};
    rules.oldName.caseChange = CaseChange::Lower;
    app._prefix_start_num = 40;
    const ItemRecords rows = rowsNamed({u"A.txt"_s, u"B.txt"_s, u"a.txt"_s});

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

TEST_F(NamingRunTest, RepeatsAreNumberedApartAroundANameThatStays)
{
    RenameRules rules;
    rules.oldName.search = u"-copy"_s;
    const NamedRows named = nameRows(app, rules, rowsNamed({u"x-copy.txt"_s, u"x.txt"_s}), Date{0}, ProgressSink::none());
    ASSERT_EQ(named.rows.size(), 2);
    EXPECT_EQ(named.rows[0].newName, u"x 1.txt"_s);
    EXPECT_EQ(named.rows[1].newName, u"x.txt"_s);
}

} // namespace
