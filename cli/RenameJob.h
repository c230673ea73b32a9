// RenameJob: the steps of one nominex-cli run, in the order the engine wants them.
#pragma once

#include "batch/BatchPlan.h"
#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "platform/ItemRecord.h"

class RuleControls;
class TerminalProgress;
class VOKApplication;

/// Lists the PATHs, orders the rows, names them and plans or applies the renames, driving the
/// engine as the window does: parseItems, then getConstantData right before
/// makeReplacementNames, then every move through renameFile.
class RenameJob {
public:
    RenameJob(VOKApplication& engine, RuleControls& controls, TerminalProgress& progress, const CliOptions& options);

    /// The rows of every PATH, in the order of the PATHs and of each listing, then --sort and
    /// --reverse.
    ItemRecords listRows();
    /// The result records of naming `rows` with the rules of the command line.
    ItemRecords nameRows(ItemRecords rows);
    /// What renaming `named` would do, without changing anything.
    QList<RowReport> preview(ItemRecords named) const;
    /// Renames `named` on disk; the journal's path, or an error, goes to `journal`/`error`.
    QList<RowReport> apply(ItemRecords named, QString* journal, QString* error) const;

    /// Texts of the rows whose name kept a text unchanged where a script step failed.
    QStringList namingWarnings(const ItemRecords& named) const;

private:
    BatchPlan plan(const ItemRecords& named) const;
    void sortRows(ItemRecords& rows) const;

    VOKApplication& engine_;
    RuleControls& controls_;
    TerminalProgress& progress_;
    const CliOptions& options_;
};
