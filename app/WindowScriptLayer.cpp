#include "app/WindowScriptLayer.h"

#include "app/BusyScope.h"
#include "app/DoubleExtensionsBox.h"
#include "app/FieldProblem.h"
#include "app/HistoryDialog.h"
#include "app/ItemTableModel.h"
#include "app/LivePreview.h"
#include "app/MainWindow.h"
#include "app/MakeFoldersBox.h"
#include "app/MatchChoiceBox.h"
#include "app/NameDiffDelegate.h"
#include "app/OrderControls.h"
#include "app/PlaceholderMenu.h"
#include "app/PresetMenu.h"
#include "app/RelistedOrder.h"
#include "app/RuleControls.h"
#include "app/RuleDefaults.h"
#include "app/StepListEditor.h"
#include "app/WindowKeyboard.h"
#include "app/WindowOutlets.h"
#include "app/WindowPreferences.h"
#include "app/WindowWorker.h"
#include "engine/NameMaker.h"
#include "engine/NameSplit.h"
#include "engine/PlaceholderCheck.h"
#include "engine/StepChain.h"
#include "engine/VOKApplication.h"
#include "items/DraggableDataSource.h"
#include "items/Listing.h"
#include "items/OneRowPerItem.h"
#include "platform/CalendarFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/PathNames.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {

QString number(qsizetype n)
{
    return QLocale().toString(qint64(n));
}

// A filter field's entries; none when it has none, which filters nothing.
QStringList filterEntries(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}

// A field holding one entry: none when it is empty.
QStringList nonEmpty(const QString& text)
{
    return text.isEmpty() ? QStringList() : QStringList{text};
}

// Files and folders together, which a check box of the order controls asks for; the extension
// filter splits names as the rules do, which `doubleExtensions` says.
ListingOptions listingOptionsWith(ListingOptions options, const OrderControls& order, bool doubleExtensions)
{
    options.filesAndFolders = order.filesAndFolders();
    options.doubleExtensions = doubleExtensions;
    return options;
}

ListingOptions listingOptions(const Ui::MainWindow& ui)
{
    ListingOptions options;
    options.typeCodes = filterEntries(ui.filter_type_codes->text());
    options.extensions = filterEntries(ui.filter_extensions->text());
    options.longNamesOnly = ui.long_names_only->isChecked();
    options.descendAll = ui.descend_all->isChecked();
    options.folderRows = ui.folder_rows->isChecked();
    options.showUnmatched = ui.show_unmatched->isChecked();
    options.exifDates = ui.use_exif_date->isChecked();
    // Name filters and how deep the listing goes; a depth below 0 is the box's "any".
    options.names = {filterEntries(ui.filter_include->text()), filterEntries(ui.filter_exclude->text()),
                     nonEmpty(ui.filter_include_re->text()), nonEmpty(ui.filter_exclude_re->text()),
                     ui.filter_match_case->isChecked()};
    options.hidden = ui.list_hidden->isChecked();
    if (ui.max_depth->value() >= 0)
        options.maxDepth = ui.max_depth->value();
    return options;
}

// What the status bar says of each stage of a job while it runs.
const char* const stageTitles[] = {
    QT_TRANSLATE_NOOP("WindowScriptLayer", "Listing…"),
    QT_TRANSLATE_NOOP("WindowScriptLayer", "Computing new names"),
    QT_TRANSLATE_NOOP("WindowScriptLayer", "Renaming"),
    QT_TRANSLATE_NOOP("WindowScriptLayer", "Undoing the last rename"),
};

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

} // namespace

