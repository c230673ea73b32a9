#include "app/WindowScriptLayer.h"

#include "app/BusyScope.h"
#include "app/ItemTableModel.h"
#include "app/MainWindow.h"
#include "app/OrderControls.h"
#include "app/PlaceholderMenu.h"
#include "app/StepListEditor.h"
#include "app/WindowOutlets.h"
#include "app/WindowPreferences.h"
#include "app/WindowWorker.h"
#include "engine/NameMaker.h"
#include "engine/StepChain.h"
#include "engine/VOKApplication.h"
#include "items/DraggableDataSource.h"
#include "items/Listing.h"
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

// Files and folders together, which a check box of the order controls asks for.
ListingOptions listingOptionsWith(ListingOptions options, const OrderControls& order)
{
    options.filesAndFolders = order.filesAndFolders();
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
    WindowPreferences::restore(window);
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
    // The job works from the engine: it ends before anything of the engine changes.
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
    // The list goes into the rules the engine gives, so the preview and Update name by it.
    connect(stepList_, &StepListEditor::stepsChanged, this, [this] {
        engine_.name_steps = stepList_->steps();
        refreshPreview();
    });
    stepList_->setSteps(StepListEditor::savedSteps());
}

// ----

void WindowScriptLayer::refreshPreview()
{
    NotificationCenter::defaultCenter().postNotification({controlTextDidChangeNotification, &outlets_->prefix});
}

void WindowScriptLayer::showSample()
{
    const QString sample = engine_.sample_name;
    stepList_->setSample(NameMaker::nameWithoutExtension(sample), [&engine = engine_](const NameSteps& steps, const QString& base) {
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
    busy_ = std::make_unique<BusyScope>(window_, *model_, stoppable);
    worker_->start(std::move(work), [this, show = std::move(show)](auto result) {
        busy_.reset();
        Q_EMIT jobFinished(show(std::move(result)));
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
    window_.ui().source_folder->setText(folder);
    startListing({folder}, [this, folder](ItemRecords rows) {
        changeTable([&] { model_->setRecords(std::move(rows)); });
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
    startListing(paths, [this, at](ItemRecords rows) {
        const qsizetype added = rows.size();
        model_->insertRecords(at, rows);
        worker_->discard(std::move(rows));
        rowsChanged();
        showStatus(tr("Items added: %1").arg(number(added)), QString());
    });
    return true;
}

void WindowScriptLayer::startListing(const QStringList& paths, std::function<void(ItemRecords)> take)
{
    showStatus(tr("Listing…"), QString());
    startJob(
        true,
        [&engine = engine_, paths, options = listingOptionsWith(listingOptions(window_.ui()), *order_)](ProgressSink& sink) {
            return listRows(engine, paths, options, sink);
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
    // The rules as the controls give them now; the naming starts the counters at their start values.
    RenameRules rules = engine_.rulesFromControls();
    rules.skippedRowsAdvanceCounters = window_.ui().count_skipped->isChecked();
    rules.numberPerFolder = window_.ui().number_per_folder->isChecked();
    rules.skipTaken = window_.ui().skip_taken->isChecked();
    rules.pairCompanions = order_->pairCompanions();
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
    if (busy())
        return false;
    showStatus(tr("Renaming"), QString());
    startJob(
        false,
        [rows = model_->records(), journals = journals_](ProgressSink& sink) mutable {
            return renameRows(std::move(rows), journals, sink);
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
    window_.ui().undo->setEnabled(!batch.journal.isEmpty());
    showStatus(tr("Items renamed: %1").arg(number(renamed.renamed)),
               renamed.failed > 0 ? tr("Not renamed: %1, see the Status column").arg(number(renamed.failed))
                                  : QString());
    refreshPreview();
    return renamed.renamed > 0;
}

bool WindowScriptLayer::undoLastRename()
{
    if (busy())
        return false;
    const QStringList undoable = journals_.journals();
    if (undoable.isEmpty()) {
        showStatus(tr("Nothing to undo"), QString());
        window_.ui().undo->setEnabled(false);
        return false;
    }
    showStatus(tr("Undoing the last rename"), QString());
    startJob(
        false,
        [journal = journals_.pathOf(undoable.first()), rows = model_->records()](ProgressSink& sink) mutable {
            return undoRows(journal, std::move(rows), sink);
        },
        [this](RestoredTable restored) { return showRestored(std::move(restored)); });
    return true;
}

bool WindowScriptLayer::showRestored(RestoredTable restored)
{
    const UndoResult& undo = restored.undo;
    window_.ui().undo->setEnabled(!journals_.journals().isEmpty());
    if (!undo.error.isEmpty()) {
        QMessageBox::warning(&window_, tr("Nothing was undone"), undo.error);
        return false;
    }
    if (restored.tableFollowed) {
        changeTable([&] {
            model_->updateRecords(std::move(restored.rows));
            model_->setMarks(std::move(restored.marks));
        });
        window_.ui().rename->setEnabled(false);
        refreshPreview();
    }
    showStatus(tr("Items restored: %1").arg(number(undo.restored)),
               undo.problems.isEmpty() ? QString() : tr("Not restored: %1").arg(number(undo.problems.size())));
    if (!undo.problems.isEmpty()) {
        QStringList lines;
        for (const UndoProblem& problem : undo.problems.mid(0, 10))
            lines.append(problem.original % u": " % problem.reason);
        QMessageBox::warning(&window_, tr("Some items could not be restored"), lines.join(u'\n'));
    }
    return undo.restored > 0;
}

void WindowScriptLayer::stop()
{
    worker_->stop();
}

void WindowScriptLayer::sortByHeader(int column)
{
    if (busy())
        return;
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
