// RenameJob: the steps of one nominex-cli run, in the order the engine wants them.
#pragma once

#include "batch/BatchPlan.h"
#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "engine/NamingRun.h"
#include "engine/RenameRules.h"
#include "items/Listing.h"
#include "platform/ListedNames.h"
#include "platform/ItemRecord.h"

class TerminalProgress;
class VOKApplication;

/// What applying a batch left besides its rows: see BatchResult.
struct AppliedBatch {
    QString journal;            ///< the journal to undo it by, or ""
    QString error;              ///< why nothing was renamed or the batch stopped, or ""
    qsizetype checkedMoves = 0; ///< moves made by a plain rename after a check
};

/// Lists the PATHs, orders the rows, names them and plans or applies the renames: the steps of
/// the pipeline the window runs too (listRows, sortedRows, nameRows, planBatch, applyBatch),
/// called in order, every move through moveWithinFolder.
class RenameJob {
public:
    RenameJob(const VOKApplication& engine, TerminalProgress& progress, const CliOptions& options);

    /// The rules of the command line.
    const RenameRules& rules() const { return rules_; }

    /// The rows of every PATH, in the order of the PATHs and of each listing, then in the window's
    /// order of --sort (descending with --reverse), or the listing backwards for --reverse alone;
    /// or why the listing failed.
    ListedRows listRows();
    /// The named rows of `rows` by the rules of the command line.
    NamedRows nameRows(ItemRecords rows) const;
    /// What renaming `named` would do, without changing anything.
    ReportRows preview(ItemRecords named) const;
    /// Renames `named` on disk; the journal's path, an error and the checked moves go to `applied`.
    ReportRows apply(ItemRecords named, AppliedBatch* applied) const;

    /// Texts of the rows whose name kept a text unchanged where a script step failed.
    static QStringList namingWarnings(const NamedRows& named);

private:
    BatchPlan plan(const ItemRecords& named) const;

    const VOKApplication& engine_;
    TerminalProgress& progress_;
    const CliOptions& options_;
    RenameRules rules_;
    // The names of the folders listed, which the plan, made at once, takes as the folders' names.
    ListedNames listedNames_;
};
