// Item parsing: the rows of the file table from the chosen files and folders.
#include "engine/VOKApplication.h"

#include "engine/NameSplit.h"
#include "items/ImageContent.h"
#include "items/file_attribute_additions.h"
#include "platform/DirectoryListing.h"
#include "platform/Exception.h"
#include "platform/FileAttributes.h"
#include "platform/Packages.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

QStringList textList(const Value& value, int position)
{
    if (value.kind() != Value::Kind::Array)
        throw Exception(Exception::invalidArgument,
                        QStringLiteral("item list position %1 is not a list").arg(position));
    QStringList texts;
    for (const Value& entry : value.array())
        texts.append(entry.toString());
    return texts;
}

// A filter list of exactly one empty entry is the window's way of saying "no filter".
bool isNoFilter(const QStringList& list)
{
    return list.size() == 1 && list.front().isEmpty();
}

// Names of this many code units or more pass the name-length test.
constexpr qsizetype longNameLength = 32;

// Whether files match only through a filter: when the rows are folders alone.
bool filesByFilterOnly(const ItemList& list)
{
    return list.folder_rows && !list.files_too;
}

// Whether the filter lists the extension of the file `name`: the text after its last dot, or,
// where double extensions are kept whole, the double extension it ends in ("tar.gz"), so that a
// filter by the last extension keeps every file it had.
bool extensionListed(const ItemList& list, const QString& name, const FileInformation& info)
{
    const Qt::CaseSensitivity sensitivity = list.extensions_ignore_case ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (list.extensions.contains(info.the_extension, sensitivity))
        return true;
    if (!list.double_extensions)
        return false;
    const QStringView whole = splitName(name, ItemKind::File, true).extension;
    return whole.size() > info.the_extension.size() + 1 && list.extensions.contains(whole.sliced(1), sensitivity);
}

bool fileMatches(const ItemList& list, const QString& name, const FileInformation& info)
{
    if (list.long_names_only)
        return name.size() >= longNameLength && list.folder_rows;
    const bool typeFilter = !isNoFilter(list.typeCodes);
    const bool extensionFilter = !isNoFilter(list.extensions);
    const bool noFilters = list.typeCodes.isEmpty() && list.extensions.isEmpty();
    if (((!typeFilter && !extensionFilter) || noFilters) && !filesByFilterOnly(list))
        return true;
    if (typeFilter && VOKApplication::fileTypeCode(quint32(info.type_code), list.typeCodes))
        return true;
    return extensionFilter && extensionListed(list, name, info);
}

// Whether a file row goes into the rows: a matching file does, and with the unmatched shown, any.
bool rowWanted(const ItemList& list, bool matches)
{
    return matches || (list.show_unmatched && !filesByFilterOnly(list));
}

// The positions of the file rows whose content can carry a capture date. Only those go to the
// EXIF reader: the question costs a read of a few bytes, the reader a parse of the file. Asked
// side by side, like the listing's questions.
QList<qsizetype> imageRows(const ItemRecords& rows)
{
    std::vector<char> image(rows.size());
    parallelFor(rows.size(), [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            image[i] = rows[i].size && fileMayHoldCaptureDate(rows[i].location + rows[i].original);
    }, 64);
    QList<qsizetype> images;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (image[i])
            images.append(i);
    return images;
}

// Room for `more` rows, growing as appending would: the rows of a folder then move at most once,
// and the rows of many small folders not once a folder.
void makeRoom(ItemRecords& rows, qsizetype more)
{
    const qsizetype needed = rows.size() + more;
    if (rows.capacity() < needed)
        rows.reserve(std::max(needed, 2 * rows.capacity()));
}

} // namespace

ItemList ItemList::fromList(const ValueList& list)
{
    if (list.size() < 9)
        throw std::out_of_range("the item list holds fewer than nine values");
    if (!list[8].isText())
        throw Exception(Exception::invalidArgument, QStringLiteral("item list position 8 is not a text"));
    return {textList(list[0], 0), textList(list[1], 1), textList(list[2], 2),
            list[3].boolValue(),  list[4].boolValue(),  list[5].boolValue(),
            list[6].boolValue(),  list[7].boolValue(),  list[8].toString()};
}

std::optional<quint32> VOKApplication::typeCodeOfText(const QString& text)
{
    const bool fourBytes = text.size() == 4
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    return fourBytes ? std::optional(file_attribute_additions::osType(text)) : std::nullopt;
}

bool VOKApplication::fileTypeCode(quint32 code, const QStringList& set)
{
    return std::any_of(set.begin(), set.end(),
                       [code](const QString& text) { return typeCodeOfText(text).value_or(0) == code; });
}

namespace {

// The stop flag of the progress display as a sink: a stop requested while the list honours
// stops the listing at its next test, which puts the flag back.
class StopFlagSink : public ProgressSink {
public:
    StopFlagSink(bool& continueFlag, bool honoured) : continue_(continueFlag), honoured_(honoured) {}
    bool shouldStop() const override
    {
        if (!honoured_ || continue_)
            return false;
        continue_ = true;
        return true;
    }

private:
    bool& continue_;
    bool honoured_;
};

} // namespace

std::optional<ItemRecords> VOKApplication::parseItems(const ItemList& list)
{
    StopFlagSink sink(stopProgressBool, list.honour_stop);
    return parseItems(list, sink, use_exif_date);
}

