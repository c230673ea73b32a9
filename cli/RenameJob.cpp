#include "cli/RenameJob.h"

#include "batch/BatchApply.h"
#include "batch/BatchReport.h"
#include "batch/TakenNames.h"
#include "cli/OptionRules.h"
#include "cli/TerminalProgress.h"
#include "engine/VOKApplication.h"
#include "items/Listing.h"
#include "items/RowSorting.h"
#include "platform/CalendarFormat.h"

#include <algorithm>

RenameJob::RenameJob(const VOKApplication& engine, TerminalProgress& progress, const CliOptions& options)
    : engine_(engine), progress_(progress), options_(options), rules_(renameRulesOf(options, engine))
{
}

ListedRows RenameJob::listRows()
{
    // The extension filter splits names as the rules do, a preset's rules included.
    ListingOptions listing = listingOptionsOf(options_);
    listing.doubleExtensions = rules_.extension.doubleExtensions;
    // A terminal's sink never stops, so the listing gives rows unless it failed.
    ListedRows listed = ::listRows(engine_, options_.paths, listing, progress_, &listedNames_);
    progress_.finish();
    if (!listed.rows)
        return listed;
    ItemRecords& rows = *listed.rows;
    // A terminal's sink never stops, so the sort gives rows.
    if (const auto sort = rowSortOf(options_)) {
        rows = sortRows(engine_, std::move(rows), *sort, progress_).value_or(ItemRecords());
        progress_.finish();
    } else if (options_.reverse)
        std::reverse(rows.begin(), rows.end());
    return listed;
}

NamedRows RenameJob::nameRows(ItemRecords rows) const
{
    const TakenNameCheck taken = rules_.skipTaken ? takenNameCheck(rows) : TakenNameCheck();
    NamedRows named =
        ::nameRows(engine_, rules_, std::move(rows), options_.date.value_or(dateNow()), progress_, taken);
    progress_.finish();
    return named;
}

QStringList RenameJob::namingWarnings(const NamedRows& named)
{
    QStringList warnings;
    for (auto it = named.failures.cbegin(); it != named.failures.cend(); ++it)
        warnings.append(QStringLiteral("%1: a script step failed (%2), its text was kept")
                            .arg(named.rows.value(it.key()).original, it.value().message));
    return warnings;
}

BatchPlan RenameJob::plan(const ItemRecords& named) const
{
    return planBatch(
        named.size(), [&named](qsizetype row) { return batchRowOf(named[row], ListedIdentities::Taken); }, &listedNames_,
        rules_.makeFolders ? NewFolders::Made : NewFolders::Refused);
}

ReportRows RenameJob::preview(ItemRecords named) const
{
    // As in apply, the plan goes before the report comes.
    RowVerdicts verdicts = previewVerdicts(plan(named));
    return {std::move(named), std::move(verdicts)};
}

ReportRows RenameJob::apply(ItemRecords named, AppliedBatch* applied) const
{
    RowVerdicts verdicts;
    {
        // The plan is let go before the report is made: a large batch needs room for one of them only.
        const BatchPlan planned = plan(named);
        const BatchResult result = applyBatch(planned, moveWithinFolder, JournalStore::standard(), progress_);
        verdicts = appliedVerdicts(planned, result);
        *applied = {result.journal, result.error, result.checkedMoves};
    }
    progress_.finish();
    return {std::move(named), std::move(verdicts)};
}