WindowScriptLayer::WindowScriptLayer(VOKApplication& engine, MainWindow& window, JournalStore journals)
    : engine_(engine), window_(window), journals_(std::move(journals)), model_(new ItemTableModel(this)),
      worker_(std::make_unique<WindowWorker>())
{
    Ui::MainWindow& ui = window.ui();
    outlets_ = std::make_unique<WindowOutlets>(ui, *model_);
    outlets_->connect(engine);
    // Double extensions: made before the preferences are restored, which keep its state too.
    QCheckBox* const doubleExtensions = addDoubleExtensionsBox(*ui.extension_box);
    // Taken before the preferences come in: Reset Rules puts the rules back to these.
    const auto ruleDefaults = std::make_shared<const RuleDefaults>(ui);
    WindowPreferences::restore(window);
    engine.setDoubleExtensions(doubleExtensions->isChecked());
    // Before the rule refreshes, so that the preview they ask for splits its name so too.
    connect(doubleExtensions, &QCheckBox::toggled, this, [this](bool on) { engine_.setDoubleExtensions(on); });
    engine.setDisplayRealtimePreview(ui.display_realtime_preview->isChecked());
    engine.setUseEXIFDate(ui.use_exif_date->isChecked());
    engine.setAsciiSpelling(ui.ascii->isChecked());
    setUpTable();
    // Companion files, sorts that read the items, files with folders.
    order_ = std::make_unique<OrderControls>(ui, *window.menuBar());
    connect(order_.get(), &OrderControls::sortRequested, this, &WindowScriptLayer::sortRows);
    connect(&order_->perFolderBox(), &QCheckBox::toggled, model_, &ItemTableModel::setSortWithinFolders);
    connectWindow();
    connectRuleRefreshes();
    setUpStepList();
    connect(ui.action_reset_rules, &QAction::triggered, this, [this, ruleDefaults] {
        ruleDefaults->restore();
        stepList_->setSteps({});
        refreshPreview();
    });
    setUpLivePreview();
    connectListingOptions();
    setUpReplaceMatches();
    prefixMenu_ = placeholderMenu(ui.prefix_insert, engine, outlets_->prefix);
    suffixMenu_ = placeholderMenu(ui.suffix_insert, engine, outlets_->suffix);
    makeFolders_ = addMakeFoldersBox(ui);
    // The controls made here take their place in the Tab order, in reading order.
    chainTabOrder(tabStopsIn(replaceMatches_).last(), {makeFolders_, &order_->pairCompanionsBox()});
    chainTabOrder(ui.ext_case, {doubleExtensions});
    ui.update->setEnabled(false);
    ui.rename->setEnabled(false);
    setUpHistoryAndPresets();
    ui.update_preview->setEnabled(!engine.display_realtime_preview);
    refreshPreview();
}

WindowScriptLayer::~WindowScriptLayer()
{
    // The jobs work from the engine: they end before anything of the engine changes.
    preview_.reset();
    worker_.reset();
    busy_.reset();
    NotificationCenter::defaultCenter().removeObserver(this);
    outlets_->disconnect(engine_);
}