std::optional<ItemRecords> VOKApplication::parseItems(const ItemList& list, ProgressSink& sink, bool exifDates) const
{
    ItemRecords rows;
    if (!parseInto(list, list.items, rows, sink) || (exifDates && !takeExifDates(rows, sink)))
        return std::nullopt;
    return rows;
}

bool VOKApplication::takeExifDates(ItemRecords& rows, ProgressSink& sink) const
{
    const QList<qsizetype> images = imageRows(rows);
    // Many images to one call of the script: a call has a fixed cost beside each image's.
    constexpr qsizetype imagesPerCall = 256;
    for (qsizetype first = 0; first < images.size(); first += imagesPerCall) {
        sink.progress({WorkStage::Listing, first, images.size(), {}});
        if (sink.shouldStop())
            return false;
        const QList<qsizetype> batch = images.mid(first, imagesPerCall);
        QStringList paths;
        for (const qsizetype i : batch)
            paths.append(rows[i].location + rows[i].original);
        const QList<std::optional<Date>> dates = exifScriptDates(paths);
        for (qsizetype n = 0; n < batch.size(); ++n)
            if (dates[n])
                rows[batch[n]].creation = clampedDate(dates[n]);
    }
    return true;
}

bool VOKApplication::parseInto(const ItemList& list, const QStringList& paths, ItemRecords& rows,
                               ProgressSink& sink) const
{
    for (const QString& path : paths) {
        if (sink.shouldStop())
            return false;
        if (!isFolder(path))
            parseFile(list, path, rows);
        else if (!parseFolder(list, path, rows, sink, 0))
            return false;
    }
    return true;
}

bool VOKApplication::parseFolder(const ItemList& list, const QString& folder, ItemRecords& rows,
                                 ProgressSink& sink, int depth) const
{
    const bool chosen = folder == list.chosen_folder;
    if (list.folder_rows && !chosen) {
        const FolderInformation info = getFolderInfo(folder);
        const auto [name, container] = containerAndItemName(folder);
        rows.append({name, container, QString(), info.creation, info.modification, std::nullopt, true});
    }
    const bool descends = list.descend_all && depth <= list.max_depth.value_or(std::numeric_limits<int>::max());
    return !(descends || chosen) || parseEntries(list, folder, rows, sink, depth);
}

// The visible entries of a folder, as parseInto would take their paths, but with what the folder
// and the listing already tell: the entry's kind and, for a file, its status.
bool VOKApplication::parseEntries(const ItemList& list, const QString& folder, ItemRecords& rows,
                                  ProgressSink& sink, int depth) const
{
    sink.progress({WorkStage::Listing, rows.size(), 0, folder});
    // One text serves as the location of every row of the folder.
    const QString location = folder.endsWith(u'/') ? folder : folder + u'/';
    const QList<ListedEntry> entries = visibleEntries(folder, list.file_status, list.with_hidden, list.listed_names);
    makeRoom(rows, entries.size());
    for (const ListedEntry& listed : entries) {
        if (sink.shouldStop())
            return false;
        const QString& name = listed.entry.name;
        // A file read with its visibility needs no path: its extension is its name's.
        if (listed.statusRead && !listed.dated) {
            appendUndatedFileRow(list, {name, location}, *listed.status, rows);
            continue;
        }
        if (listed.statusRead) {
            appendFileRow(list, {name, location}, fileInformation(name, listed.status), rows,
                          listed.status ? std::optional(listed.status->identity) : std::nullopt);
            continue;
        }
        const QString path = location + name;
        if (isFolderEntry(listed.entry, path)) {
            if (!parseFolder(list, path, rows, sink, depth + 1))
                return false;
            continue;
        }
        const auto status = fileStatusAtPath(path, false);
        appendFileRow(list, {name, location}, fileInformation(path, status), rows,
                      status ? std::optional(status->identity) : std::nullopt);
    }
    return true;
}

bool VOKApplication::isFolderEntry(const DirectoryEntry& entry, const QString& path) const
{
    switch (entry.kind) {
    case EntryKind::Folder: return !isFilePackageAtPath(path);
    case EntryKind::Unknown: return isFolder(path);
    default: return false;
    }
}

void VOKApplication::parseFile(const ItemList& list, const QString& file, ItemRecords& rows) const
{
    // Capture dates come afterwards, for all the listed images at once (takeExifDates): the
    // listing reads nothing of the engine's own settings, so it may run on any thread.
    appendFileRow(list, containerAndItemName(file), fileInformation(file, fileStatusAtPath(file, false)), rows);
}

void VOKApplication::appendFileRow(const ItemList& list, const ItemNameAndContainer& item, const FileInformation& info,
                                   ItemRecords& rows, std::optional<FileIdentity> identity) const
{
    const bool matches = fileMatches(list, item.name, info);
    if (rowWanted(list, matches))
        // Made in its place in the rows, not made and then moved there: a listing appends many.
        rows.emplaceBack(item.name, item.container, QString(), info.creation, info.modification,
                         quint64(info.file_size), matches, 0, std::nullopt, identity);
}

void VOKApplication::appendUndatedFileRow(const ItemList& list, const ItemNameAndContainer& item,
                                          const FileStatus& listed, ItemRecords& rows) const
{
    // The filters read the name and the Finder codes only, so the file matches as when dated.
    const bool matches = fileMatches(list, item.name, fileInformation(item.name, listed));
    // Size 0, not "none": a row without a size is a folder's to every reader of the rows.
    if (rowWanted(list, matches))
        rows.emplaceBack(item.name, item.container, QString(), std::nullopt, std::nullopt, quint64(0), matches, 0,
                         std::nullopt, listed.identity);
}
