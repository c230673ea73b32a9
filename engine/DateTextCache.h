// DateTextCache: dates formatted for the placeholders, remembered for the dates last used.
#pragma once

#include "platform/Date.h"

#include <QHash>
#include <QString>

#include <utility>

/// Each formatting converts to local time, which asks the system for its time zone; a batch
/// mostly formats one date, or the same few, many times over. One cache per run or thread.
class DateTextCache {
public:
    /// `date` formatted with the calendar format `format`, in local time.
    QString formatted(Date date, const QString& format);
    /// Forgets every text: the time zone may have changed.
    void clear() { texts_.clear(); }

private:
    QHash<std::pair<double, QString>, QString> texts_;
};
