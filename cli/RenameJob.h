// RenameJob: the steps of one nominex-cli run, in the order the engine wants them.
#pragma once

#include "batch/BatchPlan.h"
#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "platform/ItemRecord.h"

class RuleControls;
class TerminalProgress;
class VOKApplication;

/// What applying a batch left besides its rows: see BatchResult.
struct AppliedBatch {
    QString journal;            ///< the journal to undo it by, or ""
    QString error;              ///< why nothing was renamed or the batch stopped, or ""
    qsizetype checkedMoves = 0; ///< moves made by a plain rename after a check
};

/// Lists the PATHs, orders the rows, names them and plans or applies the renames, driving the
/// engine as the window does: parseItems, then getConstantData right before
/// makeReplacementNames, then every move through moveWithoutReplacing, renameFile's move.
class RenameJob {
public:
    RenameJob(VOKApplication& engine, RuleControls& controls, TerminalProgress& progress, const CliOptions& options);

    /// The rows of every PATH, in the order of the PATHs and of each listing, then in the window's
    /// order of --sort (descending with --reverse), or the listing backwards for --reverse alone.
    ItemRecords listRows();
    /// The result records of naming `rows` with the rules of the command line.
    ItemRecords nameRows(ItemRecords rows);
    /// What renaming `named` would do, without changing anything.
    QList<RowReport> preview(ItemRecords named) const;
    /// Renames `named` on disk; the journal's path, an error and the checked moves go to `applied`.
    QList<RowReport> apply(ItemRecords named, AppliedBatch* applied) const;

    /// Texts of the rows whose name kept a text unchanged where a script step failed.
    QStringList namingWarnings(const ItemRecords& named) const;

private:
    BatchPlan plan(const ItemRecords& named) const;

    VOKApplication& engine_;
    RuleControls& controls_;
    TerminalProgress& progress_;
    const CliOptions& options_;
};
