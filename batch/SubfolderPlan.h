// SubfolderPlan: how a plan checks new names that lead into subfolders ("sub/x.txt").
#pragma once

#include "batch/PathIndex.h"
#include "batch/PlannedBatch.h"
#include "platform/OpenFolders.h"

#include <QHash>

/// The checks on disk of the rows whose new names lead into subfolders of their folders, where
/// they move their items to, and the folders their moves need made.
class SubfolderPlan {
public:
    /// Refuses each planned row whose new name leads into subfolders where it may not: through a
    /// folder that is there as a symbolic link (FolderIsLink) or as anything but a folder
    /// (FolderIsNotAFolder), or that is the original or new path of a planned row, its own item
    /// included (FolderMovedByBatch): a folder the batch moves could not be told from the one
    /// meant. Notes which folders on the way are missing, to be made.
    void check(BatchPlan& plan, OpenFolders& open);

    /// The folders and last names the rows still planned move their items to, each folder
    /// numbered in `folders`, whose comparisons are set: a name is keyed as its folder compares.
    SubfolderTargets targets(const BatchPlan& plan, RowFolders& folders) const;

    /// Lists the missing folders in `plan.newFolders`, each under the first row whose step
    /// needs it, in the order of the steps.
    void listNewFolders(BatchPlan& plan) const;

private:
    // The rows whose new names lead into subfolders: how many of their folders were there.
    QHash<qsizetype, qsizetype> m_foldersThere;
};
