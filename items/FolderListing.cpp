// Folder listing: the visible entries of a folder, in natural name order.
#include "engine/VOKApplication.h"

#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/FinderInfo.h"
#include "platform/ListedFolder.h"
#include "platform/ListedNames.h"
#include "platform/ParallelFor.h"
#include "platform/PathNames.h"

#include <QFile>
#include <QSet>

#include <vector>

namespace {

// The lines of the hidden-names file; none when it cannot be read. Its lines are file names,
// so they are bytes that go through the same decoding as the names read from a folder.
QSet<QString> hiddenNames(const QString& file)
{
    QFile hidden(file);
    if (!hidden.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> names;
    for (const QByteArray& line : hidden.readAll().split('\n'))
        names.insert(fileNameToText(line));
    return names;
}

bool hasInvisibleFlag(const std::optional<FinderInfo>& finder)
{
    return finder && (finder->flags & FinderInfo::isInvisible);
}

bool hiddenByName(const QString& name, const QSet<QString>& hidden)
{
    return name.startsWith(u'.') || hidden.contains(name);
}

bool visible(const QString& path, const QSet<QString>& hidden)
{
    return !hiddenByName(lastPathComponent(path), hidden) && !hasInvisibleFlag(FinderInfo::read(path, true));
}

QString entryPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? QString(folder + name) : QString(folder + u'/' + name);
}

// The status of a file or link entry; where `undatedDevice` holds the device the folder's
// listing gives its entries' inode numbers on, a plain file's or link's identity from the listing
// alone, without its dates and size.
std::optional<FileStatus> statusOf(const ListedFolder& folder, ListedEntry& listed, std::optional<dev_t> undatedDevice)
{
    if (!undatedDevice || listed.entry.kind == EntryKind::Other)
        return folder.status(listed.entry.name);
    listed.dated = false;
    FileStatus status;
    status.identity = {*undatedDevice, ino_t(listed.entry.inode)};
    return status;
}

// What a listing reads of one entry: whether it is invisible and left out (the answer) and, for
// an entry that cannot be a folder, its status. The Finder information is read once and serves
// both. Every question names the entry within its open folder.
bool readEntry(const ListedFolder& folder, ListedEntry& listed, std::optional<dev_t> undatedDevice, bool withHidden)
{
    const QString& name = listed.entry.name;
    const auto finder = folder.finderInfo(name, true);
    if (hasInvisibleFlag(finder) && !withHidden)
        return true;
    switch (listed.entry.kind) {
    case EntryKind::File:
    case EntryKind::Other:
        listed.status = statusOf(folder, listed, undatedDevice);
        if (listed.status && finder)
            listed.status->takeFinderCodes(*finder);
        break;
    // What is read through a link is its target's; the link's own is read for its status.
    case EntryKind::SymbolicLink:
        listed.status = statusOf(folder, listed, undatedDevice);
        if (listed.status)
            if (const auto own = folder.finderInfo(name, false))
                listed.status->takeFinderCodes(*own);
        break;
    default: return false;
    }
    listed.statusRead = true;
    return false;
}

} // namespace

QStringList VOKApplication::listFolder(const QString& path) const
{
    QStringList paths;
    for (const QString& name : directoryContents(path, false).value_or(QStringList()))
        paths.append(entryPath(path, name));
    return paths;
}

std::optional<QStringList> VOKApplication::directoryContents(const QString& path, bool withInvisibles) const
{
    if (withInvisibles)
        return directoryEntries(path);
    const ListedFolder folder(path);
    auto entries = folder.entries();
    if (!entries)
        return std::nullopt;
    // One reading of the hidden names serves the whole folder.
    const QSet<QString> hidden = hiddenNames(hidden_names_file);
    QStringList names;
    for (const DirectoryEntry& entry : inNaturalOrder(std::move(*entries)))
        if (!hiddenByName(entry.name, hidden) && !hasInvisibleFlag(folder.finderInfo(entry.name, true)))
            names.append(entry.name);
    return names;
}

QList<ListedEntry> VOKApplication::visibleEntries(const QString& folder, bool fileStatus, bool withHidden,
                                                   ListedNames* names) const
{
    const ListedFolder opened(folder);
    auto entries = opened.entries();
    if (!entries)
        return {};
    // Every entry was read, the hidden ones too: a name not among them was free at this moment.
    if (names && opened.nameComparison() == NameComparison::Exact)
        names->add(folder.endsWith(u'/') ? folder : folder + u'/', *entries);
    const std::optional<dev_t> undatedDevice = fileStatus ? std::nullopt : opened.deviceOfListedInodes();
    if (!withHidden) {
        const QSet<QString> hidden = hiddenNames(hidden_names_file);
        entries->removeIf([&hidden](const DirectoryEntry& entry) { return hiddenByName(entry.name, hidden); });
    }
    // The entries go into their natural order as they become listed entries: moved once.
    QList<ListedEntry> listed;
    listed.reserve(entries->size());
    for (const qsizetype i : naturalOrder(entries->size(), [&entries](qsizetype i) { return (*entries)[i].name; }))
        listed.append({std::move((*entries)[i])});
    entries.reset();
    // Each entry is its own item: their questions to the file system are asked side by side.
    std::vector<char> invisible(listed.size());
    parallelFor(listed.size(), [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            invisible[i] = readEntry(opened, listed[i], undatedDevice, withHidden);
    });
    qsizetype i = 0;
    listed.removeIf([&invisible, &i](const ListedEntry&) { return invisible[i++]; });
    return listed;
}

bool VOKApplication::isVisible(const QString& path) const
{
    return visible(path, hiddenNames(hidden_names_file));
}
