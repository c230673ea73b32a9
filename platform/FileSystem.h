// File system: moves that never replace, item identities and the system's error texts.
#pragma once

#include "platform/OpenFolders.h"

#include <QString>

#include <optional>
#include <sys/types.h>

/// How a move kept from replacing an item at its target.
enum class MoveGuard {
    Refused,  ///< the system refused to replace, in the same step as the move (RENAME_NOREPLACE)
    Linked,   ///< a hard link under the new name, which cannot replace, then the old name removed
    Checked,  ///< the new name was found free just before a plain rename: another process could
              ///< still have taken it in between
};

/// The outcome of a move: `moved`, and how, or the errno value that says why not.
struct MoveResult {
    bool moved = false;
    int error = 0;
    MoveGuard guard = MoveGuard::Refused;
};

/// Moves the item at `from` to `to` within one file system, never replacing anything at `to`
/// (EEXIST then). Uses renameat2(RENAME_NOREPLACE). Where the file system refuses that flag
/// (FUSE, network file systems), a file is moved by a hard link and the removal of its old
/// name; a folder, or a file where links are refused too (FAT), by a plain rename right after
/// finding the new name free. Leaves errno set when it fails.
MoveResult moveWithoutReplacing(const QString& from, const QString& to);

/// moveWithoutReplacing of the item `from` in `folder` to the name `to` in the same folder, with
/// both names relative to the open folder, so that no path is walked again. A name may lead into
/// a subfolder ("sub/x.txt"): each folder on its way is opened without following a link, so the
/// move never leaves `folder` (ENOTDIR where a link or a file stands in a folder's place). A
/// folder that could not be opened fails the move with the errno value of its open.
MoveResult moveWithinFolder(const OpenFolder& folder, const QString& from, const QString& to);

/// Which item a path names: its device and inode, stable across renames.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of the item at `path` itself (a symbolic link is not followed); nothing when
/// there is no item, with errno telling why.
std::optional<FileIdentity> fileIdentity(const QString& path);

/// fileIdentity of the item `name` in `folder`, named relative to the open folder. A folder that
/// could not be opened gives nothing, with the errno value of its open.
std::optional<FileIdentity> fileIdentity(const OpenFolder& folder, const QString& name);

/// The identity of an open folder itself.
std::optional<FileIdentity> fileIdentity(const OpenFolder& folder);

/// The system's text for an errno value, such as "File exists".
QString systemErrorText(int error);
