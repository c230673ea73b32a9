// Report: what nominex-cli prints about a batch, as a readable table or as JSON.
#pragma once

#include "batch/BatchReport.h"
#include "platform/ItemRecord.h"

#include <QList>
#include <QString>

#include <functional>

/// The named rows of a batch beside what the batch says of each: verdicts.rows[i] is of
/// records[i], one for every row.
struct ReportRows {
    ItemRecords records;
    RowVerdicts verdicts;
};

/// The counts of the summary line.
struct ReportSummary {
    qsizetype rows = 0;
    qsizetype changes = 0;
    qsizetype refused = 0;
    qsizetype failed = 0;
    qsizetype renamed = 0;
};

ReportSummary summarize(const ReportRows& report);

/// Hands on one line of a report, its line break included.
using LineWriter = std::function<void(const QString& line)>;
/// Hands on the next piece of a report's bytes.
using ByteWriter = std::function<void(const QByteArray& bytes)>;

/// The rows as a table of old and new names (only the changing and refused rows unless `all`),
/// then the summary line, handed to `writeLine` a line at a time, so that the report of a large
/// batch is never held whole. Control characters and bytes that are not UTF-8 are shown
/// escaped, so that every row stays on one line. `colour` adds terminal colours; `applied`
/// words the summary for a batch that was carried out.
void writeTable(const ReportRows& report, bool all, bool colour, bool applied, const LineWriter& writeLine);

/// The rows as a JSON array of objects with the keys "include", "original", "new", "location",
/// "creation", "modification", "size" (dates as "YYYY-MM-DD HH:MM:SS +HHMM" in local time,
/// "size" a number or "-"), "status" (rowStateKey), "reason_id" (reasonKey) and "reason" (its
/// sentence); "reason_id" and "reason" are null for a row without a reason. Names that are not
/// UTF-8 keep their bytes as \udcXX escapes, so nothing is lost. Handed to `write` in pieces of
/// whole rows, so that the text of a large batch is never held whole either.
void writeJson(const ReportRows& report, const ByteWriter& write);
