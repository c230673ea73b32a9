// File system: moves that never replace, item identities and the system's error texts.
#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

/// The outcome of a move: `moved`, or the errno value that says why not.
struct MoveResult {
    bool moved = false;
    int error = 0;
};

/// Moves the item at `from` to `to` within one file system, never replacing anything at `to`
/// (EEXIST then). Uses renameat2(RENAME_NOREPLACE); where a file system refuses that flag, a
/// non-folder is moved by a hard link and the removal of its old name. Also leaves errno set.
MoveResult moveWithoutReplacing(const QString& from, const QString& to);

/// Which item a path names: its device and inode, stable across renames.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of the item at `path` itself (a symbolic link is not followed); nothing when
/// there is no item, with errno telling why.
std::optional<FileIdentity> fileIdentity(const QString& path);

/// The system's text for an errno value, such as "File exists".
QString systemErrorText(int error);
