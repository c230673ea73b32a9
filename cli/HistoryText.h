// HistoryText: what nominex-cli prints of the batches applied and of an undo about to be made.
#pragma once

#include "batch/BatchHistory.h"
#include "batch/BatchUndo.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// The history as a table, a batch to a line, newest first: id, time (local), items, state, folder.
QString historyTable(const QList<BatchEntry>& history);

/// The history as a JSON list of objects with "id", "journal", "time" (ISO 8601, UTC), "folder",
/// "items", "state" and "problem" (null unless the journal cannot be read).
QByteArray historyJson(const QList<BatchEntry>& history);

/// What an undo is about to do: which items go back, and which stay and why.
QString undoPreviewText(const UndoPreview& preview);
