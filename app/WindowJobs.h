// WindowJobs: the window's long work as functions of plain values, run on the worker thread.
#pragma once

#include "app/ItemTableModel.h"
#include "batch/BatchApply.h"
#include "batch/BatchUndo.h"
#include "batch/JournalStore.h"
#include "batch/NameCheck.h"
#include "engine/RenameRules.h"
#include "platform/Date.h"
#include "platform/ItemRecord.h"
#include "platform/ProgressSink.h"

#include <QList>
#include <QString>

#include <optional>

class VOKApplication;

/// Why `paths` cannot be listed: one names nothing, or names a folder that cannot be read;
/// nothing when every one can.
std::optional<QString> unlistablePath(const QStringList& paths);

/// What the table shows after Update: the named rows with the plan's mark of each.
struct NamedTable {
    ItemRecords rows;
    QList<RowMark> marks;
    qsizetype planned = 0;
    qsizetype refused = 0;
    std::optional<QString> userCodeFailure; ///< why no names were made: nothing may be applied
    bool stopped = false;                   ///< the user stopped it: the names are those of before
};

/// Names `rows` by `rules` and plans the batch of their new names. The pattern search is
/// checked first: one that cannot run names nothing.
NamedTable nameAndPlan(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                       std::optional<Date> givenDate, ProgressSink& sink);

/// The rows on screen named for a first look, before every row is; or why nothing can be named.
struct ShownNames {
    qsizetype first = 0;                  ///< the table row of the first of `rows`
    ItemRecords rows;                     ///< the rows from `first` on, named
    std::optional<QString> searchProblem; ///< the pattern search does not compile or cannot run
    std::optional<QString> otherProblem;  ///< a step of the chain or a metadata tag cannot apply
    bool stopped = false;                 ///< another preview took its place
};

/// Checks the rules as nameAndPlan does, then names the `count` rows of `rows` from `first` on
/// (see nameRowRange).
ShownNames nameShownRows(const VOKApplication& engine, const RenameRules& rules, const ItemRecords& rows,
                         qsizetype first, qsizetype count, std::optional<Date> givenDate, ProgressSink& sink);

/// What the table shows after a rename: each renamed row under its new name, every row marked.
struct RenamedTable {
    ItemRecords rows;
    QList<RowMark> marks;
    BatchResult batch;
    qsizetype renamed = 0;
    qsizetype failed = 0; ///< rows refused or failed: not renamed
};

/// Plans and applies the batch of the table's `rows`, journalled in `journals`, where a "/" in a
/// new name makes folders or not as `newFolders` says. A row renamed into a subfolder follows its
/// item there.
RenamedTable renameRows(ItemRecords rows, const JournalStore& journals, ProgressSink& sink,
                        NewFolders newFolders = NewFolders::Refused);

/// What the table shows after an undo: the rows whose items came back under their old names.
struct RestoredTable {
    ItemRecords rows;
    QList<RowMark> marks;
    UndoResult undo;
    bool tableFollowed = false; ///< the journal could be read, so the rows and marks follow it
};

/// Undoes the batch of the journal at `journal` and follows it in the table's `rows`.
RestoredTable undoRows(const QString& journal, ItemRecords rows, ProgressSink& sink);
