// Item list: the nine values that say what a listing gathers and how.
#pragma once

#include "platform/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

class ListedNames;

/// What `parseItems` lists, in the list's order of positions.
struct ItemList {
    QStringList items;           ///< 0: paths of files and folders to turn into rows
    QStringList typeCodes;       ///< 1: four-character type codes; files of these types match
    QStringList extensions;      ///< 2: extensions without the dot; files with these match
    bool long_names_only = false; ///< 3: files match by a name of 32 or more code units alone
    bool descend_all = false;    ///< 4: descend into every folder met
    bool folder_rows = false;    ///< 5: folders become rows; files match only through a filter
    bool show_unmatched = false; ///< 6: files that do not match become rows that are not included
    bool honour_stop = false;    ///< 7: test the stop flag before each item
    QString chosen_folder;       ///< 8: never a row, always descended into
    /// No position: read each file's dates and size. Without, a file row of a folder's listing
    /// has no dates and size 0, and its identity from the listing where the file system gives it.
    bool file_status = true;
    /// No position: extensions match whatever the case of their letters.
    bool extensions_ignore_case = false;
    /// No position: a file whose name ends in a double extension of the table (".tar.gz") has
    /// that extension too, beside the text after its last dot ("gz"), as a rule that keeps it
    /// whole splits it.
    bool double_extensions = false;
    /// No position: hidden entries (a leading dot, the invisible flag, a line of the hidden-names
    /// file) are listed as any other.
    bool with_hidden = false;
    /// No position: how many levels of subfolders below a folder given are entered; nothing: all.
    std::optional<int> max_depth;
    /// No position: where set, each folder whose entries are all read leaves their names there
    /// (where it compares names exactly).
    ListedNames* listed_names = nullptr;
    /// No position: with folder rows, files are rows too, matched as they are without folder
    /// rows: files and folders in one listing.
    bool files_too = false;

    /// The nine entries with the list, boolean and text readings. Throws std::out_of_range for
    /// a shorter list and Exception (NSInvalidArgumentException) when one of the first three is
    /// not a list or the ninth is not a text.
    static ItemList fromList(const ValueList& list);
};
