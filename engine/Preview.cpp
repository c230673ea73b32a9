// The live preview: one sample name, recomputed when a rule field's text changes.
#include "engine/VOKApplication.h"
#include "platform/CalendarFormat.h"
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace {

// The dates an empty table's sample row has for date choices 2 and 3; its item is a file.
ItemRecord emptyTableSample(const QString& name)
{
    ItemRecord sample;
    sample.original = name;
    sample.size = quint64(0);
    sample.creation = dateWithString(QStringLiteral("2000-01-01 12:00:00 +0500"));
    sample.modification = dateWithString(QStringLiteral("2002-12-31 12:00:00 +0500"));
    return sample;
}

} // namespace

void VOKApplication::textDidChange(const Notification& notification)
{
    if (!display_realtime_preview)
        return;
    // The step fields are not here: the preview shows the first name, which steps do not change.
    const Control* const refreshing[] = {prefix,    prefix_start_num, prefix_add_leading_zeros_min,
                                         search_1,  replace_1,        trim_start,
                                         trim_end,  suffix,           suffix_start_num,
                                         suffix_add_leading_zeros_min,  extension};
    if (!notification.object || std::find(std::begin(refreshing), std::end(refreshing), notification.object) ==
                                    std::end(refreshing))
        return;

    getConstantData();
    formatted_dates.clear(); // the time zone may have changed since the last preview
    fileTableDataSource = fileTable ? fileTable->dataSource() : nullptr;
    const qsizetype rows = fileTableDataSource ? fileTableDataSource->numberOfRows() : 0;
    _prefix_date_to_use = dateChoiceOf(prefix_date_to_use);
    _suffix_date_to_use = dateChoiceOf(suffix_date_to_use);

    const ItemRecord sample = rows > 0 ? fileTableDataSource->itemRecord(0) : emptyTableSample(sampleOriginalName_);
    const Date now = dateNow();
    sample_name = sample.original;
    sample_kind = kindOf(sample);
    const qint32 rowCount = rows > 0 ? qint32(std::min<qsizetype>(rows, std::numeric_limits<qint32>::max())) : 10;
    startUserCodeBatch();
    const RenameRules rules = renameRules();
    const QString name = generateNewName(NewNameArgs{sample_name, rowCount, false, QString(),
                                                     dateOf(rules.prefix.date, now, sample),
                                                     dateOf(rules.suffix.date, now, sample), sample_kind});
    if (preview_name)
        preview_name->setStringValue(user_code_failure ? *user_code_failure : name);
    if (rename)
        rename->setEnabled(false);
    if (update && source_folder && !source_folder->stringValue().isEmpty())
        update->setEnabled(true);
}
