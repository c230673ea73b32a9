// WindowScriptLayer: the window's controller, driving the engine as the script layer does.
#pragma once

#include "batch/JournalStore.h"
#include "platform/ItemRecord.h"

#include <QObject>
#include <QStringList>

#include <memory>

class ItemTableModel;
struct Journal;
struct UndoResult;
class MainWindow;
class QMenu;
class VOKApplication;
struct WindowOutlets;

/// One call of the listing: an item, and the folder it was found in when that was chosen.
struct ListingStep {
    QString item;
    QString chosenFolder;
};

/// Connects the window to the engine and carries out what the user asks for, calling the
/// engine in its fixed order: the row-drag registration once; parseItems to fill the table;
/// getConstantData immediately before makeReplacementNames; every rename through the batch
/// component, which moves with renameFile. Long work shows progress, keeps the window
/// painting and, for listings and namings, answers Stop. Main thread only.
class WindowScriptLayer final : public QObject {
    Q_OBJECT
public:
    /// Wires `window` to `engine`, restores the saved preferences and shows the preview.
    /// Batches are journalled in `journals`.
    WindowScriptLayer(VOKApplication& engine, MainWindow& window, JournalStore journals = JournalStore::standard());
    /// Clears the engine's outlets. The preferences are saved when the window closes.
    ~WindowScriptLayer() override;

    /// The table's rows.
    ItemTableModel& table() { return *model_; }

    /// Lists `folder` (a file becomes one row; "~" and relative paths are understood) into the
    /// table in place of its rows, with the window's listing options. False, with the rows as
    /// they were, when the user stopped it.
    bool chooseFolder(const QString& folder);
    /// Adds the rows of `paths` before row `at` (at the end when past it); a folder is listed
    /// as a chosen folder. False, with nothing added, when the user stopped it.
    bool addPaths(const QStringList& paths, qsizetype at);
    /// Computes every row's new name and marks what a rename would do with each row. False
    /// when the user stopped it; the new names are then those of before.
    bool updateNames();
    /// Renames the included rows as the table shows them, and marks each row's outcome. False
    /// when nothing was renamed.
    bool renameItems();
    /// Takes back the last batch renamed; the table follows. False when nothing was restored.
    bool undoLastRename();
    /// Asks the listing or naming in progress to stop.
    void stop();
    /// Recomputes the preview from the current rules, as an edit of the prefix does.
    void refreshPreview();

private:
    void connectWindow();
    void connectRuleRefreshes();
    void setUpTable();
    void chooseFolderWithDialog();
    void addFilesWithDialog();
    void sortByHeader(int column);
    std::optional<ItemRecords> listPaths(const QStringList& paths);
    QList<ListingStep> listingWork(const QStringList& paths) const;
    ItemRecords listWork(const QList<ListingStep>& work);
    void showPlan();
    // Shows why no names were made and keeps the batch from being applied; false.
    bool refuseNames(const QString& reason);
    void applyUndoToTable(const Journal& journal, const UndoResult& result);
    void showSample();
    void showStatus(const QString& upper, const QString& lower);
    void rowsChanged();
    void forgetSortColumn();

    VOKApplication& engine_;
    MainWindow& window_;
    JournalStore journals_;
    ItemTableModel* model_;
    std::unique_ptr<WindowOutlets> outlets_;
    std::unique_ptr<QMenu> prefixMenu_;
    std::unique_ptr<QMenu> suffixMenu_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
