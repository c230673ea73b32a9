// ListedNames: the names folders held when they were listed, so that a name can be told free without asking the disk.
#pragma once

#include "platform/DirectoryListing.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

/// The names one folder held when it was listed in full, every entry's (hidden and invisible
/// ones too), in a folder that compares names exactly. They are kept as their hashes: a name
/// whose hash is not among them was not in the folder; one whose hash is may still be free,
/// as two names may share a hash.
class FolderNames {
public:
    explicit FolderNames(const QList<DirectoryEntry>& entries);

    /// Whether the folder may have held `name` when it was listed; false: it surely did not.
    bool mayHold(const QString& name) const;

private:
    std::vector<size_t> m_hashes; // sorted
};

/// The folders listed in full that compare names exactly, by their paths ending with "/".
/// Folders may be added from several threads at once.
class ListedNames {
public:
    /// Keeps the names of `entries`, the whole listing of the folder at `folder`.
    void add(const QString& folder, const QList<DirectoryEntry>& entries);
    /// The names the folder at `folder` (ending with "/") held, or null when it was not listed
    /// in full or may ignore case.
    const FolderNames* of(const QString& folder) const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<QString, std::unique_ptr<const FolderNames>> m_folders;
};
