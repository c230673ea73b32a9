#include "batch/BatchUndo.h"

#include "batch/Journal.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolders.h"
#include "platform/Subfolders.h"

#include <QHash>
#include <QSet>

#include <cerrno>

namespace {

// Whether the item `identity` is at `name` in the folder of `row`.
bool holds(OpenFolders& folders, const PlannedRow& row, const QString& name, const FileIdentity& identity)
{
    return fileIdentity(folders.open(row.folder), name) == identity;
}

// Where the item of the plan's `number`th row is, among the paths the batch gave it; "" when
// at none of them.
QString whereIs(OpenFolders& folders, const BatchPlan& plan, qsizetype number)
{
    const PlannedRow& row = plan.rows[number];
    if (holds(folders, row, row.newName, row.identity))
        return row.newPath();
    const QString& temporary = plan.temporary(number);
    if (!temporary.isEmpty() && holds(folders, row, temporary, row.identity))
        return plan.temporaryPath(number);
    return QString();
}

// `failure` is the system's text when moving the item back failed, else "".
UndoProblem problemOf(OpenFolders& folders, const BatchPlan& plan, qsizetype number, const QString& failure)
{
    const PlannedRow& row = plan.rows[number];
    const QString current = whereIs(folders, plan, number);
    if (!failure.isEmpty())
        return {row.originalPath(), current, ReasonId::IoError, reasonText(ReasonId::IoError, failure)};
    const ReasonId id = current.isEmpty() ? ReasonId::NotAtBatchNames : ReasonId::MoveNotRecorded;
    return {row.originalPath(), current, id, reasonText(id)};
}

// Whether undo takes step `number` back: the journal records it as begun and not as failed or
// taken back, and its item, known by its identity, is at the step's target and no longer at
// its source (a move that failed where the target was a hard link of the item leaves it at both).
bool isToTakeBack(OpenFolders& folders, const Journal& journal, qsizetype number)
{
    const BatchPlan& plan = journal.plan;
    const BatchStep& step = plan.steps[number];
    const PlannedRow& row = plan.rows[step.row];
    return journal.records[number] == StepRecord::Begun && holds(folders, row, plan.toName(step), row.identity)
        && !holds(folders, row, plan.fromName(step), row.identity);
}

// Removes the folders the journal records the batch as making, the innermost first, each only
// when it is empty: an item the undo could not move back, or one put there since, keeps its
// folder, which the result lists with the system's reason. A folder that is gone is let be.
void removeNewFolders(OpenFolders& folders, const Journal& journal, UndoResult& result)
{
    const BatchPlan& plan = journal.plan;
    for (qsizetype number = plan.newFolders.size() - 1; number >= 0; --number) {
        if (journal.folderRecords[number] != FolderRecord::Begun)
            continue;
        const NewFolder& folder = plan.newFolders[number];
        const int error = removeEmptyFolderWithin(folders.open(plan.rows[folder.row].folder), folder.path);
        if (error == 0)
            ++result.removedFolders;
        else if (error != ENOENT)
            result.keptFolders.append({plan.newFolderPath(number), reasonText(ReasonId::FolderKept, systemErrorText(error))});
    }
}

UndoResult failedUndo(const QString& path, const QString& error)
{
    UndoResult result;
    result.journal = path;
    result.error = error;
    return result;
}

} // namespace

UndoResult undoBatch(const QString& path, const MoveOperation& move, ProgressSink& sink)
{
    if (path.endsWith(QStringLiteral(".undone")))
        return failedUndo(path, QStringLiteral("The batch of \"%1\" was undone already.").arg(path));
    // Held for the whole undo; a journal that cannot be opened for records (a read-only store)
    // is still undone, by the identities of its items.
    JournalFile file;
    if (!file.open(path) && errno == EWOULDBLOCK)
        return failedUndo(path, QStringLiteral("The batch of \"%1\" is being applied or undone by another "
                                               "process; nothing was changed.").arg(path));
    const JournalReading reading = readJournal(path);
    if (!reading.journal)
        return failedUndo(path, reading.error);

    const BatchPlan& plan = reading.journal->plan;
    UndoResult result;
    result.journal = path;
    QHash<qsizetype, QString> failures;
    QSet<qsizetype> movedBack;
    OpenFolders folders;
    for (qsizetype number = plan.steps.size() - 1; number >= 0; --number) {
        sink.progress({WorkStage::Undoing, plan.steps.size() - number, plan.steps.size(), {}});
        if (!isToTakeBack(folders, *reading.journal, number))
            continue;
        const BatchStep& step = plan.steps[number];
        const MoveResult back = move(folders.open(plan.rows[step.row].folder), plan.toName(step), plan.fromName(step));
        if (back.moved) {
            movedBack.insert(step.row);
            if (file.isOpen())
                file.record(StepRecord::TakenBack, number);
        } else if (!failures.contains(step.row)) {
            failures.insert(step.row, systemErrorText(back.error));
        }
    }
    for (qsizetype row = 0; row < plan.rows.size(); ++row) {
        const PlannedRow& planned = plan.rows[row];
        if (!holds(folders, planned, planned.original, planned.identity))
            result.problems.append(problemOf(folders, plan, row, failures.value(row)));
        else if (movedBack.contains(row))
            ++result.restored;
    }
    removeNewFolders(folders, *reading.journal, result);
    if (result.problems.isEmpty()) {
        moveWithoutReplacing(path, JournalStore::undonePath(path));
    } else {
        const QString partly = JournalStore::partlyUndonePath(path);
        if (partly == path || moveWithoutReplacing(path, partly).moved)
            result.keptAs = partly;
    }
    return result;
}

UndoResult undoLastBatch(const JournalStore& store, const MoveOperation& move, ProgressSink& sink)
{
    const QStringList journals = store.journals();
    if (journals.isEmpty())
        return failedUndo(QString(), QStringLiteral("There is no batch to undo in \"%1\".").arg(store.folder()));
    return undoBatch(journals.first(), move, sink);
}
