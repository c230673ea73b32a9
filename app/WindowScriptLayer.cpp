#include "app/WindowScriptLayer.h"

#include "app/BusyScope.h"
#include "app/ItemTableModel.h"
#include "app/MainWindow.h"
#include "app/PlaceholderMenu.h"
#include "app/WindowOutlets.h"
#include "app/WindowPreferences.h"
#include "batch/BatchApply.h"
#include "batch/BatchReport.h"
#include "batch/BatchUndo.h"
#include "batch/Journal.h"
#include "engine/VOKApplication.h"
#include "items/DraggableDataSource.h"
#include "items/ItemList.h"
#include "platform/CalendarFormat.h"
#include "platform/FileSystem.h"
#include "platform/NotificationCenter.h"
#include "platform/PathNames.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QToolButton>

#include <limits>

namespace {

QString number(qsizetype n)
{
    return QLocale().toString(qint64(n));
}

// A filter field's entries; one empty entry, the listing's "no filter", when it has none.
QStringList filterEntries(const QString& text, bool dropDots)
{
    QStringList entries = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (dropDots)
        entries.replaceInStrings(QRegularExpression(QStringLiteral("^\\.+")), QString());
    entries.removeAll(QString());
    return entries.isEmpty() ? QStringList{QString()} : entries;
}

ItemList listingOptions(const Ui::MainWindow& ui)
{
    ItemList list;
    list.typeCodes = filterEntries(ui.filter_type_codes->text(), false);
    list.extensions = filterEntries(ui.filter_extensions->text(), true);
    list.long_names_only = ui.long_names_only->isChecked();
    list.descend_all = ui.descend_all->isChecked();
    list.folder_rows = ui.folder_rows->isChecked();
    list.show_unmatched = ui.show_unmatched->isChecked();
    list.honour_stop = true;
    return list;
}

// A folder as the user typed it: "~" for the home folder, relative to the current folder.
QString typedFolder(const QString& text)
{
    const bool home = text == u"~" || text.startsWith(u"~/");
    return QDir::cleanPath(QDir::current().absoluteFilePath(home ? QDir::homePath() + text.mid(1) : text));
}

// The menu of a placeholder button. The script layer owns it: its items insert through the
// layer's text-field adapters, which go with the layer.
std::unique_ptr<QMenu> placeholderMenu(QToolButton* button, const VOKApplication& engine, QtTextField& field)
{
    auto menu = std::make_unique<QMenu>();
    fillPlaceholderMenu(*menu, engine, field);
    button->setMenu(menu.get());
    return menu;
}

RowMark::Kind markKind(RowState state)
{
    switch (state) {
    case RowState::Unchanged: return RowMark::Unchanged;
    case RowState::Ready: return RowMark::Ready;
    case RowState::Refused: return RowMark::Refused;
    case RowState::Renamed: return RowMark::Renamed;
    case RowState::Failed: return RowMark::Failed;
    }
    return RowMark::None;
}

// The batch's report of a row as the table marks it; a row left out is not marked at all.
RowMark markOf(const ItemRecord& record, const RowVerdict& verdict)
{
    if (verdict.state == RowState::Unchanged && !record.include)
        return {RowMark::None, {}};
    return {markKind(verdict.state), verdict.reason};
}

} // namespace

WindowScriptLayer::WindowScriptLayer(VOKApplication& engine, MainWindow& window, JournalStore journals)
    : engine_(engine), window_(window), journals_(std::move(journals)), model_(new ItemTableModel(this))
{
    Ui::MainWindow& ui = window.ui();
    outlets_ = std::make_unique<WindowOutlets>(ui, *model_);
    outlets_->connect(engine);
    WindowPreferences::restore(window);
    engine.setDisplayRealtimePreview(ui.display_realtime_preview->isChecked());
    engine.setUseEXIFDate(ui.use_exif_date->isChecked());
    setUpTable();
    connectWindow();
    connectRuleRefreshes();
    prefixMenu_ = placeholderMenu(ui.prefix_insert, engine, outlets_->prefix);
    suffixMenu_ = placeholderMenu(ui.suffix_insert, engine, outlets_->suffix);
    ui.update->setEnabled(false);
    ui.rename->setEnabled(false);
    ui.undo->setEnabled(!journals_.journals().isEmpty());
    ui.update_preview->setEnabled(!engine.display_realtime_preview);
    refreshPreview();
}

