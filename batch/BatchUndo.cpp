#include "batch/BatchUndo.h"

#include "batch/Journal.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolders.h"
#include "platform/Subfolders.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <utility>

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

// Whether another item than the row's own holds the row's old name.
bool isInTheWay(OpenFolders& folders, const BatchPlan& plan, qsizetype number)
{
    const PlannedRow& row = plan.rows[number];
    const auto occupant = fileIdentity(folders.open(plan.folder(number)), row.original);
    return occupant && *occupant != row.identity;
}

// `failure` is the system's text when moving the item back failed, else "".
UndoProblem problemOf(OpenFolders& folders, const BatchPlan& plan, qsizetype number, const QString& failure)
{
    const QString current = whereIs(folders, plan, number);
    if (!failure.isEmpty() && isInTheWay(folders, plan, number))
        return {plan.originalPath(number), current, ReasonId::NameTaken,
                reasonText(ReasonId::NameTaken, plan.rows[number].original)};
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

// An item's identity as a key of a map.
using IdentityKey = std::pair<quint64, quint64>;

IdentityKey keyOf(const FileIdentity& identity)
{
    return {quint64(identity.device), quint64(identity.inode)};
}

// The rows whose moves the journal records as begun and not as failed or taken back.
QSet<qsizetype> recordedRows(const Journal& journal)
{
    QSet<qsizetype> rows;
    for (qsizetype number = 0; number < journal.plan.steps.size(); ++number)
        if (journal.records[number] == StepRecord::Begun)
            rows.insert(journal.plan.steps[number].row);
    return rows;
}

// The items of `journal` away from their old names, each with why undo leaves it there, or
// ReasonId::None when it moves it back. An old name held by another item is in the way, unless
// that item is one of the batch's own that moves back first.
QList<UndoItem> itemsAway(OpenFolders& folders, const Journal& journal)
{
    const BatchPlan& plan = journal.plan;
    const QSet<qsizetype> recorded = recordedRows(journal);
    QList<UndoItem> items;
    QHash<qsizetype, qsizetype> itemOfRow;
    QMap<IdentityKey, qsizetype> movingRowOf;
    for (qsizetype number = 0; number < plan.rows.size(); ++number) {
        const PlannedRow& row = plan.rows[number];
        const QString current = whereIs(folders, plan, number);
        if (current.isEmpty() && holds(folders, plan, number, row.original))
            continue;
        UndoItem item{plan.originalPath(number), current, ReasonId::None, QString()};
        if (current.isEmpty())
            item.reasonId = ReasonId::NotAtBatchNames;
        else if (!recorded.contains(number))
            item.reasonId = ReasonId::MoveNotRecorded;
        else
            movingRowOf.insert(keyOf(row.identity), number);
        itemOfRow.insert(number, items.size());
        items.append(item);
    }
    // An item that stays keeps its place taken: the item whose old name it holds stays too.
    for (bool settled = false; !settled;) {
        settled = true;
        for (auto moving = movingRowOf.begin(); moving != movingRowOf.end();) {
            const PlannedRow& row = plan.rows[moving.value()];
            const auto occupant = fileIdentity(folders.open(plan.folder(moving.value())), row.original);
            if (!occupant || *occupant == row.identity || movingRowOf.contains(keyOf(*occupant))) {
                ++moving;
                continue;
            }
            items[itemOfRow.value(moving.value())].reasonId = ReasonId::NameTaken;
            moving = movingRowOf.erase(moving);
            settled = false;
        }
    }
    for (qsizetype number = 0; number < plan.rows.size(); ++number) {
        if (!itemOfRow.contains(number))
            continue;
        UndoItem& item = items[itemOfRow.value(number)];
        if (item.reasonId == ReasonId::NameTaken)
            item.reason = reasonText(item.reasonId, plan.rows[number].original);
        else if (item.reasonId != ReasonId::None)
            item.reason = reasonText(item.reasonId);
    }
    return items;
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
        const int error = removeEmptyFolderWithin(folders.open(plan.folder(folder.row)), folder.path);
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
    if (JournalStore::isUndone(path))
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

UndoPreview previewUndo(const QString& path)
{
    UndoPreview preview;
    preview.journal = path;
    if (JournalStore::isUndone(path)) {
        preview.error = QStringLiteral("The batch of \"%1\" was undone already.").arg(path);
        return preview;
    }
    const JournalReading reading = readJournal(path);
    if (!reading.journal) {
        preview.error = reading.error;
        return preview;
    }
    OpenFolders folders;
    preview.items = itemsAway(folders, *reading.journal);
    return preview;
}

qsizetype UndoPreview::toRestore() const
{
    return std::count_if(items.cbegin(), items.cend(), [](const UndoItem& item) { return item.reasonId == ReasonId::None; });
}
