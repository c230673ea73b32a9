// WindowScriptLayer: the window's controller, driving the engine as the script layer does.
#pragma once

#include "app/WindowJobs.h"
#include "engine/RenameRules.h"
#include "batch/JournalStore.h"
#include "platform/ItemRecord.h"
#include "platform/ProgressSink.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class BusyScope;
class HistoryDialog;
class PresetMenu;
class FieldProblem;
class ItemTableModel;
class LivePreview;
struct ShownNames;
class QCheckBox;
class OrderControls;
struct RowSort;
class MainWindow;
class MatchChoiceBox;
class QMenu;
class QTimer;
class StepListEditor;
class VOKApplication;
class WindowWorker;
struct WindowOutlets;

/// Connects the window to the engine and carries out what the user asks for. The long work
/// (listing, naming with the plan of the names, renaming, undoing) runs as a job on the
/// worker thread, one at a time: the calls that start one read what it needs from the controls,
/// start it and return, and its outcome is shown when it arrives, followed by jobFinished.
/// While a job runs the window paints, scrolls and answers Stop, and takes nothing that
/// would start another job. Everything here runs on the window's thread.
class WindowScriptLayer final : public QObject {
    Q_OBJECT
public:
    /// Wires `window` to `engine`, restores the saved preferences and shows the preview.
    /// Batches are journalled in `journals`.
    WindowScriptLayer(VOKApplication& engine, MainWindow& window, JournalStore journals = JournalStore::standard());
    /// Stops a running job and waits for it, then clears the engine's outlets. The preferences
    /// are saved when the window closes.
    ~WindowScriptLayer() override;

    /// The table's rows.
    ItemTableModel& table() { return *model_; }
    /// Whether a job runs.
    bool busy() const;

