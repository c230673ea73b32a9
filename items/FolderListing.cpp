// Folder listing: the visible entries of a folder, in natural name order.
#include "engine/VOKApplication.h"

#include "platform/DirectoryListing.h"
#include "platform/FileNames.h"
#include "platform/FinderInfo.h"
#include "platform/PathNames.h"

#include <QFile>
#include <QSet>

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
    auto names = directoryEntries(path);
    if (!names || withInvisibles)
        return names;
    // One reading of the hidden names serves the whole folder.
    const QSet<QString> hidden = hiddenNames(hidden_names_file);
    names->removeIf([&](const QString& name) { return !visible(entryPath(path, name), hidden); });
    return names;
}

bool VOKApplication::forEachVisibleEntry(const QString& folder, const EntryVisitor& visit) const
{
    const auto entries = directoryListing(folder);
    if (!entries)
        return true;
    const QSet<QString> hidden = hiddenNames(hidden_names_file);
    for (const DirectoryEntry& entry : *entries) {
        if (hiddenByName(entry.name, hidden))
            continue;
        // Read once: it tells the visibility here and gives the type code to the visitor.
        const QString path = entryPath(folder, entry.name);
        const auto finder = FinderInfo::read(path, true);
        if (!hasInvisibleFlag(finder) && !visit(entry, path, finder))
            return false;
    }
    return true;
}

bool VOKApplication::isVisible(const QString& path) const
{
    return visible(path, hiddenNames(hidden_names_file));
}
