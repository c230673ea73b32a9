#include "batch/BatchApply.h"

#include "batch/Journal.h"
#include "platform/FileSystem.h"

#include <QHash>

#include <cerrno>
#include <optional>
#include <vector>

namespace {

QList<RowOutcome> outcomesBeforeMoving(const BatchPlan& plan)
{
    QList<RowOutcome> outcomes;
    outcomes.reserve(plan.rows.size());
    for (const PlannedRow& row : plan.rows)
        outcomes.append(row.status == RowStatus::Refused ? RowOutcome{Outcome::Failed, row.reason} : RowOutcome{});
    return outcomes;
}

// Why the item at a row's original path may not be moved: it is gone, or it is another item
// than the one planned, which the journal could not tell apart at undo.
std::optional<QString> changedSincePlanning(const PlannedRow& row)
{
    const auto found = fileIdentity(row.originalPath());
    if (!found)
        return systemErrorText(errno);
    if (*found != row.identity)
        return QStringLiteral("The item was replaced by another one after the plan was made.");
    return std::nullopt;
}

class Applier {
public:
    Applier(const BatchPlan& plan, const MoveOperation& move, JournalWriter& journal, QList<RowOutcome>& outcomes)
        : m_plan(plan), m_move(move), m_journal(journal), m_outcomes(outcomes), m_made(plan.steps.size(), false)
    {
    }

    void makeStep(qsizetype number)
    {
        const BatchStep& step = m_plan.steps[number];
        RowOutcome& outcome = m_outcomes[step.row];
        if (outcome.outcome == Outcome::Failed)
            return;
        if (step.kind != StepKind::FromTemporary) {
            if (const auto reason = changedSincePlanning(m_plan.rows[step.row])) {
                outcome = {Outcome::Failed, *reason};
                return;
            }
        }
        if (step.kind == StepKind::ToTemporary)
            m_openedAt.insert(step.row, number);
        if (!m_move(m_plan.from(step), m_plan.to(step))) {
            outcome = {Outcome::Failed, systemErrorText(errno)};
            if (step.kind == StepKind::FromTemporary)
                moveBackFromTemporary(step.row, number);
            return;
        }
        m_made[number] = true;
        m_journal.recordDone(number);
        if (step.kind != StepKind::ToTemporary)
            outcome.outcome = Outcome::Renamed;
    }

private:
    // An item that cannot leave its temporary name goes back to its old one. When it opened a
    // cycle, its old name now belongs to the next item of the cycle, so the moves made since
    // it left are first taken back, newest first; every item of the cycle keeps its old name.
    void moveBackFromTemporary(qsizetype row, qsizetype failed)
    {
        const qsizetype opened = m_openedAt.value(row);
        for (qsizetype number = failed - 1; number > opened; --number) {
            const BatchStep& step = m_plan.steps[number];
            if (m_made[number] && m_move(m_plan.to(step), m_plan.from(step))) {
                m_made[number] = false;
                m_outcomes[step.row] = {Outcome::Failed, cycleTakenBack(row)};
            }
        }
        const PlannedRow& opener = m_plan.rows[row];
        if (!m_move(opener.temporaryPath(), opener.originalPath()))
            m_outcomes[row].reason += QStringLiteral("; the item is now named \"%1\"").arg(opener.temporary);
    }

    QString cycleTakenBack(qsizetype opener) const
    {
        return QStringLiteral("Moved back to its old name: \"%1\" could not take its new name, and the "
                              "names it takes part in go round in a circle.").arg(m_plan.rows[opener].original);
    }

    const BatchPlan& m_plan;
    const MoveOperation& m_move;
    JournalWriter& m_journal;
    QList<RowOutcome>& m_outcomes;
    std::vector<bool> m_made;
    QHash<qsizetype, qsizetype> m_openedAt;
};

} // namespace

BatchResult applyBatch(const BatchPlan& plan, const MoveOperation& move, const JournalStore& store)
{
    BatchResult result;
    result.rows = outcomesBeforeMoving(plan);
    if (plan.steps.isEmpty())
        return result;
    JournalWriter journal;
    if (!journal.create(store, plan)) {
        result.error = journal.error();
        for (qsizetype row = 0; row < plan.rows.size(); ++row) {
            if (plan.rows[row].status == RowStatus::Planned)
                result.rows[row] = {Outcome::Failed, result.error};
        }
        return result;
    }
    result.journal = journal.path();
    Applier applier(plan, move, journal, result.rows);
    for (qsizetype step = 0; step < plan.steps.size(); ++step)
        applier.makeStep(step);
    journal.finish();
    return result;
}
