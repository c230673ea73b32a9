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

RowVerdict previewOf(const PlannedRow& row)
{
    return {previewState(row.status), row.reasonId, row.reason};
}

// A refused row's outcome is Failed with its refusal; the report keeps it refused, as a
// preview would have shown it.
RowVerdict outcomeOf(const PlannedRow& row, const RowOutcome& outcome)
{
    if (row.status == RowStatus::Refused)
        return previewOf(row);
    return {appliedState(outcome.outcome), outcome.reasonId, outcome.reason};
}

} // namespace

QLatin1StringView rowStateKey(RowState state)
{
    return QLatin1StringView(stateKeys[size_t(state)].key);
}

QList<RowVerdict> previewVerdicts(const BatchPlan& plan)
{
    QList<RowVerdict> verdicts;
    verdicts.reserve(plan.rows.size());
    for (const PlannedRow& row : plan.rows)
        verdicts.append(previewOf(row));
    return verdicts;
}

QList<RowVerdict> appliedVerdicts(const BatchPlan& plan, const BatchResult& result)
{
    QList<RowVerdict> verdicts;
    verdicts.reserve(plan.rows.size());
    for (qsizetype i = 0; i < plan.rows.size(); ++i)
        verdicts.append(outcomeOf(plan.rows[i], result.rows.value(i)));
    return verdicts;
}
