/*
 * Fills HistoryLimits from two user settings, replacing each default only with a positive number.
 */
#include "batch/HistoryLimits.h"

#include "support/VOK_UserDefaults.h"

namespace {

const QString keepDaysKey = QStringLiteral("HistoryKeepDays");
const QString keepBatchesKey = QStringLiteral("HistoryKeepBatches");

void readPositive(const QString& key, qint32& target)
{
    const Value value = VOK_UserDefaults::readDefault(key);
    // For example, a HistoryKeepDays of 30 sets days to 30, while 0 or a non-number leaves it at
    // 90.
    if (value.isNumber() && value.intValue() > 0)
        target = value.intValue();
}

} // namespace

HistoryLimits historyLimitsOfSettings()
{
    HistoryLimits limits;
    readPositive(keepDaysKey, limits.days);
    readPositive(keepBatchesKey, limits.batches);
    return limits;
}
