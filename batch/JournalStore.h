// JournalStore: the folder that keeps the journals of applied batches, newest last.
#pragma once

#include "batch/HistoryLimits.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

/// A folder of batch journals. A journal being written ends in ".part", a journal of a batch
/// that can be undone in ".journal", one whose batch was undone in ".undone", and one whose batch
/// was undone as far as it could be in ".partial": undo goes on to the batch before it, and
/// the journal can still be named to undo the rest once the way is clear.
class JournalStore {
public:
    /// The store of this user: $XDG_STATE_HOME/nominex, or ~/.local/state/nominex without it,
    /// keeping the history the settings ask for.
    static JournalStore standard();

    explicit JournalStore(const QString& folder);

    /// The folder's path, ending with "/".
    QString folder() const { return m_folder; }

    /// The path for the journal of batch `id` applied now; names sort in the order of time.
    QString newJournalPath(const QString& id) const;

    /// The journals of batches that can be undone, newest first.
    QStringList journals() const;

    /// The journals of every batch applied, whatever became of it since, newest first.
    QStringList allJournals() const;

    /// The path a journal is known by: `name` itself when it holds a "/", the journal of the
    /// batch whose id (batchId) it is, else the file of that name in this store.
    QString pathOf(const QString& name) const;

    /// The short id of the batch of `journal`, the same whatever becomes of the batch: the
    /// first eight letters of the batch's own random id, as its journal's name carries it.
    static QString batchId(const QString& journal);
    /// When the batch of `journal` was applied, as its name says (UTC); invalid for a name
    /// that does not say.
    static QDateTime appliedAt(const QString& journal);

    /// How much history the store keeps (HistoryLimits' defaults unless set).
    HistoryLimits limits() const { return m_limits; }
    void setLimits(const HistoryLimits& limits) { m_limits = limits; }

    /// Removes the ".part" files that no live process holds: those a process killed while
    /// writing its journal left behind. A journal being written is held by its writer
    /// (JournalFile's lock), so it stays.
    void removeAbandonedParts() const;
    /// Whether a process holds `journal` now: its batch is being applied or undone.
    static bool isInUse(const QString& journal);

    /// The name a journal of an undone batch is kept under.
    static QString undonePath(const QString& journal);
    /// The name a journal of a batch undone as far as it could be is kept under.
    static QString partlyUndonePath(const QString& journal);
    /// Whether `journal` is kept as the journal of an undone batch.
    static bool isUndone(const QString& journal);
    /// Whether `journal` is kept as the journal of a batch undone as far as it could be.
    static bool isPartlyUndone(const QString& journal);

private:
    QString m_folder;
    HistoryLimits m_limits;
};
