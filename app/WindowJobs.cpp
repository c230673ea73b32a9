/*
 * Runs the window's long jobs as functions of values: naming and planning the table, naming only
 * the rows on screen, renaming, and undoing a batch. Each naming job checks the user code and
 * metadata tags before it names anything, and a failed check or a stop returns a result with no
 * rows. The plan is made afresh from the disk on every call, and its verdicts become the table's
 * marks, one for each row. After a rename, each renamed row takes its new name and follows its
 * item into a subfolder; after an undo, rows found at a batch's new paths go back to the journal's
 * old folder and name.
 */
#include "app/WindowJobs.h"

#include "batch/BatchPlan.h"
#include "batch/BatchReport.h"
#include "batch/BatchRow.h"
#include "batch/Journal.h"
#include "batch/TakenNames.h"
#include "engine/MetadataPlaceholders.h"
#include "engine/NamingRun.h"
#include "engine/PatternSearch.h"
#include "engine/VOKApplication.h"
#include "engine/StepChain.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Maps each row state onto the table mark of the same name; a value outside the enum falls through
// to None.
RowMark::Kind markKind(RowState state)
{
    switch (state) {
    case RowState::Unchanged: return RowMark::Unchanged;
    case RowState::Ready: return RowMark::Ready;
    case RowState::Refused: return RowMark::Refused;
    case RowState::Renamed: return RowMark::Renamed;
    case RowState::Failed: return RowMark::Failed;
    }
    return RowMark::None;
}

// The batch's report of a row as the table marks it; a row left out is not marked at all.
RowMark markOf(const ItemRecord& record, const RowVerdicts& verdicts, qsizetype row)
{
    // `verdicts.rows` must cover every index passed here, since it is indexed without a check.
    const RowVerdict& verdict = verdicts.rows[row];
    // A row the user left out and the plan did not change gets no mark at all, rather than showing
    // "Unchanged".
    if (verdict.state == RowState::Unchanged && !record.include)
        return {RowMark::None, {}};
    return {markKind(verdict.state), verdicts.reason(row), verdict.reasonId};
}

// Builds one mark for each row, in row order. The row's script failure then replaces the mark's
// reason text but keeps its kind, and a failure keyed past the last row is dropped.
QList<RowMark> planMarks(const ItemRecords& rows, const BatchPlan& plan,
                         const QMap<qsizetype, NamingFailure>& failures)
{
    const RowVerdicts verdicts = previewVerdicts(plan);
    QList<RowMark> marks;
    marks.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        marks.append(markOf(rows[i], verdicts, i));
    for (auto failure = failures.cbegin(); failure != failures.cend(); ++failure)
        if (failure.key() < marks.size())
            marks[failure.key()].reason =
                QCoreApplication::translate("WindowScriptLayer", "a script step failed (%1); its text was kept")
                    .arg(failure.value().message);
    return marks;
}

// The plan of the table's rows, read where they are: a window's rows may have waited, so each
// item is looked up again.
BatchPlan planOf(const ItemRecords& rows, NewFolders newFolders)
{
    // Each row's item is read again from the disk, so the plan sees the items as they are now and
    // not as the rows were listed.
    return planBatch(
        rows.size(), [&rows](qsizetype row) { return batchRowOf(rows[row], ListedIdentities::Reread); }, nullptr,
        newFolders);
}

// A row renamed into a subfolder ("sub/x.txt") follows its item there: its folder takes the
// subfolder, its name the last part.
void followIntoSubfolder(ItemRecord& row)
{
    // For example, location "/docs/" with original "sub/x.txt" becomes location "/docs/sub/" with
    // original "x.txt". Every part before the last "/" moves into the location, and a name without
    // a "/" is left as it is.
    const qsizetype lastSlash = row.original.lastIndexOf(u'/');
    if (lastSlash < 0)
        return;
    row.location += row.original.first(lastSlash + 1);
    row.original = row.original.sliced(lastSlash + 1);
}

} // namespace

NamedTable nameAndPlan(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                       std::optional<Date> givenDate, ProgressSink& sink)
{
    NamedTable table;
    // The two checks run in order and the first failure wins; the metadata tags are checked only
    // when the user code passes. A failure returns before any row is named.
    if ((table.userCodeFailure = checkUserCode(engine, rules)) || (table.userCodeFailure = checkMetadataTags(engine, rules)))
        return table;
    // An empty check is used when skipTaken is off.
    const TakenNameCheck taken = rules.skipTaken ? takenNameCheck(rows) : TakenNameCheck();
    NamedRows named = nameRows(engine, rules, std::move(rows), givenDate, sink, taken);
    table.stopped = named.stopped;
    table.userCodeFailure = std::move(named.userCodeFailure);
    // A step error replaces any user-code failure text with the step's own message.
    if (named.stepError)
        table.userCodeFailure = stepErrorText(*named.stepError, rules.oldName.steps);
    // The plan asks the disk about every row: a stop asked for while naming ends it first.
    table.stopped = table.stopped || sink.shouldStop();
    // No plan is made in these cases, so the returned table has no rows, marks or counts.
    if (table.stopped || table.userCodeFailure)
        return table;
    const BatchPlan plan = planOf(named.rows, rules.makeFolders ? NewFolders::Made : NewFolders::Refused);
    table.marks = planMarks(named.rows, plan, named.failures);
    // The count of refused rows is kept apart from the planned ones, for the status line.
    table.planned = plan.count(RowStatus::Planned);
    table.refused = plan.count(RowStatus::Refused);
    table.rows = std::move(named.rows);
    return table;
}