WindowScriptLayer::~WindowScriptLayer()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    outlets_->disconnect(engine_);
}

void WindowScriptLayer::setUpTable()
{
    Ui::MainWindow& ui = window_.ui();
    model_->setTableView(&outlets_->fileTable);
    ui.fileTable->setModel(model_);
    DraggableDataSource::registerViewForDraggedTableRows(outlets_->fileTable);
    const int widths[ItemTableModel::ColumnCount] = {28, 220, 270, 190, 120, 120, 76, 200};
    for (int column = 0; column < ItemTableModel::ColumnCount; ++column)
        ui.fileTable->setColumnWidth(column, widths[column]);
    connect(ui.fileTable->horizontalHeader(), &QHeaderView::sectionClicked, this, &WindowScriptLayer::sortByHeader);
    connect(model_, &ItemTableModel::rowsEdited, this, &WindowScriptLayer::rowsChanged);
    connect(model_, &ItemTableModel::rowsReordered, this, &WindowScriptLayer::forgetSortColumn);
    connect(model_, &ItemTableModel::pathsDropped, this,
            [this](const QStringList& paths, int row) { addPaths(paths, row); });
}

void WindowScriptLayer::connectWindow()
{
    Ui::MainWindow& ui = window_.ui();
    connect(ui.choose_folder, &QPushButton::clicked, this, &WindowScriptLayer::chooseFolderWithDialog);
    connect(ui.action_choose_folder, &QAction::triggered, this, &WindowScriptLayer::chooseFolderWithDialog);
    connect(ui.add_items, &QPushButton::clicked, this, &WindowScriptLayer::addFilesWithDialog);
    connect(ui.action_add_items, &QAction::triggered, this, &WindowScriptLayer::addFilesWithDialog);
    const auto listTypedFolder = [this] { chooseFolder(window_.ui().source_folder->text()); };
    connect(ui.source_folder, &QLineEdit::returnPressed, this, listTypedFolder);
    connect(ui.action_reload, &QAction::triggered, this, listTypedFolder);
    connect(ui.update, &QPushButton::clicked, this, &WindowScriptLayer::updateNames);
    connect(ui.rename, &QPushButton::clicked, this, &WindowScriptLayer::renameItems);
    connect(ui.undo, &QPushButton::clicked, this, &WindowScriptLayer::undoLastRename);
    connect(ui.stop_progress, &QPushButton::clicked, this, &WindowScriptLayer::stop);
    // The menu's commands are the buttons' own, and answer only when the buttons do.
    connect(ui.action_update, &QAction::triggered, ui.update, &QPushButton::click);
    connect(ui.action_rename, &QAction::triggered, ui.rename, &QPushButton::click);
    connect(ui.action_undo, &QAction::triggered, ui.undo, &QPushButton::click);
    connect(ui.action_stop, &QAction::triggered, ui.stop_progress, &QPushButton::click);
    connect(ui.action_quit, &QAction::triggered, &window_, &QWidget::close);
    connect(&window_, &MainWindow::stopRequested, this, &WindowScriptLayer::stop);
    connect(&window_, &MainWindow::closing, this, [this] { WindowPreferences::save(window_); });
    connect(ui.use_exif_date, &QCheckBox::toggled, this, [this](bool on) { engine_.setUseEXIFDate(on); });
    connect(ui.display_realtime_preview, &QCheckBox::toggled, this, [this](bool on) {
        engine_.setDisplayRealtimePreview(on);
        window_.ui().update_preview->setEnabled(!on);
        refreshPreview();
    });
    connect(ui.update_preview, &QPushButton::clicked, this, [this] {
        // The engine previews only while live preview is on; one preview on request.
        engine_.setDisplayRealtimePreview(true);
        refreshPreview();
        engine_.setDisplayRealtimePreview(window_.ui().display_realtime_preview->isChecked());
    });
    NotificationCenter::defaultCenter().addObserver(
        this, [this](const Notification&) { showSample(); }, controlTextDidChangeNotification);
}