void WindowScriptLayer::setUpTable()
{
    Ui::MainWindow& ui = window_.ui();
    model_->setTableView(&outlets_->fileTable);
    ui.fileTable->setModel(model_);
    ui.fileTable->setItemDelegateForColumn(ItemTableModel::NewColumn,
                                           new NameDiffDelegate(ItemTableModel::OriginalColumn, ui.fileTable));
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
    connect(&worker_->progress(), &WorkerProgress::reported, this, &WindowScriptLayer::showProgress);
    connect(&window_, &MainWindow::closing, this, [this] {
        StepListEditor::saveSteps(stepList_->steps());
        WindowPreferences::save(window_);
    });
    connect(ui.use_exif_date, &QCheckBox::toggled, this, [this](bool on) { engine_.setUseEXIFDate(on); });
    // Before the rule refreshes, so that the preview they ask for spells its name so too.
    connect(ui.ascii, &QCheckBox::toggled, this, [this](bool on) { engine_.setAsciiSpelling(on); });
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

// ---- The steps on the old name ----

void WindowScriptLayer::setUpStepList()
{
    stepList_ = new StepListEditor(window_.ui().name_steps_box);
    window_.ui().name_steps_column->addWidget(stepList_);
    // The list sits between the extension and the preview, so Tab reaches it there.
    chainTabOrder(window_.ui().ext_case, tabStopsIn(stepList_));
    // The list goes into the rules the engine gives, so the preview and Update name by it.
    connect(stepList_, &StepListEditor::stepsChanged, this, [this] {
        engine_.name_steps = stepList_->steps();
        refreshPreview();
    });
    stepList_->setSteps(StepListEditor::savedSteps());
}

// ---- Which matches the search replaces ----

void WindowScriptLayer::setUpReplaceMatches()
{
    replaceMatches_ = new MatchChoiceBox(window_.ui().name_box);
    replaceMatches_->setObjectName(QStringLiteral("replace_matches"));
    // A row of its own under the old name's rules, where the window's width has room for it.
    QGridLayout* grid = window_.ui().name_grid;
    grid->addWidget(replaceMatches_, grid->rowCount(), 1, 1, grid->columnCount() - 1, Qt::AlignLeft);
    chainTabOrder(window_.ui().ascii, tabStopsIn(replaceMatches_));
    connect(replaceMatches_, &MatchChoiceBox::choiceChanged, this, [this] {
        engine_.setReplaceMatches(replaceMatches_->choice());
        refreshPreview();
    });
}

// ----

void WindowScriptLayer::refreshPreview()
{
    refreshSample();
    previewTable();
}

void WindowScriptLayer::refreshSample()
{
    NotificationCenter::defaultCenter().postNotification({controlTextDidChangeNotification, &outlets_->prefix});
}

void WindowScriptLayer::showSample()
{
    const QString sample = engine_.sample_name;
    const QString base = splitName(sample, engine_.sample_kind, engine_.double_extensions).base.toString();
    stepList_->setSample(base, [&engine = engine_](const NameSteps& steps, const QString& base) {
        return previewOfSteps(*engine.user_code, engine.rulesFromControls().oldName, steps, base);
    });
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

bool WindowScriptLayer::busy() const
{
    return worker_->busy();
}

template <typename Work, typename Show>
void WindowScriptLayer::startJob(bool stoppable, Work work, Show show)
{
    // The job's outcome is what the table shows next: the live preview's answers would be older.
    preview_->cancel();
    busy_ = std::make_unique<BusyScope>(window_, *model_, stoppable);
    worker_->start(std::move(work), [this, show = std::move(show)](auto result) {
        busy_.reset();
        const bool done = show(std::move(result));
        // What the user asked for while the job ran comes now, on the rows it left.
        if (std::exchange(relistAfterJob_, false))
            relist();
        else if (const std::optional<int> column = std::exchange(sortAfterJob_, std::nullopt))
            sortByHeader(*column);
        Q_EMIT jobFinished(done);
    });
}

void WindowScriptLayer::showProgress(const WorkProgress& report)
{
    if (!busy_)
        return;
    constexpr qsizetype largest = std::numeric_limits<int>::max();
    QProgressBar* bar = window_.ui().theIndicator;
    // A total of 0 is not known yet: the bar's empty range shows that.
    bar->setRange(0, int(std::min(report.total, largest)));
    bar->setValue(int(std::min({report.done, report.total, largest})));
    // A listing that descends cannot know its total: it tells what it found so far, and where
    // it is, each line whole.
    if (report.total == 0 && !report.item.isEmpty()) {
        showStatus(tr("Listing… %1 items found").arg(number(report.done)), QDir::toNativeSeparators(report.item));
        return;
    }
    const QString count = report.total > 0 ? tr("%1 of %2").arg(number(report.done), number(report.total))
                                           : number(report.done);
    showStatus(tr(stageTitles[int(report.stage)]),
               report.item.isEmpty() ? count : count % u"  " % lastPathComponent(report.item));
}

template <typename Change>
void WindowScriptLayer::changeTable(Change change)
{
    auto before = std::make_pair(model_->records(), model_->marks());
    change();
    worker_->discard(std::move(before));
}

bool WindowScriptLayer::chooseFolder(const QString& typed)
{
    if (typed.isEmpty() || busy())
        return false;
    const QString folder = typedFolder(typed);
    // This listing reads the options as they stand: a re-listing for them is not needed.
    relistTimer_->stop();
    window_.ui().source_folder->setText(folder);
    startListing({folder}, [this, folder](ItemRecords rows) {
        changeTable([&] { model_->setRecords(std::move(rows)); });
        listedPaths_ = {folder};
        forgetSortColumn();
        rowsChanged();
        showStatus(tr("Items listed: %1").arg(number(model_->numberOfRows())), folder);
    });
    return true;
}

bool WindowScriptLayer::addPaths(const QStringList& paths, qsizetype at)
{
    if (paths.isEmpty() || busy())
        return false;
    startListing(
        paths,
        [this, at, paths](ItemRecords rows) {
            listedPaths_ += paths;
            const qsizetype added = rows.size();
            model_->insertRecords(at, rows);
            worker_->discard(std::move(rows));
            rowsChanged();
            showStatus(tr("Items added: %1").arg(number(added)), QString());
        },
        model_->records());
    return true;
}

void WindowScriptLayer::startListing(const QStringList& paths, std::function<void(ItemRecords)> take,
                                     ItemRecords held)
{
    showStatus(tr("Listing…"), QString());
    startJob(
        true,
        [&engine = engine_, paths,
         options = listingOptionsWith(listingOptions(window_.ui()), *order_, engine_.double_extensions),
         held = std::move(held)](ProgressSink& sink) {
            // A mistyped folder is an error, never a row named after it.
            if (auto problem = unlistablePath(paths))
                return ListedRows{std::nullopt, std::move(problem)};
            ListedRows listed = listRows(engine, paths, options, sink);
            // An item the table has a row of gets no second one.
            if (listed.rows && !held.isEmpty())
                keepOneRowPerItem(*listed.rows, held);
            return listed;
        },
        [this, take = std::move(take)](ListedRows listed) {
            if (listed.failure) {
                showStatus(tr("Listing failed"), tr("%1; the table is as it was.").arg(*listed.failure));
                return false;
            }
            if (!listed.rows) {
                showStatus(tr("Listing stopped"), tr("The table is as it was."));
                return false;
            }
            take(std::move(*listed.rows));
            return true;
        });
}

bool WindowScriptLayer::updateNames()
{
    if (busy())
        return false;
    if (!showPlaceholderProblems())
        return refuseNames(tr("A placeholder cannot be filled in: see the marked field."));
    // The rules as the controls give them now; the naming starts the counters at their start values.
    const RenameRules rules = currentRules();
    showStatus(tr("Computing new names"), QString());
    startJob(
        true,
        [&engine = engine_, rules, rows = model_->records(), given = dateNow()](ProgressSink& sink) mutable {
            return nameAndPlan(engine, rules, std::move(rows), given, sink);
        },
        [this](NamedTable named) { return showNames(std::move(named)); });
    return true;
}

bool WindowScriptLayer::showNames(NamedTable named)
{
    if (named.stopped) {
        showStatus(tr("Update stopped"), tr("The new names are as they were."));
        return false;
    }
    // A pattern search that does not compile, or that ran past its budget, names nothing and
    // leaves nothing that could be applied.
    if (named.userCodeFailure)
        return refuseNames(*named.userCodeFailure);
    changeTable([&] {
        model_->updateRecords(std::move(named.rows));
        model_->setMarks(std::move(named.marks));
    });
    window_.ui().rename->setEnabled(named.planned > 0);
    showStatus(tr("Items to rename: %1").arg(number(named.planned)),
               named.refused > 0 ? tr("Refused: %1, see the Status column").arg(number(named.refused)) : QString());
    return true;
}

bool WindowScriptLayer::refuseNames(const QString& reason)
{
    window_.ui().rename->setEnabled(false);
    showStatus(tr("No new names"), reason);
    return false;
}

bool WindowScriptLayer::renameItems()
{
    // A rename applies the names the table shows, and only once they follow the rules.
    if (busy() || model_->namesStale())
        return false;
    showStatus(tr("Renaming"), QString());
    startJob(
        false,
        [rows = model_->records(), journals = journals_,
         newFolders = makeFolders_->isChecked() ? NewFolders::Made : NewFolders::Refused](ProgressSink& sink) mutable {
            return renameRows(std::move(rows), journals, sink, newFolders);
        },
        [this](RenamedTable renamed) { return showRenamed(std::move(renamed)); });
    return true;
}

bool WindowScriptLayer::showRenamed(RenamedTable renamed)
{
    const BatchResult& batch = renamed.batch;
    if (!batch.error.isEmpty()) {
        // A batch that stopped part way has renamed some rows: they are marked below.
        const bool stopped = !batch.journal.isEmpty();
        QMessageBox::warning(&window_, stopped ? tr("The rename stopped") : tr("Nothing was renamed"), batch.error);
        if (!stopped)
            return false;
    }
    changeTable([&] {
        model_->updateRecords(std::move(renamed.rows));
        model_->setMarks(std::move(renamed.marks));
    });
    window_.ui().rename->setEnabled(false);
    batchJournal_ = batch.journal;
    showUndoable();
    showStatus(tr("Items renamed: %1").arg(number(renamed.renamed)),
               renamed.failed > 0 ? tr("Not renamed: %1, see the Status column").arg(number(renamed.failed))
                                  : QString());
    // The table keeps each row's outcome until the rules or the rows change.
    refreshSample();
    return renamed.renamed > 0;
}

bool WindowScriptLayer::undoLastRename()
{
    if (busy())
        return false;
    if (batchJournal_.isEmpty()) {
        showStatus(tr("Nothing to undo"), QString());
        showUndoable();
        return false;
    }
    return undoBatch(batchJournal_);
}

bool WindowScriptLayer::undoBatch(const QString& journal)
{
    if (busy())
        return false;
    showStatus(tr("Undoing batch %1").arg(JournalStore::batchId(journal)), QString());
    startJob(
        false,
        [journal, rows = model_->records()](ProgressSink& sink) mutable { return undoRows(journal, std::move(rows), sink); },
        [this](RestoredTable restored) { return showRestored(std::move(restored)); });
    return true;
}

bool WindowScriptLayer::showRestored(RestoredTable restored)
{
    const UndoResult& undo = restored.undo;
    // The window's own batch, undone in part, can be undone again once the way is clear.
    if (undo.journal == batchJournal_)
        batchJournal_ = undo.keptAs;
    showUndoable();
    if (!undo.error.isEmpty()) {
        warnOfUndo(tr("Nothing was undone"), undo.error);
        return false;
    }
    if (restored.tableFollowed) {
        changeTable([&] {
            model_->updateRecords(std::move(restored.rows));
            model_->setMarks(std::move(restored.marks));
        });
        window_.ui().rename->setEnabled(false);
        refreshSample();
    }
    const QString batch = tr("Batch %1").arg(JournalStore::batchId(undo.journal));
    showStatus(tr("Items restored: %1").arg(number(undo.restored)),
               undo.problems.isEmpty() ? batch
                                       : tr("%1: not restored: %2").arg(batch, number(undo.problems.size())));
    if (!undo.problems.isEmpty()) {
        QStringList lines;
        for (const UndoProblem& problem : undo.problems.mid(0, 10))
            lines.append(problem.original % u": " % problem.reason);
        warnOfUndo(tr("Some items could not be restored"), lines.join(u'\n'));
    }
    // Folders the batch made and undo kept: said under the count, which they do not change.
    if (!undo.keptFolders.isEmpty() && undo.problems.isEmpty()) {
        QStringList kept;
        for (const KeptFolder& folder : undo.keptFolders)
            kept.append(folder.path);
        showStatus(tr("Items restored: %1").arg(number(undo.restored)),
                   tr("Folders the rename made are kept, as they are not empty: %1").arg(kept.join(u", ")));
    }
    return undo.restored > 0;
}

void WindowScriptLayer::stop()
{
    worker_->stop();
}

void WindowScriptLayer::sortByHeader(int column)
{
    // A listing that runs may bring the data the sort is by (capture dates): the sort waits.
    if (busy()) {
        sortAfterJob_ = column;
        return;
    }
    sortBy(column, column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void WindowScriptLayer::sortBy(int column, Qt::SortOrder order)
{
    // A million rows take a moment to sort.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->sort(column, order);
    QApplication::restoreOverrideCursor();
    // Sorting reorders the rows like a drag, which forgets the column; this one is now sorted.
    sortColumn_ = column;
    sortOrder_ = order;
    QHeaderView* header = window_.ui().fileTable->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, sortOrder_);
}

bool WindowScriptLayer::sortRows(const RowSort& sort)
{
    if (busy())
        return false;
    if (const auto problem = checkRowSort(engine_, sort)) {
        showStatus(tr("Not sorted"), *problem);
        return false;
    }
    showStatus(tr("Sorting…"), QString());
    startJob(
        true,
        [&engine = engine_, rows = model_->records(), sort](ProgressSink& sink) {
            return sortOrder(engine, rows, sort, sink);
        },
        [this](std::optional<QList<qsizetype>> order) {
            if (!order) {
                showStatus(tr("Sorting stopped"), tr("The table is as it was."));
                return false;
            }
            model_->reorder(*order);
            forgetSortColumn();
            rowsChanged();
            showStatus(tr("Items sorted: %1").arg(number(model_->numberOfRows())), QString());
            return true;
        });
    return true;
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

// ---- The live preview of the table ----

void WindowScriptLayer::setUpLivePreview()
{
    Ui::MainWindow& ui = window_.ui();
    prefixProblem_ = new FieldProblem(ui.prefix);
    suffixProblem_ = new FieldProblem(ui.suffix);
    searchProblem_ = new FieldProblem(ui.search_1);
    preview_ = std::make_unique<LivePreview>(
        engine_, [this](ShownNames shown) { showShownNames(std::move(shown)); },
        [this](NamedTable named) {
            showNames(std::move(named));
            Q_EMIT tablePreviewed();
        });
    // Every text of the rules names the rows anew; the other rule controls refresh the preview
    // as a whole (connectRuleRefreshes).
    for (const QWidget* box : {ui.prefix_box, ui.name_box, ui.suffix_box, ui.extension_box})
        for (QLineEdit* field : box->findChildren<QLineEdit*>())
            connect(field, &QLineEdit::textChanged, this, &WindowScriptLayer::previewTable);
    for (QCheckBox* counting : {ui.count_skipped, ui.number_per_folder, ui.skip_taken})
        connect(counting, &QCheckBox::toggled, this, &WindowScriptLayer::previewTable);
    // Rows scrolled into sight while the names are out of date are named first.
    connect(ui.fileTable->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (model_->namesStale())
            previewTable();
    });
}

// ---- History and presets ----

RenameRules WindowScriptLayer::currentRules() const
{
    RenameRules rules = engine_.rulesFromControls();
    rules.skippedRowsAdvanceCounters = window_.ui().count_skipped->isChecked();
    rules.numberPerFolder = window_.ui().number_per_folder->isChecked();
    rules.skipTaken = window_.ui().skip_taken->isChecked();
    rules.makeFolders = makeFolders_->isChecked();
    rules.pairCompanions = order_->pairCompanions();
    return rules;
}

void WindowScriptLayer::setUpHistoryAndPresets()
{
    Ui::MainWindow& ui = window_.ui();
    QAction* history = ui.menu_rename->addAction(tr("History…"));
    history->setObjectName(QStringLiteral("action_history"));
    connect(history, &QAction::triggered, this, &WindowScriptLayer::showHistory);
    presetMenu_ = std::make_unique<PresetMenu>(
        window_, [this] { return currentRules(); },
        [this](const RenameRules& rules) {
            showRules(window_.ui(), *stepList_, rules);
            refreshPreview();
        });
    showUndoable();
}

// Shown without waiting for it to be closed: the status line says the same, and the History
// dialog may still be open over the window.
void WindowScriptLayer::warnOfUndo(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, &window_);
    box->setObjectName(QStringLiteral("undo_problems"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Undo names the batch it takes back; with none of this window's, it is off.
void WindowScriptLayer::showUndoable()
{
    Ui::MainWindow& ui = window_.ui();
    const bool undoable = !batchJournal_.isEmpty();
    const QString tip = undoable ? tr("Undo batch %1, renamed in this window at %2")
                                       .arg(JournalStore::batchId(batchJournal_),
                                            QLocale().toString(JournalStore::appliedAt(batchJournal_).toLocalTime().time()))
                                 : tr("Nothing renamed in this window is left to undo");
    ui.undo->setToolTip(toolTipWithShortcut(tip, *ui.action_undo));
    ui.undo->setEnabled(undoable);
    ui.action_undo->setEnabled(undoable);
    ui.action_undo->setToolTip(tip);
}

HistoryDialog* WindowScriptLayer::showHistory()
{
    auto* dialog = new HistoryDialog(journals_, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &HistoryDialog::undoRequested, this, &WindowScriptLayer::undoBatch);
    dialog->open();
    return dialog;
}

bool WindowScriptLayer::showPlaceholderProblems()
{
    bool fine = true;
    for (const auto& [field, problem] : {std::pair{window_.ui().prefix, prefixProblem_}, std::pair{window_.ui().suffix, suffixProblem_}}) {
        const std::optional<QString> reason = placeholderProblem(field->text(), engine_);
        problem->show(reason.value_or(QString()));
        fine = fine && !reason;
    }
    return fine;
}

std::pair<qsizetype, qsizetype> WindowScriptLayer::rowsOnScreen() const
{
    const QTableView* view = window_.ui().fileTable;
    const qsizetype first = std::max(view->rowAt(0), 0);
    const int bottom = view->rowAt(view->viewport()->height() - 1);
    const qsizetype last = bottom >= 0 ? bottom : model_->numberOfRows() - 1;
    return {first, std::max<qsizetype>(last - first + 1, 0)};
}

void WindowScriptLayer::previewTable()
{
    // A job's outcome brings the table up to date when it ends.
    if (busy() || !preview_)
        return;
    Ui::MainWindow& ui = window_.ui();
    ui.rename->setEnabled(false);
    model_->setNamesStale();
    if (!showPlaceholderProblems()) {
        preview_->cancel();
        showStatus(tr("No new names"), tr("A placeholder cannot be filled in: see the marked field."));
        return;
    }
    if (!engine_.display_realtime_preview || model_->numberOfRows() == 0) {
        preview_->cancel();
        if (model_->numberOfRows() > 0)
            showStatus(tr("The new names are out of date"), tr("Update makes them again."));
        return;
    }
    const auto [first, count] = rowsOnScreen();
    preview_->start({currentRules(), model_->records(), first, count, dateNow()});
}

void WindowScriptLayer::showShownNames(ShownNames shown)
{
    searchProblem_->show(shown.searchProblem.value_or(QString()));
    if (shown.searchProblem || shown.otherProblem) {
        refuseNames(shown.searchProblem ? tr("The search pattern cannot be used: see the marked field.")
                                        : *shown.otherProblem);
    } else {
        model_->takeShownNames(shown.first, shown.rows);
        showStatus(tr("Computing new names"), QString());
    }
    Q_EMIT shownRowsPreviewed();
}

bool WindowScriptLayer::previewPending() const
{
    return preview_->pending();
}

QString WindowScriptLayer::fieldProblem(const QWidget* field) const
{
    const Ui::MainWindow& ui = window_.ui();
    const std::pair<const QWidget*, const FieldProblem*> problems[] = {
        {ui.prefix, prefixProblem_}, {ui.suffix, suffixProblem_}, {ui.search_1, searchProblem_}};
    for (const auto& [shown, problem] : problems)
        if (shown == field)
            return problem->reason();
    return QString();
}

// ---- Listing options that take effect at once ----

void WindowScriptLayer::connectListingOptions()
{
    Ui::MainWindow& ui = window_.ui();
    relistTimer_ = new QTimer(this);
    relistTimer_->setSingleShot(true);
    connect(relistTimer_, &QTimer::timeout, this, &WindowScriptLayer::relist);
    // A ticked option lists once the event that ticked it is over (a Choose Folder right after
    // lists with it anyway); a typed filter lets the typing settle first.
    const auto relistIn = [this](int milliseconds) { return [this, milliseconds] { relistTimer_->start(milliseconds); }; };
    for (QCheckBox* option : {ui.descend_all, ui.folder_rows, ui.show_unmatched, ui.long_names_only, ui.use_exif_date,
                              ui.list_hidden, ui.filter_match_case})
        connect(option, &QCheckBox::toggled, this, relistIn(0));
    for (QLineEdit* filter : {ui.filter_extensions, ui.filter_type_codes, ui.filter_include, ui.filter_exclude,
                              ui.filter_include_re, ui.filter_exclude_re}) {
        connect(filter, &QLineEdit::textChanged, this, relistIn(400));
        // Enter or leaving the field lists at once.
        connect(filter, &QLineEdit::editingFinished, this, [this] {
            if (relistTimer_->isActive()) {
                relistTimer_->stop();
                relist();
            }
        });
    }
    connect(ui.max_depth, &QSpinBox::valueChanged, this, relistIn(400));
    // Whether ".tar.gz" is one extension changes what an extension filter lets through.
    connect(ui.extension_box->findChild<QCheckBox*>(QStringLiteral("double_extensions")), &QCheckBox::toggled, this,
            [this, filter = ui.filter_extensions] {
                if (!filter->text().trimmed().isEmpty())
                    relistTimer_->start(0);
            });
}

void WindowScriptLayer::relist()
{
    if (listedPaths_.isEmpty())
        return;
    if (busy()) {
        relistAfterJob_ = true;
        return;
    }
    startListing(listedPaths_, [this](ItemRecords rows) {
        changeTable([&] { model_->setRecords(inFormerOrder(std::move(rows), model_->records())); });
        // A sorted table is sorted again by the data the new listing read.
        if (sortColumn_ >= 0)
            sortBy(sortColumn_, sortOrder_);
        else
            rowsChanged();
        showStatus(tr("Items listed: %1").arg(number(model_->numberOfRows())), listedPaths_.join(u", "));
    });
}
