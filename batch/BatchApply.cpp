#include "batch/BatchApply.h"

#include "batch/BatchHistory.h"
#include "batch/Journal.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolders.h"
#include "platform/Subfolders.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

// Why a row failed: its reason and the reason's sentence.
struct Failure {
    ReasonId id = ReasonId::None;
    QString sentence;
};

template <typename... Details>
Failure failure(ReasonId id, const Details&... details)
{
    return {id, reasonText(id, details...)};
}

void fail(BatchResult& result, qsizetype row, const Failure& why)
{
    result.rows[row] = {Outcome::Failed, why.id};
    result.reasons.insert(row, why.sentence);
}

// Refused rows fail with their refusal; the others have not been tried yet.
void setOutcomesBeforeMoving(BatchResult& result, const BatchPlan& plan)
{
    result.rows.reserve(plan.rows.size());
    for (const PlannedRow& row : plan.rows)
        result.rows.append(row.status == RowStatus::Refused ? RowOutcome{Outcome::Failed, row.reasonId} : RowOutcome{});
    result.reasons = plan.reasons;
}

// Why the item at a row's original path may not be moved: it is gone, or it is another item
// than the one planned, which the journal could not tell apart at undo.
std::optional<Failure> changedSincePlanning(const OpenFolder& folder, const PlannedRow& row)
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
    Applier(const BatchPlan& plan, const MoveOperation& move, JournalWriter& journal, BatchResult& result)
        : m_plan(plan), m_move(move), m_journal(journal), m_result(result), m_made(plan.steps.size(), false),
          m_folderTried(size_t(plan.newFolders.size()), false)
    {
        for (qsizetype folder = 0; folder < plan.newFolders.size(); ++folder)
            m_newFolders.insert(plan.newFolderPath(folder), folder);
    }

    // Every move is recorded before it is made, so that undo knows of it whatever happens next.
    // When the record cannot be written, no more moves are made; an item waiting at its
    // temporary name still goes back to its old one.
    void makeStep(qsizetype number)
    {
        const BatchStep& step = m_plan.steps[number];
        RowOutcome& outcome = m_result.rows[step.row];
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
                fail(m_result, step.row, *changed);
                return;
            }
        }
        if (const auto unmade = makeFoldersOnTheWay(step)) {
            if (!m_stopped)
                m_journal.recordNotMade(number);
            fail(m_result, step.row, *unmade);
            return;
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
            fail(m_result, step.row, failure(ReasonId::IoError, systemErrorText(moved.error)));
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
    /// Whether any item is still away from its old name, or any folder was made: undo needs the
    /// journal to take either back.
    bool leftChanges() const
    {
        return m_madeFolders || std::find(m_made.cbegin(), m_made.cend(), true) != m_made.cend();
    }

private:
    // Makes the folders the plan lists on the way to the new name of `step`'s row that no earlier
    // row made, each recorded in the journal before it is made; why the row cannot move, or
    // nothing. A folder found there already (another process made it since the plan) is not the
    // batch's: it is recorded as not made, and the move goes into it, which stays within the
    // listed folder as every move does. A record that cannot be written stops the batch.
    std::optional<Failure> makeFoldersOnTheWay(const BatchStep& step)
    {
        const PlannedRow& row = m_plan.rows[step.row];
        if (m_newFolders.isEmpty() || step.kind == StepKind::FromTemporary)
            return std::nullopt;
        for (qsizetype slash = row.newName.indexOf(u'/'); slash >= 0; slash = row.newName.indexOf(u'/', slash + 1)) {
            const auto folder = m_newFolders.constFind(m_plan.folder(step.row) + row.newName.first(slash));
            if (folder == m_newFolders.cend() || m_folderTried[size_t(*folder)])
                continue;
            m_folderTried[size_t(*folder)] = true;
            if (!m_journal.recordFolder(*folder)) {
                m_stopped = true;
                return m_stoppedFailure;
            }
            const int error = makeFolderWithin(folderOf(step), row.newName.first(slash));
            m_madeFolders = m_madeFolders || error == 0;
            if (error != 0)
                m_journal.recordFolderNotMade(*folder);
            if (error != 0 && error != EEXIST)
                return failure(ReasonId::IoError, systemErrorText(error));
        }
        return std::nullopt;
    }

    const OpenFolder& folderOf(const BatchStep& step) { return m_folders.open(m_plan.folder(step.row)); }

    void stop(const BatchStep& step, qsizetype number)
    {
        fail(m_result, step.row, m_stoppedFailure);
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
                fail(m_result, m_plan.steps[number].row, failure(ReasonId::CycleTakenBack, m_plan.rows[row].original));
        }
        if (!takeBack(opened))
            fail(m_result, row, failure(ReasonId::LeftAtTemporaryName, m_plan.temporary(row), m_result.reason(row)));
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
    BatchResult& m_result;
    std::vector<bool> m_made; // made and not taken back
    QHash<qsizetype, qsizetype> m_openedAt;
    QHash<QString, qsizetype> m_newFolders; // the plan's new folders, by path
    std::vector<bool> m_folderTried;        // by new folder: whether it was recorded and tried
    bool m_madeFolders = false;
    bool m_stopped = false;
    // Made once: every row the stop leaves behind shares its text.
    const Failure m_stoppedFailure = failure(ReasonId::BatchStopped);
    qsizetype m_checkedMoves = 0;
};

} // namespace

BatchResult applyBatch(const BatchPlan& plan, const MoveOperation& move, const JournalStore& store, ProgressSink& sink)
{
    BatchResult result;
    setOutcomesBeforeMoving(result, plan);
    if (plan.steps.isEmpty())
        return result;
    JournalWriter journal;
    if (!journal.create(store, plan)) {
        result.error = journal.error();
        const Failure notWritten = failure(ReasonId::JournalNotWritten);
        for (qsizetype row = 0; row < plan.rows.size(); ++row) {
            if (plan.rows[row].status == RowStatus::Planned)
                fail(result, row, notWritten);
        }
        return result;
    }
    Applier applier(plan, move, journal, result);
    for (qsizetype step = 0; step < plan.steps.size(); ++step) {
        sink.progress({WorkStage::Renaming, step + 1, plan.steps.size(), {}});
        applier.makeStep(step);
    }
    if (applier.stopped())
        result.error = journal.error();
    result.checkedMoves = applier.checkedMoves();
    if (!applier.leftChanges()) {
        journal.discard();
        return result;
    }
    journal.finish();
    result.journal = journal.path();
    pruneHistory(store, QDateTime::currentDateTimeUtc());
    return result;
}

const QString& BatchResult::reason(qsizetype row) const
{
    return rowText(reasons, row);
}