void WindowScriptLayer::connectRuleRefreshes()
{
    // Text edits refresh the preview through the engine's own notification; the other rule
    // controls do the same here, so the preview always shows the rules as they stand.
    const QWidget* rules[] = {window_.ui().prefix_box, window_.ui().name_box, window_.ui().suffix_box,
                              window_.ui().extension_box};
    for (const QWidget* box : rules) {
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            if (button->isCheckable())
                connect(button, &QAbstractButton::toggled, this, &WindowScriptLayer::refreshPreview);
        for (QComboBox* popUp : box->findChildren<QComboBox*>())
            connect(popUp, &QComboBox::currentIndexChanged, this, &WindowScriptLayer::refreshPreview);
    }
}

void WindowScriptLayer::refreshPreview()
{
    NotificationCenter::defaultCenter().postNotification({controlTextDidChangeNotification, &outlets_->prefix});
}

void WindowScriptLayer::showSample()
{
    const QString sample = engine_.sample_name;
    window_.ui().sample_label->setText(sample.isEmpty() ? QString() : tr("from “%1”").arg(sample));
}

void WindowScriptLayer::showStatus(const QString& upper, const QString& lower)
{
    outlets_->progress_label_super.setStringValue(upper);
    outlets_->progress_label.setStringValue(lower);
}

void WindowScriptLayer::chooseFolderWithDialog()
{
    const QString current = window_.ui().source_folder->text();
    const QString start = current.isEmpty() ? WindowPreferences::lastFolder() : current;
    const QString folder = QFileDialog::getExistingDirectory(&window_, tr("Choose a Folder"), start);
    if (!folder.isEmpty())
        chooseFolder(folder);
}

void WindowScriptLayer::addFilesWithDialog()
{
    const QStringList files = QFileDialog::getOpenFileNames(&window_, tr("Add Files"), WindowPreferences::lastFolder());
    if (!files.isEmpty())
        addPaths(files, model_->numberOfRows());
}

bool WindowScriptLayer::chooseFolder(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const QString folder = typedFolder(typed);
    window_.ui().source_folder->setText(folder);
    const std::optional<ItemRecords> rows = listPaths({folder});
    if (!rows)
        return false;
    model_->setRecords(*rows);
    forgetSortColumn();
    rowsChanged();
    showStatus(tr("Items listed: %1").arg(number(rows->size())), folder);
    return true;
}

bool WindowScriptLayer::addPaths(const QStringList& paths, qsizetype at)
{
    const std::optional<ItemRecords> rows = listPaths(paths);
    if (!rows)
        return false;
    model_->insertRecords(at, *rows);
    rowsChanged();
    showStatus(tr("Items added: %1").arg(number(rows->size())), QString());
    return true;
}

std::optional<ItemRecords> WindowScriptLayer::listPaths(const QStringList& paths)
{
    BusyScope busy(window_, *outlets_, engine_, true);
    try {
        showStatus(tr("Listing…"), QString());
        outlets_->theIndicator.displayWindowNow();
        return listWork(listingWork(paths));
    } catch (const WorkStopped&) {
        showStatus(tr("Listing stopped"), tr("The table is as it was."));
        return std::nullopt;
    }
}

QList<ListingStep> WindowScriptLayer::listingWork(const QStringList& paths) const
{
    // A folder is entered as a chosen folder, one entry per listing call, so that between
    // calls the window paints and a stop request is seen; a file is one row by itself.
    QList<ListingStep> work;
    for (const QString& path : paths) {
        if (!engine_.isFolder(path)) {
            work.append({path, QString()});
            continue;
        }
        for (const QString& entry : engine_.listFolder(path))
            work.append({entry, path});
    }
    return work;
}

ItemRecords WindowScriptLayer::listWork(const QList<ListingStep>& work)
{
    ItemList list = listingOptions(window_.ui());
    ItemRecords rows;
    const double count = double(work.size());
    engine_.stop_indeterminate_progress(count);
    for (qsizetype i = 0; i < work.size(); ++i) {
        const ListingStep& step = work[i];
        const QString shown = lastPathComponent(step.chosenFolder.isEmpty() ? step.item : step.chosenFolder);
        engine_.update_progress(double(i + 1), count, tr("Listing “%1”").arg(shown),
                                tr("%1 of %2").arg(number(i + 1), number(work.size())));
        list.items = {step.item};
        list.chosen_folder = step.chosenFolder;
        const std::optional<ItemRecords> part = engine_.parseItems(list);
        if (!part)
            throw WorkStopped();
        rows += *part;
    }
    return rows;
}

