#include "batch/PlannedBatch.h"

#include <algorithm>

bool PlannedRow::changesCaseOnly() const
{
    return original.compare(newName, Qt::CaseInsensitive) == 0;
}

QString BatchPlan::from(const BatchStep& step) const
{
    return rows[step.row].folder + fromName(step);
}

QString BatchPlan::to(const BatchStep& step) const
{
    return rows[step.row].folder + toName(step);
}

const QString& BatchPlan::fromName(const BatchStep& step) const
{
    const PlannedRow& row = rows[step.row];
    return step.kind == StepKind::FromTemporary ? row.temporary : row.original;
}

const QString& BatchPlan::toName(const BatchStep& step) const
{
    const PlannedRow& row = rows[step.row];
    return step.kind == StepKind::ToTemporary ? row.temporary : row.newName;
}

qsizetype BatchPlan::count(RowStatus status) const
{
    return std::count_if(rows.cbegin(), rows.cend(), [status](const PlannedRow& row) { return row.status == status; });
}
