#include "items/Listing.h"

#include "engine/VOKApplication.h"
#include "items/ItemList.h"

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

} // namespace

std::optional<ItemRecords> listRows(const VOKApplication& engine, const QStringList& paths, const ListingOptions& options,
                                    ProgressSink& sink, ListedNames* names)
{
    ItemList list;
    list.typeCodes = filterOrNone(options.typeCodes);
    list.extensions = filterOrNone(withoutLeadingDots(options.extensions));
    list.long_names_only = options.longNamesOnly;
    list.descend_all = options.descendAll;
    list.folder_rows = options.folderRows;
    list.show_unmatched = options.showUnmatched;
    list.honour_stop = true;
    list.file_status = options.fileStatus;
    list.listed_names = names;

    ItemRecords rows;
    for (const QString& path : paths) {
        list.items = {path};
        // A folder given by the user is entered but is no row of its own; a file is one row.
        list.chosen_folder = engine.isFolder(path) ? path : QString();
        std::optional<ItemRecords> listed = engine.parseItems(list, sink, options.exifDates);
        if (!listed)
            return std::nullopt;
        if (rows.isEmpty())
            rows = std::move(*listed);
        else
            rows += *listed;
    }
    rows.squeeze();
    return rows;
}
