/*
 * Remembers, per listed folder, the sorted hashes of its entry names, so a name can be ruled out
 * without the entries themselves. The map of folders is guarded by a mutex; each FolderNames is
 * const once built.
 */
#include "platform/ListedNames.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

size_t hashOfName(QStringView name)
{
    return qHash(name, size_t(0));
}

} // namespace

FolderNames::FolderNames(const QList<DirectoryEntry>& entries)
{
    m_hashes.reserve(size_t(entries.size()));
    for (const DirectoryEntry& entry : entries)
        m_hashes.push_back(hashOfName(entry.name));
    std::sort(m_hashes.begin(), m_hashes.end());
}

bool FolderNames::mayHold(const QString& name) const
{
    // A match only says the name may be present, since two names can share a hash. A miss proves
    // the name was not listed.
    return std::binary_search(m_hashes.cbegin(), m_hashes.cend(), hashOfName(name));
}

void ListedNames::add(const QString& folder, const QList<DirectoryEntry>& entries)
{
    auto names = std::make_unique<const FolderNames>(entries);
    const std::lock_guard lock(m_mutex);
    m_folders.insert_or_assign(folder, std::move(names));
}

const FolderNames* ListedNames::of(const QString& folder) const
{
    const std::lock_guard lock(m_mutex);
    const auto known = m_folders.find(folder);
    return known == m_folders.end() ? nullptr : known->second.get();
}
