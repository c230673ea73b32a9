/*
 * Shows the batches read from a journal store in one table and, for the batch chosen there, a
 * preview of its undo in a second table, with a one-line summary between them. Every choice goes
 * through choose, which first clears the chosen journal, the Undo Batch button and the preview,
 * and then decides. Only Applied, Stopped and PartlyUndone batches get a preview. The button emits
 * undoRequested with the chosen journal and accepts the dialog, so the undo itself is carried out
 * by whoever listens.
 */
#include "app/HistoryDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// What the table says of each state; the state itself goes with the row.
const char* const stateTitles[] = {
    QT_TRANSLATE_NOOP("HistoryDialog", "Applied"),
    QT_TRANSLATE_NOOP("HistoryDialog", "Stopped part way"),
    QT_TRANSLATE_NOOP("HistoryDialog", "Partly undone"),
    QT_TRANSLATE_NOOP("HistoryDialog", "Undone"),
    QT_TRANSLATE_NOOP("HistoryDialog", "Cannot be read"),
};

// Every table here is read-only, selects one whole row at a time, hides its row numbers and
// stretches its last column; the column count comes from the headers.
QTableWidget* table(const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Fills columns 0 up to the size of texts; the table owns each new item and replaces any item
// already in that cell.
void setRow(QTableWidget& table, int row, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column)
        table.setItem(row, column, new QTableWidgetItem(texts[column]));
}

// Undone, Unreadable and any other state are still listed, but choose gives them no preview and no
// button.
bool canBeUndone(BatchState state)
{
    return state == BatchState::Applied || state == BatchState::Stopped || state == BatchState::PartlyUndone;
}

} // namespace

// Members are initialised in declaration order, so batches_ is read before either table exists.
HistoryDialog::HistoryDialog(const JournalStore& journals, QWidget* parent)
    : QDialog(parent), batches_(batchHistory(journals)),
      batchTable_(table({tr("Batch"), tr("Applied"), tr("Items"), tr("State"), tr("Folder")}, this)),
      undoTable_(table({tr("Item"), tr("Now at"), tr("Undo")}, this)), summary_(new QLabel(this))
{
    setObjectName(QStringLiteral("history_dialog"));
    setWindowTitle(tr("History"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    undoButton_ = buttons->addButton(tr("Undo Batch"), QDialogButtonBox::ActionRole);
    undoButton_->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(batchTable_, 1);
    layout->addWidget(summary_);
    layout->addWidget(undoTable_, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button is enabled only after a preview with at least one item to move back, and by then
    // choose has set chosen_.
    connect(undoButton_, &QPushButton::clicked, this, [this] {
        Q_EMIT undoRequested(chosen_);
        accept();
    });
    // Of currentCellChanged's arguments only the new row is kept; a cleared current cell arrives
    // as -1, which choose treats as nothing chosen.
    connect(batchTable_, &QTableWidget::currentCellChanged, this, [this](int row) { choose(row); });
    fillBatches();
    resize(760, 520);
}

void HistoryDialog::fillBatches()
{
    batchTable_->setRowCount(int(batches_.size()));
    for (int row = 0; row < batches_.size(); ++row) {
        const BatchEntry& batch = batches_[row];
        // tr(stateTitles[int(batch.state)]) relies on BatchState counting from 0 in the order of
        // stateTitles, so a new state needs a title at its position. For an unreadable batch the
        // Folder column shows its problem instead.
        setRow(*batchTable_, row,
               {batch.id, QLocale().toString(batch.time.toLocalTime(), QLocale::ShortFormat),
                QLocale().toString(qint64(batch.items)), tr(stateTitles[int(batch.state)]),
                batch.state == BatchState::Unreadable ? batch.problem : batch.folder});
    }
    summary_->setText(batches_.isEmpty() ? tr("No batch has been applied yet.") : tr("Choose a batch to see what undoing it would do."));
}

void HistoryDialog::choose(int row)
{
    // Everything from the last choice is cleared first, so no early return below leaves a stale
    // journal, button or preview.
    chosen_.clear();
    undoButton_->setEnabled(false);
    undoTable_->setRowCount(0);
    if (row < 0 || row >= batches_.size())
        return;
    // When called from code, this makes the row current; the nested choose from currentCellChanged
    // finds it already current and does not recurse, and then this call repeats the same work.
    if (batchTable_->currentRow() != row)
        batchTable_->setCurrentCell(row, 0);
    const BatchEntry& batch = batches_[row];
    if (!canBeUndone(batch.state)) {
        // An undone batch gets a sentence of its own; any other state shows the batch's problem
        // text.
        summary_->setText(batch.state == BatchState::Undone ? tr("Batch %1 is undone.").arg(batch.id) : batch.problem);
        return;
    }
    chosen_ = batch.journal;
    showPreview(previewUndo(batch.journal));
}

// Before anything moves: which items go back, and which stay and why.
void HistoryDialog::showPreview(const UndoPreview& preview)
{
    // A failed preview shows only its error, which leaves the undo table empty and the button
    // disabled.
    if (!preview.error.isEmpty()) {
        summary_->setText(preview.error);
        return;
    }
    // back counts the items that would return and the rest stay: 10 items with 7 to restore read
    // "moves 7 items back; 3 stay".
    const qsizetype back = preview.toRestore();
    summary_->setText(tr("Undoing batch %1 moves %2 items back; %3 stay where they are.")
                          .arg(JournalStore::batchId(preview.journal))
                          .arg(back)
                          .arg(preview.items.size() - back));
    undoTable_->setRowCount(int(preview.items.size()));
    for (int row = 0; row < preview.items.size(); ++row) {
        const UndoItem& item = preview.items[row];
        setRow(*undoTable_, row,
               {item.original, item.current.isEmpty() ? tr("(gone)") : item.current,
                item.reasonId == ReasonId::None ? tr("Goes back") : tr("Stays: %1").arg(item.reason)});
    }
    undoButton_->setEnabled(back > 0);
}
