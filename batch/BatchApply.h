// BatchApply: makes the moves of a plan, with a journal to undo them by.
#pragma once

#include "batch/BatchPlan.h"
#include "batch/JournalStore.h"
#include "batch/MoveOperation.h"

#include <QList>
#include <QString>

/// What became of one row.
enum class Outcome {
    Unchanged, ///< nothing was to be done
    Renamed,   ///< the item has its new name
    Failed,    ///< the item was not renamed; the reason says why
};

struct RowOutcome {
    Outcome outcome = Outcome::Unchanged;
    QString reason; ///< why a row failed: its refusal, or the system's text for the move
};

/// The outcome of applying a plan.
struct BatchResult {
    QString journal;        ///< the journal's path; "" when there was nothing to move
    QString error;          ///< why nothing at all was moved, or ""
    QList<RowOutcome> rows; ///< one for each row of the plan
};

/// Applies `plan` with `move`. The plan goes to a new journal in `store`, flushed to disk,
/// before the first move; when that cannot be done nothing is moved. Then the steps are made
/// in order. A row whose item is no longer the one planned, or whose move fails, ends failed
/// with the reason and the other rows go on; an item left at its temporary name by a failed
/// move is moved back to its old name where that is free. Refused rows end failed with their
/// refusal. Renamed means every move of the row was made.
BatchResult applyBatch(const BatchPlan& plan, const MoveOperation& move, const JournalStore& store);