// Returns at the first path that fails and ignores the rest; an empty list returns nothing.
std::optional<QString> unlistablePath(const QStringList& paths)
{
    for (const QString& path : paths) {
        // By the name's own bytes, which may not be UTF-8. A link that leads nowhere is an item
        // of its own: renaming it renames the link.
        const QByteArray bytes = textToFileName(path);
        struct stat item {};
        // `lstat` does not follow a link, so a link counts as existing even when its target is
        // gone.
        if (::lstat(bytes.constData(), &item) != 0)
            return QCoreApplication::translate("WindowScriptLayer", "“%1” does not exist").arg(path);
        struct stat target {};
        // `stat` follows the link. A dangling link fails here, so it is not taken for a folder and
        // passes the next check.
        const bool folder = ::stat(bytes.constData(), &target) == 0 && S_ISDIR(target.st_mode);
        // A folder needs read permission to be listed and execute permission to be entered.
        if (folder && ::access(bytes.constData(), R_OK | X_OK) != 0)
            return QCoreApplication::translate("WindowScriptLayer", "the folder “%1” cannot be read").arg(path);
    }
    return std::nullopt;
}

ShownNames nameShownRows(const VOKApplication& engine, const RenameRules& rules, const ItemRecords& rows,
                         qsizetype first, qsizetype count, std::optional<Date> givenDate, ProgressSink& sink)
{
    ShownNames shown;
    shown.first = first;
    const OldNameRule& old = rules.oldName;
    // The pattern is checked only when the old-name rule is on, searches by pattern, and has a
    // search text.
    const bool searchesByPattern = old.include && old.searchKind == SearchKind::Pattern && !old.search.isEmpty();
    if (searchesByPattern)
        if ((shown.searchProblem = checkPatternRule(*engine.user_code, {old.search, old.replace, old.considerCase})))
            return shown;
    if ((shown.otherProblem = checkUserCode(engine, rules)) || (shown.otherProblem = checkMetadataTags(engine, rules)))
        return shown;
    // Only the `count` rows starting at `first` are named; `shown.rows` holds just those.
    NamedRows named = nameRowRange(engine, rules, rows, first, count, givenDate, sink);
    shown.stopped = named.stopped;
    // Past its budget a search is as wrong as one that does not compile.
    (searchesByPattern ? shown.searchProblem : shown.otherProblem) = std::move(named.userCodeFailure);
    // A step error replaces any `otherProblem` that the line above set.
    if (named.stepError)
        shown.otherProblem = stepErrorText(*named.stepError, old.steps);
    shown.rows = std::move(named.rows);
    return shown;
}

RenamedTable renameRows(ItemRecords rows, const JournalStore& journals, ProgressSink& sink, NewFolders newFolders)
{
    const BatchPlan plan = planOf(rows, newFolders);
    RenamedTable table;
    // `applyBatch` moves the items and journals the batch in `journals`; the verdicts that follow
    // come from the plan and this result together.
    table.batch = applyBatch(plan, moveWithinFolder, journals, sink);
    const RowVerdicts verdicts = appliedVerdicts(plan, table.batch);
    table.marks.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowState state = verdicts.rows[i].state;
        table.marks.append(markOf(rows[i], verdicts, i));
        // Unchanged rows count as neither renamed nor failed.
        table.failed += state == RowState::Refused || state == RowState::Failed;
        if (state == RowState::Renamed) {
            // The item now has its new name: the row follows it.
            rows[i].original = rows[i].newName;
            followIntoSubfolder(rows[i]);
            ++table.renamed;
        }
    }
    table.rows = std::move(rows);
    return table;
}

RestoredTable undoRows(const QString& journal, ItemRecords rows, ProgressSink& sink)
{
    // The journal is read before the undo, and its plan is what the rows are matched against
    // afterwards.
    const JournalReading reading = readJournal(journal);
    RestoredTable table;
    table.undo = undoBatch(journal, moveWithinFolder, sink);
    table.rows = std::move(rows);
    // When the undo fails or the journal cannot be read, the rows come back as they were, with no
    // marks and `tableFollowed` false.
    if (!table.undo.error.isEmpty() || !reading.journal)
        return table;
    // These are the items that stayed at their new names, so their rows must not be moved back.
    QSet<QString> stillAway;
    for (const UndoProblem& problem : table.undo.problems)
        stillAway.insert(problem.original);
    QHash<QString, qsizetype> rowOfPath;
    for (qsizetype i = 0; i < table.rows.size(); ++i)
        rowOfPath.insert(table.rows[i].location + table.rows[i].original, i);
    // Rows the journal does not touch keep a default mark.
    table.marks.resize(table.rows.size());
    const BatchPlan& plan = reading.journal->plan;
    for (qsizetype row = 0; row < plan.rows.size(); ++row) {
        // The row is found where the batch put its item, at its new path; a batch row that has no
        // table row is skipped.
        const auto found = rowOfPath.constFind(plan.newPath(row));
        if (found == rowOfPath.cend() || stillAway.contains(plan.originalPath(row)))
            continue;
        table.rows[*found].location = plan.folder(row);
        table.rows[*found].original = plan.rows[row].original;
        table.rows[*found].newName = QString();
        // The row takes its old folder and name back, its new name is cleared, and it is marked
        // Restored.
        table.marks[*found] = {RowMark::Restored, {}};
    }
    table.tableFollowed = true;
    return table;
}
