#include "batch/StepOrder.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

// Orders the planned rows of one folder along the links between them.
class FolderOrder {
public:
    FolderOrder(BatchPlan& plan, const RowFolders& folders, const RowLinks& links, std::vector<bool>& placed)
        : m_plan(plan), m_folders(folders), m_links(links), m_placed(placed)
    {
    }

    void append(std::span<const qsizetype> rows)
    {
        for (const qsizetype row : rows) {
            if (inThisFolder(row, planned(m_links.leaving(row))) < 0)
                appendChainEndingAt(row);
        }
        for (const qsizetype row : rows) {
            if (!m_placed[size_t(row)])
                appendCycleThrough(row);
        }
    }

private:
    // `row` when it is still planned, or -1: a refused row stays where it is.
    qsizetype planned(qsizetype row) const
    {
        return row >= 0 && m_plan.rows[row].status == RowStatus::Planned ? row : -1;
    }

    // `other` when it is in the folder of `row`, or -1. A row whose new name leads into a
    // subfolder waits for a row of that deeper folder, whose moves are all made by the time its
    // own folder's are: the chains of one folder stay in it, so that a folder is still moved
    // only after the items inside it.
    qsizetype inThisFolder(qsizetype row, qsizetype other) const
    {
        return other >= 0 && m_folders.of(other) == m_folders.of(row) ? other : -1;
    }

    // The row of this folder that moves into the place `row` leaves, or -1.
    qsizetype follower(qsizetype row) const
    {
        return inThisFolder(row, planned(m_links.following(row)));
    }

    void appendStep(qsizetype row, StepKind kind)
    {
        m_plan.steps.append({qint32(row), kind});
        m_placed[size_t(row)] = true;
    }

    void giveTemporaryName(qsizetype row)
    {
        m_plan.temporaries.insert(row, QStringLiteral(".nominex-%1-%2").arg(m_plan.id).arg(row));
    }

    void appendMove(qsizetype row)
    {
        if (!m_plan.rows[row].changesCaseOnly()) {
            appendStep(row, StepKind::Direct);
            return;
        }
        giveTemporaryName(row);
        appendStep(row, StepKind::ToTemporary);
        appendStep(row, StepKind::FromTemporary);
    }

    // From the row whose target is free back along the rows that each wait for the one before.
    void appendChainEndingAt(qsizetype row)
    {
        for (; row >= 0; row = follower(row))
            appendMove(row);
    }

    void appendCycleThrough(qsizetype opener)
    {
        giveTemporaryName(opener);
        appendStep(opener, StepKind::ToTemporary);
        for (qsizetype row = follower(opener); row >= 0 && row != opener; row = follower(row))
            appendMove(row);
        appendStep(opener, StepKind::FromTemporary);
    }

    BatchPlan& m_plan;
    const RowFolders& m_folders;
    const RowLinks& m_links;
    std::vector<bool>& m_placed;
};

// The planned rows grouped by folder: the groups one after another, the deepest folders first
// and folders of one depth in the order of their first row; the rows of a group in their order.
class FolderGroups {
public:
    FolderGroups(const BatchPlan& plan, const RowFolders& folders)
    {
        std::vector<qsizetype> next(size_t(folders.count())); // by folder number: its size, then where its next row goes
        for (qsizetype row = 0; row < plan.rows.size(); ++row) {
            if (plan.rows[row].status != RowStatus::Planned)
                continue;
            const FolderNumber folder = folders.of(row);
            if (next[folder]++ == 0)
                m_groups.push_back({folder, folders.path(folder).count(u'/')});
        }
        std::stable_sort(m_groups.begin(), m_groups.end(), [](const Group& a, const Group& b) { return a.depth > b.depth; });
        qsizetype filled = 0;
        for (Group& group : m_groups) {
            group.begin = filled;
            group.size = next[group.folder];
            next[group.folder] = filled;
            filled += group.size;
        }
        m_rows.resize(size_t(filled));
        for (qsizetype row = 0; row < plan.rows.size(); ++row) {
            if (plan.rows[row].status == RowStatus::Planned)
                m_rows[size_t(next[folders.of(row)]++)] = row;
        }
    }

    /// How many rows there are in all.
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }

    /// Calls `work` with the rows of each folder in turn.
    template <typename Work>
    void forEach(Work work) const
    {
        for (const Group& group : m_groups)
            work(std::span<const qsizetype>(m_rows).subspan(size_t(group.begin), size_t(group.size)));
    }

private:
    struct Group {
        FolderNumber folder = 0;
        qsizetype depth = 0;
        qsizetype begin = 0; // where its rows begin in m_rows
        qsizetype size = 0;
    };

    std::vector<Group> m_groups; // in the order they are worked on
    std::vector<qsizetype> m_rows;
};

} // namespace

void orderSteps(BatchPlan& plan, const RowFolders& folders, const RowLinks& links)
{
    const FolderGroups groups(plan, folders);
    plan.steps.reserve(groups.rowCount()); // one move for each row, but for the few that pass through a temporary name
    std::vector<bool> placed(size_t(plan.rows.size()));
    FolderOrder order(plan, folders, links, placed);
    groups.forEach([&order](std::span<const qsizetype> rows) { order.append(rows); });
}
