#include "batch/BatchHistory.h"

#include "batch/Journal.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const std::array<std::pair<BatchState, QLatin1StringView>, 5> stateKeys = {{
    {BatchState::Applied, QLatin1StringView("applied")},
    {BatchState::Stopped, QLatin1StringView("stopped")},
    {BatchState::PartlyUndone, QLatin1StringView("partly-undone")},
    {BatchState::Undone, QLatin1StringView("undone")},
    {BatchState::Unreadable, QLatin1StringView("unreadable")},
}};

// What the suffix of a journal's name says became of its batch.
BatchState stateOfName(const QString& journal, bool finished)
{
    if (JournalStore::isUndone(journal))
        return BatchState::Undone;
    if (JournalStore::isPartlyUndone(journal))
        return BatchState::PartlyUndone;
    return finished ? BatchState::Applied : BatchState::Stopped;
}

// The nearest folder that holds all `folders` (each ending with "/").
QString commonFolder(const QStringList& folders)
{
    if (folders.isEmpty())
        return QString();
    QString common = folders.first();
    for (const QString& folder : folders) {
        while (!folder.startsWith(common))
            common = common.left(common.lastIndexOf(u'/', common.size() - 2) + 1);
    }
    return common;
}

BatchEntry entryOf(const QString& journal)
{
    BatchEntry entry;
    entry.id = JournalStore::batchId(journal);
    entry.journal = journal;
    entry.time = JournalStore::appliedAt(journal);
    const JournalReading reading = readJournal(journal);
    if (!reading.journal) {
        entry.state = BatchState::Unreadable;
        entry.problem = reading.error;
        return entry;
    }
    entry.folder = commonFolder(reading.journal->plan.folders);
    entry.items = reading.journal->plan.rows.size();
    entry.state = stateOfName(journal, reading.journal->finished);
    return entry;
}

// Whether the batch of `journal` ran to its end, as the last line of its journal says; undo
// may have added records after it since. Only the tail is read: a journal may be large.
bool ranToItsEnd(const QString& journal)
{
    constexpr qint64 tail = 64 * 1024;
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - tail)))
        return false;
    return file.readAll().contains("\nfinished\n");
}

// Whether the journal may be removed: its batch ran to its end and was not undone in part, and
// no process is applying or undoing it.
bool isDone(const QString& journal)
{
    if (JournalStore::isPartlyUndone(journal))
        return false;
    return (JournalStore::isUndone(journal) || ranToItsEnd(journal)) && !JournalStore::isInUse(journal);
}

} // namespace

QLatin1StringView batchStateKey(BatchState state)
{
    return std::find_if(stateKeys.cbegin(), stateKeys.cend(), [state](const auto& key) { return key.first == state; })
        ->second;
}

QList<BatchEntry> batchHistory(const JournalStore& store)
{
    QList<BatchEntry> entries;
    for (const QString& journal : store.allJournals())
        entries.append(entryOf(journal));
    return entries;
}

void pruneHistory(const JournalStore& store, const QDateTime& now)
{
    const HistoryLimits limits = store.limits();
    const QDateTime oldest = now.addDays(-limits.days);
    const QStringList journals = store.allJournals();
    for (qsizetype newer = 0; newer < journals.size(); ++newer) {
        const QString& journal = journals[newer];
        const QDateTime applied = JournalStore::appliedAt(journal);
        const bool past = newer >= limits.batches || (applied.isValid() && applied < oldest);
        if (past && isDone(journal))
            QFile::remove(journal);
    }
}