    /// Starts listing `folder` (a file becomes one row; "~" and relative paths are understood)
    /// with the window's listing options; the rows take the table's place when it ends, and a
    /// stopped listing leaves the table as it was. False when no job started.
    bool chooseFolder(const QString& folder);
    /// Starts listing `paths`, whose rows go before row `at` (at the end when past it); a
    /// folder is listed as a chosen folder. False when no job started.
    bool addPaths(const QStringList& paths, qsizetype at);
    /// Starts computing every row's new name and marking what a rename would do with each
    /// row; a stopped naming leaves the names of before. False when no job started.
    bool updateNames();
    /// Starts renaming the included rows as the table shows them; each row is marked with its
    /// outcome. False when no job started.
    bool renameItems();
    /// Starts taking back the batch this window renamed last (not one of another window or of
    /// the command line); the table follows. False, with a word in the status bar, when there
    /// is nothing to undo or a job runs.
    bool undoLastRename();
    // ---- History and presets ----
    /// The journal of the batch Undo takes back, or "" when this window has none to undo.
    QString undoableJournal() const { return batchJournal_; }
    /// Starts taking back the batch of `journal`, any batch of the history; the table follows.
    /// False when a job runs.
    bool undoBatch(const QString& journal);
    /// Opens the History dialog, whose Undo Batch undoes the batch chosen.
    HistoryDialog* showHistory();
    /// The Presets menu.
    PresetMenu& presetMenu() { return *presetMenu_; }
    /// The rules the controls give now, as Update names by them and a preset keeps them.
    RenameRules currentRules() const;
    // ----
    /// Asks the running listing or naming to stop.
    void stop();
    /// Recomputes the preview from the current rules, as an edit of the prefix does: the sample
    /// name at once, and the table's new names by the live preview (while it is on).
    void refreshPreview();
    /// Whether the live preview of the table runs or waits to run.
    bool previewPending() const;
    /// The reason shown under the prefix, the suffix or the search field; empty when none is.
    QString fieldProblem(const QWidget* field) const;
    /// The list of steps on the old name under the rules.
    StepListEditor& stepList() { return *stepList_; }
    /// Which matches the search replaces, beside its fields.
    MatchChoiceBox& replaceMatches() { return *replaceMatches_; }
    /// The controls of companion files, sorts that read the items, and files with folders.
    OrderControls& orderControls() { return *order_; }
    /// Starts sorting the rows by `sort`, reading what it needs from the items; a stopped sort
    /// leaves the rows as they were. False when no job started.
    bool sortRows(const RowSort& sort);

Q_SIGNALS:
    /// The job a call started has ended and its outcome is shown. `done` is false when it was
    /// stopped, refused or changed nothing: when a listing or a naming left the table as it
    /// was, a rename renamed nothing, an undo restored nothing.
    void jobFinished(bool done);
    /// The live preview named the rows on screen (or found why nothing can be named).
    void shownRowsPreviewed();
    /// The live preview named and checked every row: the table is current.
    void tablePreviewed();

private:
    void connectWindow();
    void connectRuleRefreshes();
    void setUpStepList();
    void setUpReplaceMatches();
    void setUpTable();
    void chooseFolderWithDialog();
    void addFilesWithDialog();
    void sortByHeader(int column);
    void sortBy(int column, Qt::SortOrder order);
    // Runs `work` on the worker thread, the window busy meanwhile; `show` takes its result.
    template <typename Work, typename Show>
    void startJob(bool stoppable, Work work, Show show);
    void showProgress(const WorkProgress& report);
    // Lists `paths` in a job, without rows of the items `held` has rows of; `take` puts the rows
    // into the table unless it was stopped.
    void startListing(const QStringList& paths, std::function<void(ItemRecords)> take, ItemRecords held = {});
    bool showNames(NamedTable named);
    // Shows why no names were made and keeps the batch from being applied; false.
    bool refuseNames(const QString& reason);
    bool showRenamed(RenamedTable renamed);
    bool showRestored(RestoredTable restored);
    // Makes `change` to the table; what the table lets go of is freed on the worker thread.
    template <typename Change>
    void changeTable(Change change);
    void showSample();
    void refreshSample();
    // ---- The live preview of the table ----
    void setUpLivePreview();
    void previewTable();
    // Shows the placeholder problems of the prefix and suffix at their fields; false when there are any.
    bool showPlaceholderProblems();
    std::pair<qsizetype, qsizetype> rowsOnScreen() const;
    void showShownNames(ShownNames shown);
    // ---- Listing options that take effect at once ----
    void connectListingOptions();
    // Lists again what the table was listed from, keeping the rows' order.
    void relist();
    void showStatus(const QString& upper, const QString& lower);
    void rowsChanged();
    void forgetSortColumn();
    // History and presets.
    void setUpHistoryAndPresets();
    void showUndoable();
    void warnOfUndo(const QString& title, const QString& text);

    VOKApplication& engine_;
    MainWindow& window_;
    JournalStore journals_;
    ItemTableModel* model_;
    std::unique_ptr<WindowOutlets> outlets_;
    std::unique_ptr<QMenu> prefixMenu_;
    std::unique_ptr<QMenu> suffixMenu_;
    QCheckBox* makeFolders_ = nullptr; // whether a "/" in a new name makes folders; the window owns it
    std::unique_ptr<WindowWorker> worker_;
    std::unique_ptr<BusyScope> busy_;
    StepListEditor* stepList_ = nullptr; ///< owned by its box in the window
    // History and presets.
    QString batchJournal_; ///< the journal of the batch this window renamed last, while undoable
    std::unique_ptr<PresetMenu> presetMenu_;
    std::unique_ptr<LivePreview> preview_;
    // Owned by their fields.
    FieldProblem* prefixProblem_ = nullptr;
    FieldProblem* suffixProblem_ = nullptr;
    FieldProblem* searchProblem_ = nullptr;
    QStringList listedPaths_;          ///< what the table was listed from, for a re-listing
    QTimer* relistTimer_ = nullptr;    ///< lets a typed filter settle before the re-listing
    bool relistAfterJob_ = false;      ///< an option changed while a job ran
    std::optional<int> sortAfterJob_;  ///< a header clicked while a job ran
    MatchChoiceBox* replaceMatches_ = nullptr; ///< owned by the name box in the window
    std::unique_ptr<OrderControls> order_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
