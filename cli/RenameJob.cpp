#include "cli/RenameJob.h"

#include "batch/BatchApply.h"
#include "cli/RuleControls.h"
#include "cli/TerminalProgress.h"
#include "engine/VOKApplication.h"
#include "items/ItemList.h"
#include "items/RowOrder.h"
#include "platform/CalendarFormat.h"

#include <algorithm>

namespace {

// What the report says of each row of a batch that was carried out.
QStringList appliedStatuses(const BatchPlan& planned, const BatchResult& result)
{
    QStringList statuses;
    statuses.reserve(planned.rows.size());
    for (qsizetype i = 0; i < planned.rows.size(); ++i) {
        const Outcome outcome = result.rows.value(i).outcome;
        if (planned.rows[i].status == RowStatus::Refused)
            statuses.append(QStringLiteral("refused"));
        else if (outcome == Outcome::Renamed)
            statuses.append(QStringLiteral("renamed"));
        else if (outcome == Outcome::Failed)
            statuses.append(QStringLiteral("failed"));
        else
            statuses.append(QStringLiteral("unchanged"));
    }
    return statuses;
}

} // namespace

RenameJob::RenameJob(VOKApplication& engine, RuleControls& controls, TerminalProgress& progress,
                     const CliOptions& options)
    : engine_(engine), controls_(controls), progress_(progress), options_(options)
{
}

ItemRecords RenameJob::listRows()
{
    ItemList list;
    // One entry holding "" means "no filter" to the listing; filters given replace it.
    list.typeCodes = options_.types.isEmpty() ? QStringList{QString()} : options_.types;
    list.extensions = options_.onlyExtensions.isEmpty() ? QStringList{QString()} : options_.onlyExtensions;
    list.long_names_only = options_.longNames;
    list.descend_all = options_.recursive;
    list.folder_rows = options_.folders;
    list.show_unmatched = options_.showUnmatched;
    list.honour_stop = false;

    ItemRecords rows;
    for (const QString& path : options_.paths) {
        progress_.showStatus(QStringLiteral("Listing %1").arg(path));
        list.items = {path};
        // A folder given by the user is entered but is no row of its own; a file is one row.
        list.chosen_folder = engine_.isFolder(path) ? path : QString();
        ItemRecords listed = engine_.parseItems(list).value_or(ItemRecords());
        if (rows.isEmpty())
            rows = std::move(listed);
        else
            rows += listed;
    }
    rows.squeeze();
    if (options_.sort)
        return sortedRows(std::move(rows), *options_.sort,
                          options_.reverse ? SortDirection::Descending : SortDirection::Ascending);
    if (options_.reverse)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

ItemRecords RenameJob::nameRows(ItemRecords rows)
{
    const auto rowCount = qint32(rows.size());
    controls_.table.rows = std::move(rows);
    engine_.theIndicator = &progress_;
    engine_.getConstantData();
    ReplacementNamesArgs args;
    args.givenDate = options_.date.value_or(dateNow());
    args.superMessage = QStringLiteral("Naming");
    args.progressTextBefore = QStringLiteral("row ");
    args.progressTextBetween = QStringLiteral(" of ");
    args.prefixDateChoice = int(options_.prefix.date);
    args.suffixDateChoice = int(options_.suffix.date);
    args.rowCount = rowCount;
    args.skippedRowsAdvanceCounters = options_.countSkipped;
    ItemRecords named = engine_.makeReplacementNames(args);
    // The named rows hold everything from here on; the listed rows and the paths handed out
    // while naming would only take up room.
    controls_.table.rows = ItemRecords();
    engine_.duplicate_check_list.clear();
    engine_.theIndicator = nullptr;
    progress_.finish();
    return named;
}

QStringList RenameJob::namingWarnings(const ItemRecords& named) const
{
    QStringList warnings;
    const auto& failures = engine_.namingFailures();
    for (auto it = failures.cbegin(); it != failures.cend(); ++it)
        warnings.append(QStringLiteral("%1: a script step failed (%2), its text was kept")
                            .arg(named.value(it.key()).original, it.value().message));
    return warnings;
}

BatchPlan RenameJob::plan(const ItemRecords& named) const
{
    return planBatch(named.size(),
                     [&named](qsizetype row) { return batchRowOf(named[row], ListedIdentities::Taken); });
}

QList<RowReport> RenameJob::preview(ItemRecords named) const
{
    QMap<qsizetype, QString> refusals;
    {
        // As in apply, the plan goes before the report comes.
        const BatchPlan planned = plan(named);
        for (qsizetype i = 0; i < planned.rows.size(); ++i) {
            if (planned.rows[i].status == RowStatus::Refused)
                refusals.insert(i, planned.rows[i].reason);
        }
    }
    QList<RowReport> reports;
    reports.reserve(named.size());
    for (qsizetype i = 0; i < named.size(); ++i) {
        const auto refusal = refusals.constFind(i);
        reports.append(refusal == refusals.cend() ? RowReport{std::move(named[i])}
                                                  : RowReport{std::move(named[i]), QStringLiteral("refused"), *refusal});
    }
    return reports;
}

QList<RowReport> RenameJob::apply(ItemRecords named, AppliedBatch* applied) const
{
    BatchResult result;
    QStringList statuses;
    {
        // The plan is let go before the report is made: a large batch needs room for one of them only.
        const BatchPlan planned = plan(named);
        progress_.showStatus(QStringLiteral("Renaming %1 items").arg(planned.count(RowStatus::Planned)));
        result = applyBatch(planned, moveWithoutReplacing, JournalStore::standard());
        statuses = appliedStatuses(planned, result);
    }
    progress_.finish();
    *applied = {result.journal, result.error, result.checkedMoves};

    QList<RowReport> reports;
    reports.reserve(named.size());
    for (qsizetype i = 0; i < named.size(); ++i)
        reports.append({std::move(named[i]), statuses[i], result.rows.value(i).reason});
    return reports;
}
