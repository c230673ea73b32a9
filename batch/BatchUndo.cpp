#include "batch/BatchUndo.h"

#include "batch/Journal.h"
#include "platform/FileSystem.h"

#include <QHash>
#include <QSet>

#include <cerrno>

namespace {

bool holds(const QString& path, const FileIdentity& identity)
{
    return fileIdentity(path) == identity;
}

// Where a row's item is, among the paths the batch gave it; "" when at none of them.
QString whereIs(const PlannedRow& row)
{
    if (holds(row.newPath(), row.identity))
        return row.newPath();
    if (!row.temporary.isEmpty() && holds(row.temporaryPath(), row.identity))
        return row.temporaryPath();
    return QString();
}

UndoProblem problemOf(const PlannedRow& row, const QString& failure)
{
    const QString current = whereIs(row);
    const QString reason = !failure.isEmpty() ? failure
        : current.isEmpty() ? QStringLiteral("The item is at none of the names the batch gave it.")
                            : QStringLiteral("The item could not be moved back.");
    return {row.originalPath(), current, reason};
}

} // namespace

UndoResult undoBatch(const QString& path, const MoveOperation& move)
{
    UndoResult result;
    result.journal = path;
    if (path.endsWith(QStringLiteral(".undone"))) {
        result.error = QStringLiteral("The batch of \"%1\" was undone already.").arg(path);
        return result;
    }
    const JournalReading reading = readJournal(path);
    if (!reading.journal) {
        result.error = reading.error;
        return result;
    }
    const BatchPlan& plan = reading.journal->plan;
    QHash<qsizetype, QString> failures;
    QSet<qsizetype> movedBack;
    for (qsizetype number = plan.steps.size() - 1; number >= 0; --number) {
        const BatchStep& step = plan.steps[number];
        if (!holds(plan.to(step), plan.rows[step.row].identity))
            continue;
        if (move(plan.to(step), plan.from(step)))
            movedBack.insert(step.row);
        else if (!failures.contains(step.row))
            failures.insert(step.row, systemErrorText(errno));
    }
    for (qsizetype row = 0; row < plan.rows.size(); ++row) {
        if (!holds(plan.rows[row].originalPath(), plan.rows[row].identity))
            result.problems.append(problemOf(plan.rows[row], failures.value(row)));
        else if (movedBack.contains(row))
            ++result.restored;
    }
    if (result.problems.isEmpty())
        moveWithoutReplacing(path, JournalStore::undonePath(path));
    return result;
}

UndoResult undoLastBatch(const JournalStore& store, const MoveOperation& move)
{
    const QStringList journals = store.journals();
    if (journals.isEmpty()) {
        UndoResult result;
        result.error = QStringLiteral("There is no batch to undo in \"%1\".").arg(store.folder());
        return result;
    }
    return undoBatch(journals.first(), move);
}
