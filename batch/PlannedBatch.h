// PlannedBatch: a batch's plan as data: its rows, what becomes of each, and its moves in order.
#pragma once

#include "batch/Reason.h"
#include "platform/FileSystem.h"

#include <QList>
#include <QString>

/// What the plan does with one row.
enum class RowStatus {
    Unchanged, ///< left out, or the new name is the old one: nothing to do
    Planned,   ///< renamed by the plan's steps
    Refused,   ///< not renamed; the row's reason says why
};

/// One row as the plan sees it. Its paths are its folder followed by one of its names.
struct PlannedRow {
    RowStatus status = RowStatus::Unchanged;
    ReasonId reasonId = ReasonId::None; ///< why a refused row is refused
    QString reason;        ///< the same, as a sentence with its details
    QString folder;        ///< the row's location, ending with "/"
    QString original;      ///< the name the item has now
    QString newName;       ///< the name it gets
    QString temporary;     ///< the name it passes through on the way, or "" when it goes directly
    FileIdentity identity; ///< the item found at the original path when planning

    QString originalPath() const { return folder + original; }
    QString newPath() const { return folder + newName; }
    QString temporaryPath() const { return folder + temporary; }
    /// Whether the new name differs from the original in case alone ("photo.JPG" -> "photo.jpg").
    bool changesCaseOnly() const;
};

/// How one step moves its row's item.
enum class StepKind {
    Direct,        ///< from the original name to the new one
    ToTemporary,   ///< from the original name to the temporary one
    FromTemporary, ///< from the temporary name to the new one
};

/// One move of the plan.
struct BatchStep {
    qsizetype row = 0;
    StepKind kind = StepKind::Direct;
};

/// The rows of a batch, what becomes of each, and the moves that do it, in order.
struct BatchPlan {
    QString id;             ///< a random text naming the batch; its temporary names carry it
    QList<PlannedRow> rows; ///< one for each row given, in the order given
    QList<BatchStep> steps; ///< the moves, in the order they are to be made

    /// The path `step` moves its item from.
    QString from(const BatchStep& step) const;
    /// The path `step` moves its item to.
    QString to(const BatchStep& step) const;
    /// The name `step` moves its item from, in its row's folder.
    const QString& fromName(const BatchStep& step) const;
    /// The name `step` moves its item to, in its row's folder.
    const QString& toName(const BatchStep& step) const;
    /// How many rows have `status`.
    qsizetype count(RowStatus status) const;
};
