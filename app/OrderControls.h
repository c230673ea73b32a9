// OrderControls: the window's controls for companion files, sorts that read the items, and files with folders.
#pragma once

#include "items/RowSorting.h"

#include <QObject>

class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;

namespace Ui {
class MainWindow;
}

/// Check boxes beside the listing and counting options (files and folders together, sorts
/// within each folder, companion files named as one) and a Sort menu of the orders no column
/// shows: the times items were last read or changed and a metadata tag. Choosing one of those
/// asks for the sort by sortRequested; the script layer makes it.
class OrderControls final : public QObject {
    Q_OBJECT
public:
    /// Adds the controls to the window of `ui` and the Sort menu to `menuBar`.
    OrderControls(Ui::MainWindow& ui, QMenuBar& menuBar);

    /// Whether the listing makes rows of files and folders alike.
    bool filesAndFolders() const;
    /// Whether each sort keeps within each folder.
    bool perFolder() const;
    /// Whether companion files are named as one.
    bool pairCompanions() const;

    QCheckBox& filesAndFoldersBox() { return *filesAndFolders_; }
    QCheckBox& perFolderBox() { return *perFolder_; }
    QCheckBox& pairCompanionsBox() { return *pairCompanions_; }

    /// Asks for a sort by `by`, in the direction the menu's Descending says and within folders
    /// as the check box says.
    void sortBy(const SortBy& by);
    /// Sets the direction the menu's sorts take.
    void setDescending(bool descending);

Q_SIGNALS:
    /// The user asked for the rows to be sorted so.
    void sortRequested(const RowSort& sort);

private:
    void askForMetadataTag();

    QCheckBox* filesAndFolders_;
    QCheckBox* perFolder_;
    QCheckBox* pairCompanions_;
    QAction* descending_ = nullptr;
    QMenu* menu_;
};
