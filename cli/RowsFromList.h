// RowsFromList: the rows of a batch whose new names the user wrote out, in a list file or an editor.
#pragma once

#include "cli/CommandLine.h"
#include "platform/ItemRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class VOKApplication;

/// Why options given beside --from-file or --edit would be passed over: naming rules, since the
/// list gives the names, and with --from-file listing options, since the list names the items.
/// Nothing when none is given.
std::optional<QString> listModeConflict(const CliOptions& options, const VOKApplication& engine);

/// The rows of the list file `file` ("-": standard input): each item it names one row (a folder
/// itself, not its entries), included, with the new name its line gives; or why nothing can be
/// renamed, naming the line (renameListProblem and an item that is not there among them).
std::variant<ItemRecords, QString> rowsOfListFile(const VOKApplication& engine, const QString& file);

/// `rows` named in the editor `editor`: the names of the included rows, one a line, go into a
/// temporary file only the user may read, the editor is run on it, and each line becomes its
/// row's new name (a row left out keeps its own); or why nothing can be renamed (the editor
/// failed, the line count changed, renameListProblem).
std::variant<ItemRecords, QString> rowsNamedInEditor(ItemRecords rows, const QStringList& editor);
