// CrashBatch: the large batch that the crash test interrupts, known to the test and its child.
#pragma once

#include "batch/BatchRow.h"

#include <QList>
#include <QStringList>

/// The names of the files the batch renames, `groups` of each kind.
QStringList crashBatchFiles(int groups);

/// The rows of the batch over those files in `location`: a long renumbering chain, swaps,
/// three-cycles and changes of case, in a table order that is none of their move orders.
QList<BatchRow> crashBatchRows(const QString& location, int groups);
