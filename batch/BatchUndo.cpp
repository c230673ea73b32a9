#include "batch/BatchUndo.h"

#include "batch/Journal.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolders.h"

#include <QHash>
#include <QSet>

#include <cerrno>

namespace {

// Whether the item of the plan's `number`th row is at `name` in its folder.
bool holds(OpenFolders& folders, const BatchPlan& plan, qsizetype number, const QString& name)
{
    return fileIdentity(folders.open(plan.folder(number)), name) == plan.rows[number].identity;
}

// Where the item of the plan's `number`th row is, among the paths the batch gave it; "" when
// at none of them.
QString whereIs(OpenFolders& folders, const BatchPlan& plan, qsizetype number)
{
    if (holds(folders, plan, number, plan.rows[number].newName))
        return plan.newPath(number);
    const QString& temporary = plan.temporary(number);
    if (!temporary.isEmpty() && holds(folders, plan, number, temporary))
        return plan.temporaryPath(number);
    return QString();
}

// `failure` is the system's text when moving the item back failed, else "".
UndoProblem problemOf(OpenFolders& folders, const BatchPlan& plan, qsizetype number, const QString& failure)
{
    const QString current = whereIs(folders, plan, number);
    if (!failure.isEmpty())
        return {plan.originalPath(number), current, ReasonId::IoError, reasonText(ReasonId::IoError, failure)};
    const ReasonId id = current.isEmpty() ? ReasonId::NotAtBatchNames : ReasonId::MoveNotRecorded;
    return {plan.originalPath(number), current, id, reasonText(id)};
}

// Whether undo takes step `number` back: the journal records it as begun and not as failed or
// taken back, and its item, known by its identity, is at the step's target and no longer at
// its source (a move that failed where the target was a hard link of the item leaves it at both).
bool isToTakeBack(OpenFolders& folders, const Journal& journal, qsizetype number)
{
    const BatchPlan& plan = journal.plan;
    const BatchStep& step = plan.steps[number];
    return journal.records[number] == StepRecord::Begun && holds(folders, plan, step.row, plan.toName(step))
        && !holds(folders, plan, step.row, plan.fromName(step));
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
        const MoveResult back = move(folders.open(plan.folder(step.row)), plan.toName(step), plan.fromName(step));
        if (back.moved) {
            movedBack.insert(step.row);
            if (file.isOpen())
                file.record(StepRecord::TakenBack, number);
        } else if (!failures.contains(step.row)) {
            failures.insert(step.row, systemErrorText(back.error));
        }
    }
    for (qsizetype row = 0; row < plan.rows.size(); ++row) {
        if (!holds(folders, plan, row, plan.rows[row].original))
            result.problems.append(problemOf(folders, plan, row, failures.value(row)));
        else if (movedBack.contains(row))
            ++result.restored;
    }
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