bool WindowScriptLayer::updateNames()
{
    ReplacementNamesArgs args;
    args.givenDate = dateNow();
    args.superMessage = tr("Computing new names");
    args.progressTextBefore = tr("Row ");
    args.progressTextBetween = tr(" of ");
    args.prefixDateChoice = window_.ui().prefix_date_to_use->currentIndex() + 1;
    args.suffixDateChoice = window_.ui().suffix_date_to_use->currentIndex() + 1;
    args.rowCount = qint32(std::min<qsizetype>(model_->numberOfRows(), std::numeric_limits<qint32>::max()));
    args.skippedRowsAdvanceCounters = window_.ui().count_skipped->isChecked();
    std::optional<ItemRecords> named;
    {
        BusyScope busy(window_, *outlets_, engine_, true);
        try {
            // The snapshot comes right before the naming, so the counters start at their start values.
            engine_.getConstantData();
            // A pattern search that does not compile, or that ran past its budget, names nothing
            // and leaves nothing that could be applied.
            if (const auto broken = engine_.checkUserCode())
                return refuseNames(*broken);
            named = engine_.makeReplacementNames(args);
            if (const auto& stopped = engine_.userCodeFailure())
                return refuseNames(*stopped);
        } catch (const WorkStopped&) {
            showStatus(tr("Update stopped"), tr("The new names are as they were."));
            return false;
        }
    }
    model_->updateRecords(*named);
    showPlan();
    return true;
}

bool WindowScriptLayer::refuseNames(const QString& reason)
{
    window_.ui().rename->setEnabled(false);
    showStatus(tr("No new names"), reason);
    return false;
}

void WindowScriptLayer::showPlan()
{
    const ItemRecords& rows = model_->records();
    const BatchPlan plan = planBatch(batchRowsOf(rows));
    const QList<RowVerdict> verdicts = previewVerdicts(plan);
    QList<RowMark> marks;
    marks.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        marks.append(markOf(rows[i], verdicts[i]));
    const auto& failures = engine_.namingFailures();
    for (auto failure = failures.cbegin(); failure != failures.cend(); ++failure)
        if (failure.key() < marks.size())
            marks[failure.key()].reason =
                tr("a script step failed (%1); its text was kept").arg(failure.value().message);
    model_->setMarks(std::move(marks));
    const qsizetype planned = plan.count(RowStatus::Planned);
    const qsizetype refused = plan.count(RowStatus::Refused);
    window_.ui().rename->setEnabled(planned > 0);
    showStatus(tr("Items to rename: %1").arg(number(planned)),
               refused > 0 ? tr("Refused: %1, see the Status column").arg(number(refused)) : QString());
}

bool WindowScriptLayer::renameItems()
{
    ItemRecords rows = model_->records();
    const BatchPlan plan = planBatch(batchRowsOf(rows));
    BatchResult result;
    {
        BusyScope busy(window_, *outlets_, engine_, false);
        const double steps = double(plan.steps.size());
        engine_.stop_indeterminate_progress(steps);
        qsizetype done = 0;
        const auto move = [&](const QString& from, const QString& to) {
            const MoveResult moved = moveWithoutReplacing(from, to);
            ++done;
            engine_.update_progress(double(done), steps, tr("Renaming"),
                                    tr("%1 of %2").arg(number(done), number(plan.steps.size())));
            return moved;
        };
        result = applyBatch(plan, move, journals_);
    }
    if (!result.error.isEmpty()) {
        // A batch that stopped part way has renamed some rows: they are marked below.
        const bool stopped = !result.journal.isEmpty();
        QMessageBox::warning(&window_, stopped ? tr("The rename stopped") : tr("Nothing was renamed"), result.error);
        if (!stopped)
            return false;
    }
    QList<RowMark> marks;
    marks.reserve(rows.size());
    qsizetype renamed = 0;
    qsizetype failed = 0;
    const QList<RowVerdict> verdicts = appliedVerdicts(plan, result);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        marks.append(markOf(rows[i], verdicts[i]));
        failed += verdicts[i].state == RowState::Refused || verdicts[i].state == RowState::Failed;
        if (verdicts[i].state == RowState::Renamed) {
            // The item now has its new name: the row follows it.
            rows[i].original = rows[i].newName;
            ++renamed;
        }
    }
    model_->updateRecords(rows);
    model_->setMarks(std::move(marks));
    window_.ui().rename->setEnabled(false);
    window_.ui().undo->setEnabled(!result.journal.isEmpty());
    showStatus(tr("Items renamed: %1").arg(number(renamed)),
               failed > 0 ? tr("Not renamed: %1, see the Status column").arg(number(failed)) : QString());
    refreshPreview();
    return renamed > 0;
}

