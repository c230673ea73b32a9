#include "batch/BatchApply.h"

#include "batch/Journal.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolders.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

template <typename... Details>
RowOutcome failure(ReasonId id, const Details&... details)
{
    return {Outcome::Failed, id, reasonText(id, details...)};
}

QList<RowOutcome> outcomesBeforeMoving(const BatchPlan& plan)
{
    QList<RowOutcome> outcomes;
    outcomes.reserve(plan.rows.size());
    for (const PlannedRow& row : plan.rows) {
        outcomes.append(row.status == RowStatus::Refused ? RowOutcome{Outcome::Failed, row.reasonId, row.reason}
                                                         : RowOutcome{});
    }
    return outcomes;
}

// Why the item at a row's original path may not be moved: it is gone, or it is another item
// than the one planned, which the journal could not tell apart at undo.
std::optional<RowOutcome> changedSincePlanning(const OpenFolder& folder, const PlannedRow& row)
{
    const auto found = fileIdentity(folder, row.original);
    if (!found)
        return failure(ReasonId::Vanished, systemErrorText(errno));
    if (*found != row.identity)
        return failure(ReasonId::ReplacedSincePlan);
    return std::nullopt;
}

class Applier {
public:
    Applier(const BatchPlan& plan, const MoveOperation& move, JournalWriter& journal, QList<RowOutcome>& outcomes)
        : m_plan(plan), m_move(move), m_journal(journal), m_outcomes(outcomes), m_made(plan.steps.size(), false)
    {
    }

    // Every move is recorded before it is made, so that undo knows of it whatever happens next.
    // When the record cannot be written, no more moves are made; an item waiting at its
    // temporary name still goes back to its old one.
    void makeStep(qsizetype number)
    {
        const BatchStep& step = m_plan.steps[number];
        RowOutcome& outcome = m_outcomes[step.row];
        if (outcome.outcome == Outcome::Failed) {
            m_journal.recordNotMade(number);
            return;
        }
        if (m_stopped) {
            stop(step, number);
            return;
        }
        const OpenFolder& folder = folderOf(step);
        if (step.kind != StepKind::FromTemporary) {
            if (const auto changed = changedSincePlanning(folder, m_plan.rows[step.row])) {
                m_journal.recordNotMade(number);
                outcome = *changed;
                return;
            }
        }
        if (!m_journal.recordMove(number)) {
            m_stopped = true;
            stop(step, number);
            return;
        }
        if (step.kind == StepKind::ToTemporary)
            m_openedAt.insert(step.row, number);
        const MoveResult moved = m_move(folder, m_plan.fromName(step), m_plan.toName(step));
        if (!moved.moved) {
            m_journal.recordOutcome(StepRecord::Failed, number);
            outcome = failure(ReasonId::IoError, systemErrorText(moved.error));
            if (step.kind == StepKind::FromTemporary)
                moveBackFromTemporary(step.row, number);
            return;
        }
        m_made[number] = true;
        m_checkedMoves += moved.guard == MoveGuard::Checked;
        if (step.kind != StepKind::ToTemporary)
            outcome.outcome = Outcome::Renamed;
    }

    bool stopped() const { return m_stopped; }
    qsizetype checkedMoves() const { return m_checkedMoves; }
    /// Whether any item is still away from its old name.
    bool leftItemsMoved() const { return std::find(m_made.cbegin(), m_made.cend(), true) != m_made.cend(); }

private:
    const OpenFolder& folderOf(const BatchStep& step) { return m_folders.open(m_plan.rows[step.row].folder); }

    void stop(const BatchStep& step, qsizetype number)
    {
        m_outcomes[step.row] = m_stoppedOutcome;
        if (step.kind == StepKind::FromTemporary)
            moveBackFromTemporary(step.row, number);
    }

    // An item that cannot leave its temporary name goes back to its old one. When it opened a
    // cycle, its old name now belongs to the next item of the cycle, so the moves made since
    // it left are first taken back, newest first; every item of the cycle keeps its old name.
    void moveBackFromTemporary(qsizetype row, qsizetype failed)
    {
        const qsizetype opened = m_openedAt.value(row);
        for (qsizetype number = failed - 1; number > opened; --number) {
            if (takeBack(number))
                m_outcomes[m_plan.steps[number].row] = failure(ReasonId::CycleTakenBack, m_plan.rows[row].original);
        }
        if (!takeBack(opened))
            m_outcomes[row] = failure(ReasonId::LeftAtTemporaryName, m_plan.rows[row].temporary, m_outcomes[row].reason);
    }

    bool takeBack(qsizetype number)
    {
        const BatchStep& step = m_plan.steps[number];
        if (!m_made[number] || !m_move(folderOf(step), m_plan.toName(step), m_plan.fromName(step)).moved)
            return false;
        m_made[number] = false;
        m_journal.recordOutcome(StepRecord::TakenBack, number);
        return true;
    }

    const BatchPlan& m_plan;
    const MoveOperation& m_move;
    OpenFolders m_folders;
    JournalWriter& m_journal;
    QList<RowOutcome>& m_outcomes;
    std::vector<bool> m_made; // made and not taken back
    QHash<qsizetype, qsizetype> m_openedAt;
    bool m_stopped = false;
    // Made once: every row the stop leaves behind shares its text.
    const RowOutcome m_stoppedOutcome = failure(ReasonId::BatchStopped);
    qsizetype m_checkedMoves = 0;
};

} // namespace

BatchResult applyBatch(const BatchPlan& plan, const MoveOperation& move, const JournalStore& store, ProgressSink& sink)
{
    BatchResult result;
    result.rows = outcomesBeforeMoving(plan);
    if (plan.steps.isEmpty())
        return result;
    JournalWriter journal;
    if (!journal.create(store, plan)) {
        result.error = journal.error();
        const RowOutcome notWritten = failure(ReasonId::JournalNotWritten);
        for (qsizetype row = 0; row < plan.rows.size(); ++row) {
            if (plan.rows[row].status == RowStatus::Planned)
                result.rows[row] = notWritten;
        }
        return result;
    }
    Applier applier(plan, move, journal, result.rows);
    for (qsizetype step = 0; step < plan.steps.size(); ++step) {
        sink.progress({WorkStage::Renaming, step + 1, plan.steps.size(), {}});
        applier.makeStep(step);
    }
    if (applier.stopped())
        result.error = journal.error();
    result.checkedMoves = applier.checkedMoves();
    if (!applier.leftItemsMoved()) {
        journal.discard();
        return result;
    }
    journal.finish();
    result.journal = journal.path();
    return result;
}
