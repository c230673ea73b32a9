/*
 * Implements the BatchPlan lookups that turn a row or step into a name or path. Each path is the
 * row's folder followed by a name that the step's kind picks: the temporary name, the original or
 * the new one. The few rows with a refusal sentence or a temporary name keep it in a hash by row,
 * and a missing entry reads as one shared empty string.
 */
#include "batch/PlannedBatch.h"

#include <algorithm>

const QString& rowText(const RowTexts& texts, qsizetype row)
{
    // Static, so that the reference returned for a row with no text stays valid after the call
    // returns.
    static const QString none;
    const auto found = texts.constFind(row);
    return found == texts.cend() ? none : *found;
}

bool PlannedRow::changesCaseOnly() const
{
    // Names that are already equal also count as case-only here, because the comparison ignores
    // case entirely.
    return original.compare(newName, Qt::CaseInsensitive) == 0;
}

QString BatchPlan::from(const BatchStep& step) const
{
    return folder(step.row) + fromName(step);
}

QString BatchPlan::to(const BatchStep& step) const
{
    return folder(step.row) + toName(step);
}

const QString& BatchPlan::fromName(const BatchStep& step) const
{
    return step.kind == StepKind::FromTemporary ? temporary(step.row) : rows[step.row].original;
}

const QString& BatchPlan::toName(const BatchStep& step) const
{
    return step.kind == StepKind::ToTemporary ? temporary(step.row) : rows[step.row].newName;
}

void BatchPlan::refuse(qsizetype row, ReasonId id, const QString& sentence)
{
    rows[row].status = RowStatus::Refused;
    rows[row].reasonId = id;
    // A second refusal of the same row replaces the earlier sentence and id.
    reasons.insert(row, sentence);
}

const QString& BatchPlan::reason(qsizetype row) const
{
    return rowText(reasons, row);
}

const QString& BatchPlan::temporary(qsizetype row) const
{
    return rowText(temporaries, row);
}

qsizetype BatchPlan::count(RowStatus status) const
{
    return std::count_if(rows.cbegin(), rows.cend(), [status](const PlannedRow& row) { return row.status == status; });
}
