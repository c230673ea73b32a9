/*
 * Turns a plan, and the result of applying it, into one verdict per row for every front end.
 * previewVerdicts maps each row's RowStatus to a RowState. appliedVerdicts maps each row's Outcome
 * instead, except that a refused row keeps its preview verdict. Both keep each reason sentence
 * only for the rows that have one, keyed by row index, so most rows store no text.
 */
#include "batch/BatchReport.h"

#include <iterator>

namespace {

struct StateEntry {
    RowState state;
    const char* key;
};

// In the order of RowState.
constexpr StateEntry stateKeys[] = {
    {RowState::Unchanged, "unchanged"}, {RowState::Ready, "ready"},   {RowState::Refused, "refused"},
    {RowState::Renamed, "renamed"},     {RowState::Failed, "failed"},
};

// Checked at compile time so that rowStateKey can index the table by the state's value: entry i
// must hold RowState(i), and the count must reach Failed.
constexpr bool listsEveryStateInOrder()
{
    for (size_t i = 0; i < std::size(stateKeys); ++i) {
        if (stateKeys[i].state != RowState(i))
            return false;
    }
    return std::size(stateKeys) == size_t(RowState::Failed) + 1;
}
static_assert(listsEveryStateInOrder(), "the table of states lists every RowState once, in its order");

RowState previewState(RowStatus status)
{
    switch (status) {
    case RowStatus::Unchanged: return RowState::Unchanged;
    case RowStatus::Planned: return RowState::Ready;
    case RowStatus::Refused: return RowState::Refused;
    }
    // A status outside the listed ones reads as Unchanged.
    return RowState::Unchanged;
}

RowState appliedState(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Unchanged: return RowState::Unchanged;
    case Outcome::Renamed: return RowState::Renamed;
    case Outcome::Failed: return RowState::Failed;
    }
    return RowState::Unchanged;
}

// Adds the verdict of a row with `reason`, its reason's sentence.
void append(RowVerdicts& verdicts, RowVerdict verdict, const QString& reason)
{
    // The key is the index the verdict is about to take, so the reason must be inserted before the
    // append; for example, with 3 rows already added, the reason goes under row 3.
    if (!reason.isEmpty())
        verdicts.reasons.insert(verdicts.rows.size(), reason);
    verdicts.rows.append(verdict);
}

void appendPreviewOf(RowVerdicts& verdicts, const BatchPlan& plan, qsizetype row)
{
    append(verdicts, {previewState(plan.rows[row].status), plan.rows[row].reasonId}, plan.reason(row));
}

// A refused row's outcome is Failed with its refusal; the report keeps it refused, as a
// preview would have shown it.
void appendOutcomeOf(RowVerdicts& verdicts, const BatchPlan& plan, qsizetype row, const BatchResult& result)
{
    if (plan.rows[row].status == RowStatus::Refused) {
        appendPreviewOf(verdicts, plan, row);
        return;
    }
    // If the result holds fewer rows, QList::value gives a default-constructed outcome for the
    // rows past its end.
    const RowOutcome outcome = result.rows.value(row);
    append(verdicts, {appliedState(outcome.outcome), outcome.reasonId}, result.reason(row));
}

} // namespace

QLatin1StringView rowStateKey(RowState state)
{
    // This is valid for every RowState because of the static_assert above.
    return QLatin1StringView(stateKeys[size_t(state)].key);
}

const QString& RowVerdicts::reason(qsizetype row) const
{
    return rowText(reasons, row);
}

RowVerdicts previewVerdicts(const BatchPlan& plan)
{
    RowVerdicts verdicts;
    verdicts.rows.reserve(plan.rows.size());
    for (qsizetype i = 0; i < plan.rows.size(); ++i)
        appendPreviewOf(verdicts, plan, i);
    return verdicts;
}

RowVerdicts appliedVerdicts(const BatchPlan& plan, const BatchResult& result)
{
    RowVerdicts verdicts;
    verdicts.rows.reserve(plan.rows.size());
    for (qsizetype i = 0; i < plan.rows.size(); ++i)
        appendOutcomeOf(verdicts, plan, i, result);
    return verdicts;
}
