#include "batch/StepOrder.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// Orders the rows of one folder; `next` is the row whose new name is a row's old name.
class FolderOrder {
public:
    FolderOrder(BatchPlan& plan, const QList<qsizetype>& rows) : m_plan(plan), m_rows(rows)
    {
        for (const qsizetype row : rows) {
            m_byOriginal.insert(plan.rows[row].original, row);
            m_byNewName.insert(plan.rows[row].newName, row);
        }
    }

    void append()
    {
        for (const qsizetype row : m_rows) {
            if (!m_byOriginal.contains(m_plan.rows[row].newName))
                appendChainEndingAt(row);
        }
        for (const qsizetype row : m_rows) {
            if (!m_placed.contains(row))
                appendCycleThrough(row);
        }
    }

private:
    // The row that moves into the place `row` leaves, or -1.
    qsizetype follower(qsizetype row) const
    {
        return m_byNewName.value(m_plan.rows[row].original, -1);
    }

    void appendStep(qsizetype row, StepKind kind)
    {
        m_plan.steps.append({row, kind});
        m_placed.insert(row);
    }

    void giveTemporaryName(qsizetype row)
    {
        m_plan.rows[row].temporary = QStringLiteral(".nominex-%1-%2").arg(m_plan.id).arg(row);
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
    const QList<qsizetype>& m_rows;
    QHash<QString, qsizetype> m_byOriginal;
    QHash<QString, qsizetype> m_byNewName;
    QSet<qsizetype> m_placed;
};

qsizetype depth(const QString& folder)
{
    return folder.count(u'/');
}

} // namespace

void orderSteps(BatchPlan& plan)
{
    QStringList folders;
    QHash<QString, QList<qsizetype>> rowsByFolder;
    for (qsizetype row = 0; row < plan.rows.size(); ++row) {
        if (plan.rows[row].status != RowStatus::Planned)
            continue;
        auto& folderRows = rowsByFolder[plan.rows[row].folder];
        if (folderRows.isEmpty())
            folders.append(plan.rows[row].folder);
        folderRows.append(row);
    }
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QString& a, const QString& b) { return depth(a) > depth(b); });
    for (const QString& folder : std::as_const(folders))
        FolderOrder(plan, rowsByFolder[folder]).append();
}
