// HistoryDialog: the batches applied, newest first, and what undoing the chosen one would do.
#pragma once

#include "batch/BatchHistory.h"
#include "batch/BatchUndo.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

/// Lists every batch of a journal store with its id, time, items, state and folder. Choosing
/// one shows, before anything moves, which of its items undo would move back and which stay
/// and why; Undo Batch asks for it (undoRequested) and closes the dialog.
class HistoryDialog final : public QDialog {
    Q_OBJECT
public:
    HistoryDialog(const JournalStore& journals, QWidget* parent);

    /// The batches listed, in the table's order.
    const QList<BatchEntry>& batches() const { return batches_; }
    /// Chooses the batch of row `row` and shows what its undo would do.
    void choose(int row);
    /// The table of batches and the table of what the chosen undo would do.
    QTableWidget& batchTable() { return *batchTable_; }
    QTableWidget& undoTable() { return *undoTable_; }
    QPushButton& undoButton() { return *undoButton_; }

Q_SIGNALS:
    /// The user asked to undo the batch of `journal`.
    void undoRequested(const QString& journal);

private:
    void fillBatches();
    void showPreview(const UndoPreview& preview);

    QList<BatchEntry> batches_;
    QTableWidget* batchTable_;
    QTableWidget* undoTable_;
    QLabel* summary_;
    QPushButton* undoButton_;
    QString chosen_;
};
