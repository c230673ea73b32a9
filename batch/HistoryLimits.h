// HistoryLimits: how long the journals of applied batches are kept, from the user's settings.
#pragma once

#include <QtGlobal>

/// How much history the journal store keeps: journals older than `days` days, and those past
/// the newest `batches`, are removed when a batch is applied (a batch not run to its end or
/// undone in part never is).
struct HistoryLimits {
    qint32 days = 90;
    qint32 batches = 100;
    friend bool operator==(const HistoryLimits&, const HistoryLimits&) = default;
};

/// The limits of the settings HistoryKeepDays and HistoryKeepBatches; a value missing or not
/// above 0 keeps its default.
HistoryLimits historyLimitsOfSettings();
