// BatchApply: makes the moves of a plan, with a journal to undo them by.
#pragma once

#include "batch/BatchPlan.h"
#include "batch/JournalStore.h"
#include "batch/MoveOperation.h"
#include "platform/ProgressSink.h"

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
    ReasonId reasonId = ReasonId::None; ///< why a row failed: its refusal, or what stopped its move
};

/// The outcome of applying a plan.
struct BatchResult {
    QString journal;            ///< the journal's path; "" when no item was left moved
    QString error;              ///< why nothing at all was moved, or why the batch stopped; or ""
    QList<RowOutcome> rows;     ///< one for each row of the plan
    /// The sentence, with its details, of each failed row's reason, by row: only the few rows
    /// that failed have one, so it is kept beside the rows rather than in each.
    RowTexts reasons;
    qsizetype checkedMoves = 0; ///< moves made by a plain rename after finding the new name free,
                                ///< on a file system that cannot refuse to replace (MoveGuard::Checked)

    /// The sentence of `row`'s reason, or "" when it did not fail.
    const QString& reason(qsizetype row) const;
};

/// Applies `plan` with `move`. The plan goes to a new journal in `store`, flushed to disk,
/// before the first move; when that cannot be done nothing is moved. Then the steps are made
/// in order, each recorded in the journal before it is made; when a record cannot be written
/// the batch stops there (BatchStopped). A row whose item is gone (Vanished) or is no longer the
/// one planned (ReplacedSincePlan), or whose move fails (IoError, with the system's text), ends
/// failed with the reason and the other rows go on; an item left at its temporary name by a
/// failed move is moved back to its old name where that is free (LeftAtTemporaryName where it
/// is not). Refused rows end failed with their refusal. Renamed means every move of the row was
/// made. Before the move of a row whose new name leads into subfolders, the plan's new folders on
/// its way are made, each recorded first; a folder that cannot be made fails the row (IoError).
/// A batch that leaves no item moved and no folder made leaves no journal either.
/// Each step is reported to `sink` before it is made; a batch once begun is not stopped part way
/// (undo takes it back as a whole).
BatchResult applyBatch(const BatchPlan& plan, const MoveOperation& move, const JournalStore& store,
                       ProgressSink& sink = ProgressSink::none());
