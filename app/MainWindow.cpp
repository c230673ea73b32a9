#include "app/MainWindow.h"

#include "app/WindowKeyboard.h"

#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QHeaderView>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>())
{
    ui_->setupUi(this);
    // Designer cannot place widgets in a status bar; the progress display moves there.
    statusBar()->addWidget(ui_->progress_panel, 1);
    // The bar and the Stop button show only while there is work to show and stop.
    ui_->stop_progress->setEnabled(false);
    ui_->stop_progress->hide();
    ui_->theIndicator->hide();
    // A long status line is cut at the window's edge rather than widening the window.
    ui_->progress_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    showShortcutsInToolTips(*ui_);
    // The rules panel and the table share the height; the user moves the line between them.
    ui_->rules_splitter->setStretchFactor(0, 1);
    ui_->rules_splitter->setStretchFactor(1, 1);

    QTableView* table = ui_->fileTable;
    // Fixed row heights keep a table of a million rows as quick as one of ten.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setHighlightSections(false);
    // The last column, the status, takes the room that is left, so reasons show whole.
    table->horizontalHeader()->setStretchLastSection(true);
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();
        Q_EMIT stopRequested();
        return;
    }
    Q_EMIT closing();
    event->accept();
}
