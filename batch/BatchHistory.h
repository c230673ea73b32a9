// BatchHistory: the batches a journal store remembers, as a user picks one to look at or undo.
#pragma once

#include "batch/JournalStore.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QString>

/// What became of an applied batch.
enum class BatchState {
    Applied,      ///< every move it made stands
    Stopped,      ///< it did not run to its end (a crash, a full disk): what it made stands
    PartlyUndone, ///< undone as far as it could be; the rest can be undone once the way is clear
    Undone,       ///< every item is back
    Unreadable,   ///< its journal cannot be read; the entry's problem says why
};

/// The stable word of a state for scripts and the history table ("partly-undone").
QLatin1StringView batchStateKey(BatchState state);

/// One batch of the history.
struct BatchEntry {
    QString id;        ///< short and stable: --undo and the History dialog name the batch by it
    QString journal;   ///< the path of its journal
    QDateTime time;    ///< when it was applied (UTC)
    QString folder;    ///< the folder its items are in (the nearest one holding all of them)
    qsizetype items = 0;
    BatchState state = BatchState::Applied;
    QString problem;   ///< for an unreadable journal, why
};

/// Every batch of `store`, newest first, read from its journals.
QList<BatchEntry> batchHistory(const JournalStore& store);

/// Removes the journals of `store` past its limits at `now`: older than its days, or past its
/// newest batches. Only journals of batches that ran to their end and are not undone in part,
/// and that no process holds, go: a batch that can still be taken back in part stays.
void pruneHistory(const JournalStore& store, const QDateTime& now);
