// Journal: the record on disk of an applied batch, from which the batch can be undone.
#pragma once

#include "batch/BatchPlan.h"
#include "batch/JournalStore.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

/// Writes the journal of one batch: the whole plan, safely on disk before the first move, and
/// then the moves as they are made.
class JournalWriter {
public:
    JournalWriter() = default;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;
    ~JournalWriter();

    /// Writes the planned rows and the steps of `plan` to a new journal in `store` and flushes
    /// it to disk, the journal's name included; false, with error() telling why, when it cannot.
    bool create(const JournalStore& store, const BatchPlan& plan);
    /// The journal's path, once created.
    QString path() const { return m_path; }
    /// Why create() failed.
    QString error() const { return m_error; }

    /// Records that step number `step` of the plan was made. Records are written in blocks and
    /// never flushed: undo tells what was done from what is on disk, not from these.
    void recordDone(qsizetype step);
    /// Records that the batch ran to its end, and closes the journal.
    void finish();

private:
    bool fail(const QString& reason);
    void writePending();

    QFile m_file;
    QString m_path;
    QString m_error;
    QByteArray m_pending;
};

/// A journal read back: the plan it holds, whose rows are all planned, and how far it got.
struct Journal {
    BatchPlan plan;
    qsizetype stepsDone = 0; ///< the moves recorded as made; the last few may be missing
    bool finished = false;   ///< whether the batch was recorded as run to its end
};

/// The journal at `path`, or why there is none to use.
struct JournalReading {
    std::optional<Journal> journal;
    QString error; ///< missing, not a journal, cut short before its plan ends, or damaged
};

/// Reads the journal at `path`. Its plan must be complete and read back exactly as written;
/// the moves recorded after it may end in the middle of a line, as a batch cut short leaves them.
JournalReading readJournal(const QString& path);
