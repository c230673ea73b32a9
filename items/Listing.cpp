#include "items/Listing.h"

#include "engine/VOKApplication.h"
#include "items/ItemList.h"
#include "items/OneRowPerItem.h"

namespace {

// One entry holding "" means "no filter" to the listing.
QStringList filterOrNone(const QStringList& entries)
{
    return entries.isEmpty() ? QStringList{QString()} : entries;
}

// Extensions as the listing compares them: without the dots a user may type before them.
QStringList withoutLeadingDots(QStringList extensions)
{
    for (QString& extension : extensions) {
        qsizetype dots = 0;
        while (dots < extension.size() && extension.at(dots) == u'.')
            ++dots;
        extension.remove(0, dots);
    }
    extensions.removeAll(QString());
    return extensions;
}

// Leaves out the rows whose names fail the name filters, or with the unmatched shown marks them
// not included, as the listing does with the rows that fail its other filters. Why not, when
// the filters cannot tell.
std::optional<QString> filterByName(const VOKApplication& engine, const ListingOptions& options, ItemRecords& rows)
{
    if (options.names.keepAll())
        return std::nullopt;
    QStringList names;
    names.reserve(rows.size());
    for (const ItemRecord& row : rows)
        names.append(row.original);
    // The patterns' time budget is the listing's own, not what the last naming left of it.
    engine.user_code->startBatch();
    auto kept = namesKept(*engine.user_code, options.names, names);
    if (const auto* failure = std::get_if<QString>(&kept))
        return *failure;
    const QList<bool>& verdicts = std::get<QList<bool>>(kept);
    if (options.showUnmatched && (!options.folderRows || options.filesAndFolders)) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!verdicts[i])
                rows[i].include = false;
        return std::nullopt;
    }
    qsizetype i = 0;
    rows.removeIf([&verdicts, &i](const ItemRecord&) { return !verdicts[i++]; });
    return std::nullopt;
}

} // namespace

ListedRows listRows(const VOKApplication& engine, const QStringList& paths, const ListingOptions& options,
                    ProgressSink& sink, ListedNames* names)
{
    ItemList list;
    list.typeCodes = filterOrNone(options.typeCodes);
    list.extensions = filterOrNone(withoutLeadingDots(options.extensions));
    list.extensions_ignore_case = true;
    list.double_extensions = options.doubleExtensions;
    list.long_names_only = options.longNamesOnly;
    list.descend_all = options.descendAll || options.maxDepth.has_value();
    list.folder_rows = options.folderRows || options.filesAndFolders;
    list.show_unmatched = options.showUnmatched;
    list.honour_stop = true;
    list.file_status = options.fileStatus;
    list.with_hidden = options.hidden;
    list.max_depth = options.maxDepth;
    list.listed_names = names;
    // Files and folders together: folder rows, and the files as without them.
    list.files_too = options.filesAndFolders;

    ItemRecords rows;
    for (const QString& path : paths) {
        list.items = {path};
        // A folder given by the user is entered but is no row of its own; a file is one row.
        list.chosen_folder = engine.isFolder(path) ? path : QString();
        std::optional<ItemRecords> listed = engine.parseItems(list, sink, options.exifDates);
        if (!listed)
            return {};
        if (rows.isEmpty())
            rows = std::move(*listed);
        else
            rows += *listed;
    }
    // A file given beside its folder, or a folder given twice, would be two rows of one item,
    // and the second would be refused as renaming an item another row renames.
    if (paths.size() > 1)
        keepOneRowPerItem(rows);
    if (auto failure = filterByName(engine, options, rows))
        return {std::nullopt, std::move(failure)};
    rows.squeeze();
    return {std::move(rows), std::nullopt};
}