bool WindowScriptLayer::undoLastRename()
{
    const QStringList undoable = journals_.journals();
    if (undoable.isEmpty()) {
        showStatus(tr("Nothing to undo"), QString());
        window_.ui().undo->setEnabled(false);
        return false;
    }
    const QString journal = journals_.pathOf(undoable.first());
    const JournalReading reading = readJournal(journal);
    UndoResult result;
    {
        BusyScope busy(window_, *outlets_, engine_, false);
        showStatus(tr("Undoing the last rename"), QString());
        outlets_->theIndicator.displayWindowNow();
        result = undoBatch(journal, moveWithoutReplacing);
    }
    window_.ui().undo->setEnabled(!journals_.journals().isEmpty());
    if (!result.error.isEmpty()) {
        QMessageBox::warning(&window_, tr("Nothing was undone"), result.error);
        return false;
    }
    if (reading.journal)
        applyUndoToTable(*reading.journal, result);
    showStatus(tr("Items restored: %1").arg(number(result.restored)),
               result.problems.isEmpty() ? QString()
                                         : tr("Not restored: %1").arg(number(result.problems.size())));
    if (!result.problems.isEmpty()) {
        QStringList lines;
        for (const UndoProblem& problem : result.problems.mid(0, 10))
            lines.append(problem.original % u": " % problem.reason);
        QMessageBox::warning(&window_, tr("Some items could not be restored"), lines.join(u'\n'));
    }
    return result.restored > 0;
}

void WindowScriptLayer::applyUndoToTable(const Journal& journal, const UndoResult& result)
{
    QSet<QString> stillAway;
    for (const UndoProblem& problem : result.problems)
        stillAway.insert(problem.original);
    ItemRecords rows = model_->records();
    QHash<QString, qsizetype> rowOfPath;
    for (qsizetype i = 0; i < rows.size(); ++i)
        rowOfPath.insert(rows[i].location + rows[i].original, i);
    QList<RowMark> marks(rows.size());
    for (const PlannedRow& planned : journal.plan.rows) {
        const auto found = rowOfPath.constFind(planned.newPath());
        if (found == rowOfPath.cend() || stillAway.contains(planned.originalPath()))
            continue;
        rows[*found].original = planned.original;
        rows[*found].newName = QString();
        marks[*found] = {RowMark::Restored, {}};
    }
    model_->updateRecords(rows);
    model_->setMarks(std::move(marks));
    window_.ui().rename->setEnabled(false);
    refreshPreview();
}

void WindowScriptLayer::stop()
{
    engine_.stopProgressAction(&outlets_->stop_progress);
}

void WindowScriptLayer::sortByHeader(int column)
{
    QHeaderView* header = window_.ui().fileTable->horizontalHeader();
    const Qt::SortOrder order =
        column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // A million rows take a moment to sort.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->sort(column, order);
    QApplication::restoreOverrideCursor();
    // Sorting reorders the rows like a drag, which forgets the column; this one is now sorted.
    sortColumn_ = column;
    sortOrder_ = order;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, sortOrder_);
}

void WindowScriptLayer::forgetSortColumn()
{
    sortColumn_ = -1;
    window_.ui().fileTable->horizontalHeader()->setSortIndicatorShown(false);
}

void WindowScriptLayer::rowsChanged()
{
    Ui::MainWindow& ui = window_.ui();
    ui.rename->setEnabled(false);
    ui.update->setEnabled(model_->numberOfRows() > 0);
    refreshPreview();
}
