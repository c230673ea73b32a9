#include "app/WindowJobs.h"

#include "batch/BatchPlan.h"
#include "batch/BatchRow.h"
#include "batch/Journal.h"
#include "engine/NamingRun.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

// A row the batch leaves alone: unchanged when it takes part, unmarked when it is left out.
RowMark untouched(const ItemRecord& record)
{
    return {record.include ? RowMark::Unchanged : RowMark::None, {}};
}

RowMark planMark(const ItemRecord& record, const PlannedRow& planned)
{
    if (planned.status == RowStatus::Unchanged)
        return untouched(record);
    if (planned.status == RowStatus::Refused)
        return {RowMark::Refused, planned.reason};
    return {RowMark::Ready, {}};
}

RowMark outcomeMark(const ItemRecord& record, const RowOutcome& outcome)
{
    if (outcome.outcome == Outcome::Unchanged)
        return untouched(record);
    if (outcome.outcome == Outcome::Failed)
        return {RowMark::Failed, outcome.reason};
    return {RowMark::Renamed, {}};
}

QList<RowMark> planMarks(const ItemRecords& rows, const BatchPlan& plan,
                         const QMap<qsizetype, NamingFailure>& failures)
{
    QList<RowMark> marks;
    marks.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        marks.append(planMark(rows[i], plan.rows[i]));
    for (auto failure = failures.cbegin(); failure != failures.cend(); ++failure)
        if (failure.key() < marks.size())
            marks[failure.key()].reason =
                QCoreApplication::translate("WindowScriptLayer", "a script step failed (%1); its text was kept")
                    .arg(failure.value().message);
    return marks;
}

// The batch's moves, each reported to `sink` as a step of `stage`.
MoveOperation reportingMove(ProgressSink& sink, WorkStage stage, qsizetype total)
{
    return [&sink, stage, total, done = qsizetype(0)](const QString& from, const QString& to) mutable {
        const MoveResult moved = moveWithoutReplacing(from, to);
        sink.progress({stage, ++done, total, {}});
        return moved;
    };
}

} // namespace

NamedTable nameAndPlan(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                       std::optional<Date> givenDate, ProgressSink& sink)
{
    NamedTable table;
    if ((table.userCodeFailure = checkUserCode(engine, rules)))
        return table;
    NamedRows named = nameRows(engine, rules, std::move(rows), givenDate, sink);
    table.stopped = named.stopped;
    table.userCodeFailure = std::move(named.userCodeFailure);
    if (table.stopped || table.userCodeFailure)
        return table;
    const BatchPlan plan = planBatch(batchRowsOf(named.rows));
    table.marks = planMarks(named.rows, plan, named.failures);
    table.planned = plan.count(RowStatus::Planned);
    table.refused = plan.count(RowStatus::Refused);
    table.rows = std::move(named.rows);
    return table;
}

RenamedTable renameRows(ItemRecords rows, const JournalStore& journals, ProgressSink& sink)
{
    const BatchPlan plan = planBatch(batchRowsOf(rows));
    RenamedTable table;
    table.batch = applyBatch(plan, reportingMove(sink, WorkStage::Renaming, plan.steps.size()), journals);
    table.marks.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowOutcome outcome = table.batch.rows.value(i);
        table.marks.append(outcomeMark(rows[i], outcome));
        table.failed += outcome.outcome == Outcome::Failed;
        if (outcome.outcome == Outcome::Renamed) {
            // The item now has its new name: the row follows it.
            rows[i].original = rows[i].newName;
            ++table.renamed;
        }
    }
    table.rows = std::move(rows);
    return table;
}

RestoredTable undoRows(const QString& journal, ItemRecords rows, ProgressSink& sink)
{
    const JournalReading reading = readJournal(journal);
    RestoredTable table;
    const qsizetype steps = reading.journal ? reading.journal->plan.steps.size() : 0;
    table.undo = undoBatch(journal, reportingMove(sink, WorkStage::Undoing, steps));
    table.rows = std::move(rows);
    if (!table.undo.error.isEmpty() || !reading.journal)
        return table;
    QSet<QString> stillAway;
    for (const UndoProblem& problem : table.undo.problems)
        stillAway.insert(problem.original);
    QHash<QString, qsizetype> rowOfPath;
    for (qsizetype i = 0; i < table.rows.size(); ++i)
        rowOfPath.insert(table.rows[i].location + table.rows[i].original, i);
    table.marks.resize(table.rows.size());
    for (const PlannedRow& planned : reading.journal->plan.rows) {
        const auto found = rowOfPath.constFind(planned.newPath());
        if (found == rowOfPath.cend() || stillAway.contains(planned.originalPath()))
            continue;
        table.rows[*found].original = planned.original;
        table.rows[*found].newName = QString();
        table.marks[*found] = {RowMark::Restored, {}};
    }
    table.tableFollowed = true;
    return table;
}
