// BatchUndo: takes back the moves of an applied batch, as its journal lists them.
#pragma once

#include "batch/JournalStore.h"
#include "batch/MoveOperation.h"
#include "batch/Reason.h"
#include "platform/ProgressSink.h"

#include <QList>
#include <QString>

/// An item that undo could not bring back to its old name.
struct UndoProblem {
    QString original; ///< the path the item had before the batch
    QString current;  ///< where the item is now, or "" when it is at none of its batch's paths
    ReasonId reasonId = ReasonId::None; ///< IoError, NotAtBatchNames or MoveNotRecorded
    QString reason;                     ///< the same, as a sentence with its details
};

/// A folder the batch made that undo kept.
struct KeptFolder {
    QString path;   ///< the folder's path
    QString reason; ///< why it was kept (FolderKept), as a sentence with the system's text
};

/// The outcome of an undo.
struct UndoResult {
    QString journal;             ///< the journal undone
    QString error;               ///< why nothing was done at all, or ""
    qsizetype restored = 0;      ///< items moved back to their old names
    QList<UndoProblem> problems; ///< items still away from their old names
    qsizetype removedFolders = 0; ///< folders the batch made, removed as they were empty again
    QList<KeptFolder> keptFolders; ///< folders the batch made, kept as they are not empty
    QString keptAs;              ///< with problems: where the journal is kept to undo the rest
};

/// One item of a batch away from its old name, as undo would find it now.
struct UndoItem {
    QString original; ///< the path it had before the batch, which undo gives back
    QString current;  ///< where it is now, or "" when at none of its batch's paths
    /// None when undo moves it back; else why it stays: NotAtBatchNames (it moved or changed
    /// since), NameTaken (another item holds its old name), MoveNotRecorded
    ReasonId reasonId = ReasonId::None;
    QString reason; ///< the same, as a sentence with its details
};

/// What undoing a batch would do, worked out before anything moves.
struct UndoPreview {
    QString journal;
    QString error;         ///< why the batch cannot be undone at all, or ""
    QList<UndoItem> items; ///< its items away from their old names, in the order of its rows

    /// How many items undo would move back.
    qsizetype toRestore() const;
};

/// What undoBatch would do with the batch of the journal at `path` now, changing nothing: which
/// items go back, and which stay with their reasons.
UndoPreview previewUndo(const QString& path);

/// Undoes the batch of the journal at `path` with `move`: the steps are taken in reverse order,
/// and only those the journal records as begun and not as failed or taken back; each is taken
/// back when its item (known by its identity, not its name) is at the step's target and has
/// left its source, so a batch cut short at any point is undone as far as it went. Each step
/// taken back is recorded. Nothing is replaced and nothing but the batch's own items is moved.
/// A journal that is missing, cut short in its plan, damaged or held by another process changes
/// nothing. Then the folders the batch recorded as making are removed where they are empty, and
/// only those: a folder that is not empty is kept and listed. When every item is back the journal
/// is kept as undone; otherwise as undone in part,
/// which the newest-first undo passes over, and which can be undone again by its path.
/// Each step is reported to `sink` as it is looked at.
UndoResult undoBatch(const QString& path, const MoveOperation& move, ProgressSink& sink = ProgressSink::none());

/// Undoes the newest batch of `store` that has been neither undone nor undone in part.
UndoResult undoLastBatch(const JournalStore& store, const MoveOperation& move,
                         ProgressSink& sink = ProgressSink::none());
