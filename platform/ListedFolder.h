// Listed folder: a folder held open while it is listed, so each entry is asked about by its name.
#pragma once

#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "platform/FinderInfo.h"
#include "platform/NameComparison.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>

#include <sys/types.h>

/// A folder opened for listing. The questions about its entries go to the kernel relative to
/// the open folder: the kernel then looks up one name instead of walking the folder's whole path
/// again, which for a folder of many small files is most of what each question costs. The
/// questions may be asked from several threads at once.
class ListedFolder {
public:
    /// Opens the folder at `path` (a final symbolic link is followed); isOpen tells whether it
    /// could be opened.
    explicit ListedFolder(const QString& path);
    ~ListedFolder();
    ListedFolder(const ListedFolder&) = delete;
    ListedFolder& operator=(const ListedFolder&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }

    /// The entries without "." and "..", in the order the folder keeps them; nothing when the
    /// folder cannot be read. Read once: the entries are taken from the folder, not copied.
    std::optional<QList<DirectoryEntry>> entries() const;

    /// The device every entry that is no folder lies on, where the folder's file system gives
    /// with each entry's name the inode number its status gives: (this device, the entry's inode)
    /// is then the entry's identity without asking for its status. Nothing on file systems that
    /// may give other numbers in a listing (network, union and user-space ones), and when the
    /// folder cannot be examined.
    std::optional<dev_t> deviceOfListedInodes() const;

    /// How the folder compares the names of its entries (nameComparisonOf).
    NameComparison nameComparison() const { return nameComparisonOf(descriptor_); }

    /// The status of the entry `name` itself, a symbolic link's own, without the Finder
    /// information; nothing when there is no such entry.
    std::optional<FileStatus> status(const QString& name) const;

    /// The Finder information of the entry `name` (of a symbolic link itself unless
    /// `followLink`), as FinderInfo::read tells it of the entry's path.
    std::optional<FinderInfo> finderInfo(const QString& name, bool followLink) const;

private:
    std::optional<FinderInfo> finderInfoByPath(const char* name, bool followLink) const;

    QByteArray path_;
    int descriptor_ = -1;
    // Set once the folder's file system answered that it keeps no such attributes at all.
    mutable std::atomic<bool> withoutAttributes_ = false;
};
