#include "cli/RenameJob.h"

#include "batch/BatchApply.h"
#include "batch/BatchReport.h"
#include "cli/OptionRules.h"
#include "cli/TerminalProgress.h"
#include "engine/VOKApplication.h"
#include "items/Listing.h"
#include "platform/CalendarFormat.h"
#include "platform/DirectoryListing.h"

#include <algorithm>
#include <functional>

namespace {

using RowLess = std::function<bool(const ItemRecord&, const ItemRecord&)>;

bool naturalRowLess(const ItemRecord& a, const ItemRecord& b)
{
    if (a.original != b.original)
        return naturalNameLess(a.original, b.original);
    return naturalNameLess(a.location, b.location);
}

// Rows without a value (folders have no size) come first; ties keep natural order.
template <typename T>
RowLess byOptional(std::optional<T> ItemRecord::*member)
{
    return [member](const ItemRecord& a, const ItemRecord& b) {
        if (a.*member != b.*member)
            return a.*member < b.*member;
        return naturalRowLess(a, b);
    };
}

RowLess rowOrder(SortKey key)
{
    switch (key) {
    case SortKey::Natural: break; // naturallySorted gives this order faster
    case SortKey::Name:
        return [](const ItemRecord& a, const ItemRecord& b) {
            return a.original != b.original ? a.original < b.original : a.location < b.location;
        };
    case SortKey::Created: return byOptional(&ItemRecord::creation);
    case SortKey::Modified: return byOptional(&ItemRecord::modification);
    case SortKey::Size: return byOptional(&ItemRecord::size);
    }
    return naturalRowLess;
}

ItemRecords permuted(ItemRecords rows, const QList<qsizetype>& order)
{
    ItemRecords result;
    result.reserve(rows.size());
    for (const qsizetype i : order)
        result.append(std::move(rows[i]));
    return result;
}

// Natural order of the names, rows of one name in natural order of their folders: two stable
// passes with keys made once per row, which a million rows need (a comparison reads digits).
ItemRecords naturallySorted(ItemRecords rows)
{
    const bool oneFolder = std::all_of(rows.cbegin(), rows.cend(),
                                       [&rows](const ItemRecord& row) { return row.location == rows.front().location; });
    if (!oneFolder)
        rows = permuted(std::move(rows), naturalOrder(rows.size(), [&rows](qsizetype i) { return rows[i].location; }));
    return permuted(std::move(rows), naturalOrder(rows.size(), [&rows](qsizetype i) { return rows[i].original; }));
}

// The report's rows: each named row beside what the batch says of it.
QList<RowReport> reportRows(ItemRecords named, const QList<RowVerdict>& verdicts)
{
    QList<RowReport> reports;
    reports.reserve(named.size());
    for (qsizetype i = 0; i < named.size(); ++i)
        reports.append({std::move(named[i]), verdicts.value(i)});
    return reports;
}

} // namespace

RenameJob::RenameJob(const VOKApplication& engine, TerminalProgress& progress, const CliOptions& options)
    : engine_(engine), progress_(progress), options_(options), rules_(renameRulesOf(options, engine))
{
}

ItemRecords RenameJob::listRows()
{
    // A terminal's sink never stops, so the listing always gives rows.
    ItemRecords rows = ::listRows(engine_, options_.paths, listingOptionsOf(options_), progress_).value_or(ItemRecords());
    progress_.finish();
    sortRows(rows);
    return rows;
}

void RenameJob::sortRows(ItemRecords& rows) const
{
    if (options_.sort == SortKey::Natural)
        rows = naturallySorted(std::move(rows));
    else if (options_.sort)
        std::stable_sort(rows.begin(), rows.end(), rowOrder(*options_.sort));
    if (options_.reverse)
        std::reverse(rows.begin(), rows.end());
}

NamedRows RenameJob::nameRows(ItemRecords rows) const
{
    NamedRows named = ::nameRows(engine_, rules_, std::move(rows), options_.date.value_or(dateNow()), progress_);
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
    return planBatch(named.size(),
                     [&named](qsizetype row) { return batchRowOf(named[row], ListedIdentities::Taken); });
}

QList<RowReport> RenameJob::preview(ItemRecords named) const
{
    // As in apply, the plan goes before the report comes.
    const QList<RowVerdict> verdicts = previewVerdicts(plan(named));
    return reportRows(std::move(named), verdicts);
}

QList<RowReport> RenameJob::apply(ItemRecords named, AppliedBatch* applied) const
{
    QList<RowVerdict> verdicts;
    {
        // The plan is let go before the report is made: a large batch needs room for one of them only.
        const BatchPlan planned = plan(named);
        const BatchResult result = applyBatch(planned, moveWithoutReplacing, JournalStore::standard(), progress_);
        verdicts = appliedVerdicts(planned, result);
        *applied = {result.journal, result.error, result.checkedMoves};
    }
    progress_.finish();
    return reportRows(std::move(named), verdicts);
}
