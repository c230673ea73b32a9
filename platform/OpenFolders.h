// OpenFolders: folders held open, so that the calls about their items do not walk their paths again.
#pragma once

#include "platform/NameComparison.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <unordered_map>

/// A folder held open: the calls about the items in it name them relative to its descriptor.
struct OpenFolder {
    QString path;        ///< the folder's path as it was asked for
    int descriptor = -1; ///< an O_PATH descriptor of the folder, AT_FDCWD for "" (the working folder)
    int error = 0;       ///< the errno value of a failed open, else 0; a call relative to it fails with it
    /// How the folder compares names, once asked (nameComparison): the folders of one cache are
    /// asked from one thread.
    mutable std::optional<NameComparison> comparison;
};

/// How `folder` compares names (nameComparisonOf), asked of the file system on the first call
/// only. A folder that could not be opened is taken to ignore case.
NameComparison nameComparison(const OpenFolder& folder);

/// Folders opened on first use by their paths and held until the cache goes. Every call relative
/// to one reaches the folder found when it was opened: a batch moves the items inside a folder
/// before the folder itself, so no folder it opened moves while it still asks about its items.
/// Not to be shared between threads.
class OpenFolders {
public:
    OpenFolders() = default;
    OpenFolders(const OpenFolders&) = delete;
    OpenFolders& operator=(const OpenFolders&) = delete;
    ~OpenFolders();

    /// The folder at `path` (a symbolic link is followed; "" is the working folder), opened when
    /// first asked for. The reference stays good as long as the cache.
    const OpenFolder& open(const QString& path);

private:
    std::unordered_map<QString, OpenFolder> m_folders;
    // Rows of one folder come one after another: the folder asked for last is asked again.
    const OpenFolder* m_last = nullptr;
};
