// Journal: the record on disk of an applied batch, from which the batch can be undone.
#pragma once

#include "batch/BatchPlan.h"
#include "batch/JournalStore.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

/// What a journal's records say became of one step; the last record of a step counts.
enum class StepRecord {
    None,      ///< nothing recorded: the step was not reached
    Begun,     ///< recorded just before its move; the move may or may not have been made
    Failed,    ///< its move was not made
    TakenBack, ///< its move was made and then taken back
};

/// What a journal's records say became of one of the folders a batch makes; the last record counts.
enum class FolderRecord {
    None,    ///< nothing recorded: the folder was not reached
    Begun,   ///< recorded just before it was made; it may or may not have been made
    NotMade, ///< it could not be made, or something was there already: not the batch's to remove
};

/// A journal's file, locked against every other process while it is open: a batch cannot be
/// undone while it is applied or undone elsewhere, and a ".part" file that nobody holds is
/// known to be left over from a process that died.
class JournalFile {
public:
    JournalFile() = default;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;
    ~JournalFile();

    /// Makes a new file at `path`; false, with errno set, when it cannot.
    bool create(const QString& path);
    /// Opens the journal at `path` to add records; false, with errno set, when it cannot, and
    /// EWOULDBLOCK when another process holds it.
    bool open(const QString& path);
    bool isOpen() const { return m_fd >= 0; }
    /// Writes all of `bytes` at the end of the file; false, with errno set, when it cannot.
    bool write(QByteArrayView bytes);
    /// Writes the record of step `step` as one line in one write, so that a process killed at
    /// any point leaves whole lines; false, with errno set, when it cannot.
    bool record(StepRecord record, qsizetype step);
    /// Sets `bytes` of disk space aside past the end without making the file longer, so that
    /// later records do not meet a full disk; false, with errno set, when there is no room.
    /// A file system that cannot set space aside is let be.
    bool reserve(qint64 bytes);
    /// Flushes the file to disk; false, with errno set, when it cannot.
    bool sync();
    void close();

private:
    int m_fd = -1;
};

/// Writes the journal of one batch: the whole plan, safely on disk before the first move, and
/// then a record of each move before it is made, and of what became of it when it was not made
/// or was taken back. The records of the moves go out in blocks of the moves next in the plan,
/// each block written before the first move it names: the first move alone, then blocks twice as
/// long each time, up to a thousand moves. A move recorded ahead and then not made is recorded
/// as failed; one a crash kept from being made is found by undo still at its old name. Each folder
/// the batch makes is recorded on its own just before it is made, so that undo knows every
/// folder that may be the batch's, even after a crash between making it and the first move into it.
class JournalWriter {
public:
    /// Writes the planned rows and the steps of `plan` to a new journal in `store` and flushes
    /// it to disk, the journal's name included; false, with error() telling why, when it cannot.
    bool create(const JournalStore& store, const BatchPlan& plan);
    /// The journal's path, once created.
    QString path() const { return m_path; }
    /// Why create() or recordMove() failed.
    QString error() const { return m_error; }

    /// Makes sure that step `step` is recorded as about to be made, with the steps after it when
    /// a new block is due; false, with error() telling why, when the record cannot be written:
    /// the step must then not be made, as undo would not know of it. Steps come in plan order.
    bool recordMove(qsizetype step);
    /// Records that the new folder `folder` of the plan is about to be made; false, with error()
    /// telling why, when the record cannot be written: the folder must then not be made, as
    /// undo would not know to remove it.
    bool recordFolder(qsizetype folder);
    /// Records that the new folder `folder` was not made after all. A record that cannot be
    /// written is let go: undo removes only a folder that is there and empty.
    void recordFolderNotMade(qsizetype folder);
    /// Records that step `step`, which comes before any later one, is not made after all, where
    /// its move was recorded ahead. A record that cannot be written is let go: undo finds such
    /// a step's item away from its target.
    void recordNotMade(qsizetype step);
    /// Records that step `step`, recorded by recordMove, ended Failed or TakenBack. A record that
    /// cannot be written is let go: undo finds such a step's item away from its target.
    void recordOutcome(StepRecord record, qsizetype step);
    /// Records that the batch ran to its end, and closes the journal.
    void finish();
    /// Removes the journal: the batch left nothing on disk to take back.
    void discard();

private:
    bool fail(const QString& reason);

    JournalFile m_file;
    QString m_path;
    QString m_error;
    qsizetype m_stepCount = 0;
    qsizetype m_recordedUntil = 0; // the steps before it are recorded as begun
    qsizetype m_blockLength = 1;
};

/// A journal read back: the plan it holds, whose rows are all planned, and how far it got.
struct Journal {
    BatchPlan plan;
    QList<StepRecord> records; ///< one for each step of the plan
    QList<FolderRecord> folderRecords; ///< one for each new folder of the plan
    bool finished = false;     ///< whether the batch was recorded as run to its end
};

/// The journal at `path`, or why there is none to use.
struct JournalReading {
    std::optional<Journal> journal;
    QString error; ///< missing, not a journal, cut short before its plan ends, or damaged
};

/// Reads the journal at `path`. Its plan must be complete and read back exactly as written. The
/// records after it are read as far as they are whole: a tail that a crash or a power loss cut
/// short or filled with zeros is left out, from its first line that is not a record.
JournalReading readJournal(const QString& path);
