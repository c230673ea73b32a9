// BatchPlan: what a batch of renames will do, worked out before anything on disk changes.
#pragma once

#include "batch/BatchRow.h"
#include "batch/NameCheck.h"
#include "batch/PlannedBatch.h"

#include <QList>

#include <functional>

class ListedNames;

/// Plans the renames of the included rows whose new name differs from the old one, looking at
/// the disk but changing nothing. Refused, each with its reason: a name faultOfNewName refuses;
/// an item that is not there (Vanished); the folder of the journals (JournalStore::standard) or
/// a folder above it (JournalFolder), or an item in it (InJournalFolder), as undo could no
/// longer find the journals; a second row for the same item (DuplicateItem) or onto the same
/// path (DuplicateTarget); a new path that holds an item which stays where it is (NameTaken).
/// The other rows are ordered so that every move finds its target free: items inside a folder
/// before the folder itself, each chain of renames from its free end, each cycle (and each
/// change of case alone, for file systems that ignore case) through a temporary name in the
/// same folder. In a folder whose file system ignores case (nameComparisonOf) two names that
/// differ in case alone are one path: two rows onto them are refused as onto one, and a new name
/// is taken by an item under it in any case.
/// With `newFolders` Made, a new name with "/" (faultOfNewPath) moves the item into that
/// subfolder of its folder (SubfolderPlan checks the way there), made by the batch where it is
/// missing (plan.newFolders); its new path meets the paths of the rows in that folder as theirs
/// meet each other.
BatchPlan planBatch(const QList<BatchRow>& rows, NewFolders newFolders = NewFolders::Refused);

/// Gives the batch row at an index.
using BatchRowSource = std::function<BatchRow(qsizetype row)>;

/// planBatch of the `rowCount` rows `rowAt` gives, so that a large batch need not be copied
/// into a list of batch rows first. `listed`, when given, holds the names of the rows' folders
/// listed in full a moment ago: a new name not among its folder's is taken as free without
/// asking the disk (a move never replaces, so a name taken since is still refused by its move).
BatchPlan planBatch(qsizetype rowCount, const BatchRowSource& rowAt, const ListedNames* listed = nullptr,
                    NewFolders newFolders = NewFolders::Refused);
