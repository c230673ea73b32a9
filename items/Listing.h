// Listing: the rows of the paths a user gives, the one listing both front ends call.
#pragma once

#include "items/NameFilter.h"
#include "platform/ItemRecord.h"
#include "platform/ProgressSink.h"

#include <QStringList>

#include <optional>

class ListedNames;
class VOKApplication;

/// What a listing gathers and how.
struct ListingOptions {
    QStringList typeCodes;       ///< four-character type codes; files of these types match; none: every file
    QStringList extensions;      ///< extensions (leading dots ignored); files with these match; none: every file
    bool longNamesOnly = false;  ///< files match by a name of 32 or more code units alone
    bool descendAll = false;     ///< enter every folder met, not only the ones given
    bool folderRows = false;     ///< folders become rows; files match only through a filter
    bool showUnmatched = false;  ///< files that do not match become rows that are left out
    bool exifDates = false;      ///< an image's capture date stands in for its creation date
    /// Read each file's dates and size. Without, a file's row in a folder's listing has no dates
    /// and size 0 (a row without a size is a folder's), and its identity from the listing where
    /// the file system gives it there: one question less for each file.
    bool fileStatus = true;
    /// The extension filter takes a double extension of the table (".tar.gz") whole, as the rules
    /// split a name that keep it whole; the text after its last dot ("gz") matches as well either way.
    bool doubleExtensions = true;

    // Filters by name and what the listing enters.
    NameFilters names;               ///< globs and patterns the rows' names must pass
    bool hidden = false;             ///< hidden entries (a leading dot, the invisible flag) become rows too
    std::optional<int> maxDepth;     ///< levels of subfolders entered below a folder given; implies descent

    // Files and folders together.
    bool filesAndFolders = false;    ///< folders become rows beside the files, which match as without folder rows
    friend bool operator==(const ListingOptions&, const ListingOptions&) = default;
};

/// What a listing gave.
struct ListedRows {
    std::optional<ItemRecords> rows; ///< nothing when the sink asked to stop or the listing failed
    std::optional<QString> failure;  ///< why it failed: a name pattern that does not compile or ran past its budget
};

/// The rows of `paths` in their order: a folder given is entered (it is no row of its own), a
/// file given is one row; each folder's entries in natural name order. An item that several
/// paths lead to is one row, where the first of them put it. A row whose name fails
/// the name filters is left out as one that fails the other filters is (shown, not included,
/// with `showUnmatched`); the patterns run as user code, confined, in a batch of their own.
/// Where `names` is given, each folder entered that compares names exactly leaves there the
/// names of all its entries.
ListedRows listRows(const VOKApplication& engine, const QStringList& paths, const ListingOptions& options,
                    ProgressSink& sink, ListedNames* names = nullptr);
