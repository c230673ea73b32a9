/*
 * Builds the rows of a batch from names the user wrote out. rowsOfListFile reads a list file or
 * standard input, finds each named item's own row through the engine and gives it the line's new
 * name. rowsNamedInEditor writes the included rows' names to a temporary file, runs the editor and
 * reads one new name a line back. Both pass their lines to renameListProblem and return rows only
 * when it finds nothing. listModeConflict tells which other options either mode would pass over.
 */
#include "cli/RowsFromList.h"

#include "cli/EditorCommand.h"
#include "cli/OptionRules.h"
#include "cli/PathArgument.h"
#include "cli/RenameList.h"
#include "engine/VOKApplication.h"
#include "items/ItemList.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The bytes of the list file, or why it cannot be read.
std::variant<QByteArray, QString> listFileBytes(const QString& file)
{
    // Opened by its bytes, which need not be UTF-8.
    const int descriptor = file == u"-" ? dup(STDIN_FILENO) : open(textToFileName(file).constData(), O_RDONLY | O_CLOEXEC);
    // Standard input is duplicated so that AutoCloseHandle closes the copy and leaves descriptor 0
    // open; O_CLOEXEC keeps the list's descriptor out of any child process started later.
    QFile list;
    if (descriptor < 0 || !list.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QStringLiteral("--from-file cannot read %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno)));
    QByteArray bytes = list.readAll();
    if (list.error() != QFileDevice::NoError)
        return QStringLiteral("--from-file cannot read %1: %2").arg(file, list.errorString());
    return bytes;
}

// The one row of the item at `path`: a file's, or a folder's own (its entries are not listed).
ItemRecord rowOfItem(const VOKApplication& engine, const QString& path)
{
    // folder_rows is set for a folder so that the engine gives the folder's own row rather than
    // its entries; any result other than exactly one row yields an empty record.
    ItemList list;
    list.items = {path};
    list.folder_rows = engine.isFolder(path);
    const std::optional<ItemRecords> rows = engine.parseItems(list, ProgressSink::none(), false);
    return rows && rows->size() == 1 ? rows->front() : ItemRecord();
}

} // namespace

std::optional<QString> listModeConflict(const CliOptions& options, const VOKApplication& engine)
{
    const QString mode = options.fromFile ? QStringLiteral("--from-file") : QStringLiteral("--edit");
    // Naming rules are detected by comparing the rules built from these options with those built
    // from default options, so any option that changes them is refused, whichever it is.
    if (renameRulesOf(options, engine) != renameRulesOf(CliOptions(), engine))
        return QStringLiteral("%1 takes the new names from the list: naming rules (--prefix, --find, --case ...) "
                              "do not go with it").arg(mode);
    ListingOptions unlisted = listingOptionsOf(CliOptions());
    // Whether the dates are read follows the report asked for, which a list does not change.
    unlisted.fileStatus = listingOptionsOf(options).fileStatus;
    // Listing options are refused only with --from-file; with --edit the items still come from the
    // listing.
    if (options.fromFile && listingOptionsOf(options) != unlisted)
        return QStringLiteral("--from-file takes its items from the list: listing options (--recursive, "
                              "--include ...) do not go with it");
    return std::nullopt;
}

std::variant<ItemRecords, QString> rowsOfListFile(const VOKApplication& engine, const QString& file)
{
    auto bytes = listFileBytes(file);
    if (const auto* reason = std::get_if<QString>(&bytes))
        return *reason;
    const QString list = file == u"-" ? QStringLiteral("standard input") : file;
    auto read = readRenameList(std::get<QByteArray>(bytes));
    if (const auto* reason = std::get_if<QString>(&read))
        return QStringLiteral("%1, %2").arg(list, *reason);
    ItemRecords rows;
    QList<ListedName> names;
    // The first path that does not resolve ends the read with its line number; the checks across
    // lines run only once every item has its row.
    for (const ListedRename& rename : std::get<QList<ListedRename>>(read)) {
        const ResolvedPath item = resolvePathArgument(rename.item);
        if (!item.problem.isEmpty())
            return QStringLiteral("%1, line %2: %3").arg(list, QString::number(rename.line), item.problem);
        ItemRecord row = rowOfItem(engine, item.path);
        row.include = true;
        row.newName = rename.newName;
        names.append({rename.line, row.location, row.original, row.newName});
        rows.append(std::move(row));
    }
    if (auto problem = renameListProblem(names))
        return QStringLiteral("%1, %2").arg(list, *problem);
    return rows;
}

std::variant<ItemRecords, QString> rowsNamedInEditor(ItemRecords rows, const QStringList& editor)
{
    QList<qsizetype> edited;
    QStringList names;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Every row's new name starts as its own name, so a row left out of the editor keeps it.
        rows[i].newName = rows[i].original;
        if (rows[i].include) {
            edited.append(i);
            names.append(rows[i].original);
        }
    }
    // With no included row the editor is never run, and the rows come back with each new name
    // equal to its own.
    if (edited.isEmpty())
        return rows;
    auto text = namesForEditing(names);
    if (const auto* reason = std::get_if<QString>(&text))
        return *reason;
    // Made readable and writable by the user alone: the names of a user's files are theirs.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/nominex-names-XXXXXX.txt"));
    if (!file.open() || file.write(std::get<QByteArray>(text)) < 0 || !file.flush())
        return QStringLiteral("the list of names could not be written: %1").arg(file.errorString());
    // The file is closed so that the written bytes are on disk before the editor runs; it is
    // removed when file goes out of scope, after the edited text has been read.
    file.close();
    if (auto failure = runEditor(editor, file.fileName()))
        return *failure;
    // Read by its name: many editors save by putting a new file in the old one's place.
    QFile saved(file.fileName());
    if (!saved.open(QIODevice::ReadOnly))
        return QStringLiteral("the edited list could not be read: %1").arg(saved.errorString());
    auto read = readEditedNames(saved.readAll(), names.size());
    if (const auto* reason = std::get_if<QString>(&read))
        return *reason;
    const QStringList& newNames = std::get<QStringList>(read);
    QList<ListedName> checked;
    // Line k of the edited text belongs to the row at edited[k]: with rows 0 and 2 included and
    // row 1 left out, the second line names row 2. Lines are numbered from 1 for the messages.
    for (qsizetype line = 0; line < edited.size(); ++line) {
        ItemRecord& row = rows[edited[line]];
        row.newName = newNames[line];
        checked.append({line + 1, row.location, row.original, row.newName});
    }
    if (auto problem = renameListProblem(checked))
        return QStringLiteral("in the edited list, %1").arg(*problem);
    return rows;
}
