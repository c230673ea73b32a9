// Batch naming: the new name of every row of the table, with a progress display.
#include "engine/VOKApplication.h"

#include <algorithm>
#include <functional>

namespace {

// Progress handed to a function; such a sink never asks to stop.
class ProgressFunction : public ProgressSink {
public:
    explicit ProgressFunction(std::function<void(const WorkProgress&)> show) : show_(std::move(show)) {}
    void progress(const WorkProgress& report) override { show_(report); }

private:
    std::function<void(const WorkProgress&)> show_;
};

} // namespace

void VOKApplication::showNamingProgress(const WorkProgress& report, const ReplacementNamesArgs& args)
{
    // The lower line is only built for the rows whose progress is shown.
    const double number = double(report.done);
    if (!progressDisplayed(number, args.rowCount))
        return;
    update_progress(number, args.rowCount, args.superMessage,
                    args.progressTextBefore + QString::number(report.done) + args.progressTextBetween +
                        QString::number(args.rowCount) + args.progressTextAfterCount + args.progressTextAfter +
                        args.progressTextEnd);
}

ItemRecords VOKApplication::makeReplacementNames(const ReplacementNamesArgs& args)
{
    formatted_dates.clear(); // the time zone may have changed since the last batch
    _prefix_date_to_use = args.prefixDateChoice;
    _suffix_date_to_use = args.suffixDateChoice;
    fileTableDataSource = fileTable ? fileTable->dataSource() : nullptr;
    stop_indeterminate_progress(args.rowCount);

    ItemRecords rows;
    rows.reserve(std::max(args.rowCount, 0));
    for (qint32 index = 0; index < args.rowCount; ++index)
        rows.append(fileTableDataSource ? fileTableDataSource->itemRecord(index) : ItemRecord());
    RenameRules rules = renameRules();
    rules.skippedRowsAdvanceCounters = args.skippedRowsAdvanceCounters;
    ProgressFunction progress([&](const WorkProgress& report) { showNamingProgress(report, args); });
    NamedRows named = nameRows(*this, rules, std::move(rows), args.givenDate, progress,
                               {_prefix_start_num, _suffix_start_num}, duplicate_check_list);
    _prefix_start_num = named.nextCounters.prefix;
    _suffix_start_num = named.nextCounters.suffix;
    naming_failures = std::move(named.failures);
    user_code_failure = std::move(named.userCodeFailure);
    // A step of the chain that cannot apply stops the batch as failed user code does.
    if (named.stepError)
        user_code_failure = stepErrorText(*named.stepError, rules.oldName.steps);
    return std::move(named.rows);
}
