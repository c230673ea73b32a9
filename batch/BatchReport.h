// BatchReport: what each row of a batch comes to, as every front end reports it.
#pragma once

#include "batch/BatchApply.h"
#include "batch/Reason.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

/// What becomes, or became, of one row.
enum class RowState {
    Unchanged, ///< nothing to do: left out, or the new name is the old one
    Ready,     ///< the plan renames it; nothing was done yet
    Refused,   ///< the plan does not rename it; the reason says why
    Renamed,   ///< the batch gave it its new name
    Failed,    ///< the batch could not rename it; the reason says why
};

/// The report of one row: its state and, when refused or failed, the id of why.
struct RowVerdict {
    RowState state = RowState::Unchanged;
    ReasonId reasonId = ReasonId::None;
};

/// The reports of a batch's rows, in their order. The sentences of why, which only the few
/// refused or failed rows have, are kept beside the rows rather than in each.
struct RowVerdicts {
    QList<RowVerdict> rows;
    RowTexts reasons; ///< each reason's sentence with its details, by row

    /// The sentence of `row`'s reason; "" without a reason.
    const QString& reason(qsizetype row) const;
};

/// The word scripts read for `state`: "unchanged", "ready", "refused", "renamed" or "failed".
QLatin1StringView rowStateKey(RowState state);

/// What each row of `plan` comes to before anything is done: Unchanged, Ready, or Refused with
/// its refusal.
RowVerdicts previewVerdicts(const BatchPlan& plan);

/// What each row of `plan` came to once applied with the outcome `result`: Refused with its
/// refusal as in the preview, Renamed, Failed with its reason, or Unchanged.
RowVerdicts appliedVerdicts(const BatchPlan& plan, const BatchResult& result);
