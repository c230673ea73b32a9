// Companion files are renamed together or not at all: a photo never goes without its sidecar.
#include "batch/BatchApply.h"
#include "batch/BatchPlan.h"

#include "BatchFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One table row: the folder and the renames with their companion groups, given row by row, then
// what planning refuses and what applying leaves.
struct GroupCase {
    const char* what;
    QStringList files;                        ///< in the folder before planning
    QList<QPair<QString, QString>> renames;   ///< old name -> new name, in table order
    QList<quint32> groups;                    ///< each row's group of companions; 0: none
    QList<QPair<int, ReasonId>> refused;      ///< the rows refused, by row, and why
    QStringList after;                        ///< the folder's names once the batch is applied
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.what;
}

class CompanionRefusal : public testing::TestWithParam<GroupCase> {};

TEST_P(CompanionRefusal, AGroupIsRenamedWholeOrNotAtAll)
{
    const GroupCase& c = GetParam();
    BatchFolder folder;
    folder.addFiles(c.files);
    QList<BatchRow> rows = folder.rows(c.renames);
    // groups is indexed by row, so it must hold one entry per rename; rows sharing a nonzero
    // number form one group.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].companionGroup = c.groups[i];

    const BatchPlan plan = planBatch(rows);

    // Only refused rows are collected, as (row, reason) pairs in row order, so a case lists just
    // those.
    QList<QPair<int, ReasonId>> refused;
    for (qsizetype i = 0; i < plan.rows.size(); ++i)
        if (plan.rows[i].status == RowStatus::Refused)
            refused.append({int(i), plan.rows[i].reasonId});
    EXPECT_EQ(refused, c.refused);
    // A CompanionRefused row is held back by another member of its group, and its reason text must
    // quote that member's name.
    for (const auto& [row, reason] : std::as_const(refused))
        if (reason == ReasonId::CompanionRefused)
            EXPECT_TRUE(plan.reason(row).contains(u'"')) << "the reason names the companion that cannot move";

    // The refused rows still go to applyBatch; the names left on disk show they stayed in place
    // while the other rows moved.
    const BatchResult result = applyBatch(plan, directMove(), folder.store(), ProgressSink::none());
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // Expected names are sorted first, so the table may list them in any order.
    QStringList after = c.after;
    after.sort();
    EXPECT_EQ(folder.names(), after);
}

// In the fourth case c.xmp exists, so group 1 stays while group 2 and the ungrouped e move. In the
// fifth, group 1 wants c.xmp and is refused. Group 2 wants a.jpg and a.xmp, which group 1 now
// keeps, so nothing moves. In the last, a.xmp keeping its own name is no fault, so a.JPG still
// changes case.
INSTANTIATE_TEST_SUITE_P(
    Table, CompanionRefusal,
    testing::Values(
        GroupCase{"a group whose names are free is renamed whole",
                  {u"IMG_1.jpg"_s, u"IMG_1.xmp"_s},
                  {{u"IMG_1.jpg"_s, u"x.jpg"_s}, {u"IMG_1.xmp"_s, u"x.xmp"_s}},
                  {1, 1}, {}, {u"x.jpg"_s, u"x.xmp"_s}},
        GroupCase{"one name taken keeps the whole group where it is",
                  {u"IMG_1.jpg"_s, u"IMG_1.xmp"_s, u"x.xmp"_s},
                  {{u"IMG_1.jpg"_s, u"x.jpg"_s}, {u"IMG_1.xmp"_s, u"x.xmp"_s}},
                  {1, 1}, {{0, ReasonId::CompanionRefused}, {1, ReasonId::NameTaken}},
                  {u"IMG_1.jpg"_s, u"IMG_1.xmp"_s, u"x.xmp"_s}},
        GroupCase{"a name the plan finds bad keeps the group too",
                  {u"a.jpg"_s, u"a.xmp"_s},
                  {{u"a.jpg"_s, u"b.jpg"_s}, {u"a.xmp"_s, u"sub/b.xmp"_s}},
                  {1, 1}, {{0, ReasonId::CompanionRefused}, {1, ReasonId::SlashInName}},
                  {u"a.jpg"_s, u"a.xmp"_s}},
        GroupCase{"rows of no group and of other groups go on",
                  {u"a.jpg"_s, u"a.xmp"_s, u"c.xmp"_s, u"d.jpg"_s, u"d.xmp"_s, u"e"_s},
                  {{u"a.jpg"_s, u"c.jpg"_s}, {u"a.xmp"_s, u"c.xmp"_s}, {u"d.jpg"_s, u"f.jpg"_s},
                   {u"d.xmp"_s, u"f.xmp"_s}, {u"e"_s, u"g"_s}},
                  {1, 1, 2, 2, 0}, {{0, ReasonId::CompanionRefused}, {1, ReasonId::NameTaken}},
                  {u"a.jpg"_s, u"a.xmp"_s, u"c.xmp"_s, u"f.jpg"_s, u"f.xmp"_s, u"g"_s}},
        GroupCase{"a group kept in place holds the group that was to take its names",
                  {u"a.jpg"_s, u"a.xmp"_s, u"b.jpg"_s, u"b.xmp"_s, u"c.xmp"_s},
                  {{u"a.jpg"_s, u"c.jpg"_s}, {u"a.xmp"_s, u"c.xmp"_s}, {u"b.jpg"_s, u"a.jpg"_s},
                   {u"b.xmp"_s, u"a.xmp"_s}},
                  {1, 1, 2, 2},
                  {{0, ReasonId::CompanionRefused}, {1, ReasonId::NameTaken}, {2, ReasonId::CompanionRefused},
                   {3, ReasonId::NameTaken}},
                  {u"a.jpg"_s, u"a.xmp"_s, u"b.jpg"_s, u"b.xmp"_s, u"c.xmp"_s}},
        GroupCase{"a member that keeps its name does not hold the others",
                  {u"a.JPG"_s, u"a.xmp"_s},
                  {{u"a.JPG"_s, u"a.jpg"_s}, {u"a.xmp"_s, u"a.xmp"_s}},
                  {1, 1}, {}, {u"a.jpg"_s, u"a.xmp"_s}}));

} // namespace
