#include "platform/FileSystem.h"

#include "platform/FileNames.h"
#include "platform/Subfolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What renameat2 answers when a file system does not take RENAME_NOREPLACE: EINVAL from most,
// ENOSYS from an old kernel, EPERM from FUSE file systems. A real EPERM is no loss: the moves
// below meet the same permissions and fail in their turn.
constexpr std::initializer_list<int> flagRefusals = {EINVAL, ENOSYS, EPERM};

// What link(2) answers where a file system keeps no hard links (FAT, some FUSE file systems),
// or none more for this file.
constexpr std::initializer_list<int> linkRefusals = {EPERM, ENOSYS, EOPNOTSUPP, EMLINK};

bool isOneOf(int error, std::initializer_list<int> errors)
{
    return std::find(errors.begin(), errors.end(), error) != errors.end();
}

// The calls below name items relative to `folder`: an open folder's descriptor, or AT_FDCWD
// with names that are whole paths.
std::optional<FileIdentity> identityAt(int folder, const char* name)
{
    struct stat status {};
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileIdentity> failedIdentity(int error)
{
    errno = error;
    return std::nullopt;
}

MoveResult failed(int error)
{
    errno = error;
    return {false, error};
}

// A move's two ends, each an item named relative to a folder's descriptor: the same folder,
// or for a move into or out of a subfolder, the folders that hold the two names.
struct MoveEnds {
    int fromFolder;
    const char* from;
    int toFolder;
    const char* to;
};

// The weakest guard: nothing is at the new name a moment before the rename.
MoveResult moveAfterCheck(const MoveEnds& ends)
{
    if (identityAt(ends.toFolder, ends.to))
        return failed(EEXIST);
    if (errno != ENOENT)
        return failed(errno);
    if (renameat(ends.fromFolder, ends.from, ends.toFolder, ends.to) != 0)
        return failed(errno);
    return {true, 0, MoveGuard::Checked};
}

// link(2) fails with EEXIST when the new name is taken, so this cannot replace either. The old
// name is removed only while it still names the item linked: an item another process put there
// in between stays. When the old name cannot be removed, the new one goes again, so the item
// never keeps two names.
MoveResult moveByLink(const MoveEnds& ends, const FileIdentity& item)
{
    if (linkat(ends.fromFolder, ends.from, ends.toFolder, ends.to, 0) != 0)
        return isOneOf(errno, linkRefusals) ? moveAfterCheck(ends) : failed(errno);
    if (identityAt(ends.fromFolder, ends.from) != item)
        return {true, 0, MoveGuard::Linked};
    if (unlinkat(ends.fromFolder, ends.from, 0) != 0) {
        const int error = errno;
        unlinkat(ends.toFolder, ends.to, 0);
        return failed(error);
    }
    return {true, 0, MoveGuard::Linked};
}

MoveResult moveWithoutReplacingAt(const MoveEnds& ends)
{
    if (renameat2(ends.fromFolder, ends.from, ends.toFolder, ends.to, RENAME_NOREPLACE) == 0)
        return {true, 0, MoveGuard::Refused};
    const int error = errno;
    struct stat status {};
    if (!isOneOf(error, flagRefusals))
        return failed(error);
    if (fstatat(ends.fromFolder, ends.from, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    if (S_ISDIR(status.st_mode))
        return moveAfterCheck(ends);
    return moveByLink(ends, {status.st_dev, status.st_ino});
}

} // namespace

MoveResult moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray fromBytes = textToFileName(from);
    const QByteArray toBytes = textToFileName(to);
    return moveWithoutReplacingAt({AT_FDCWD, fromBytes.constData(), AT_FDCWD, toBytes.constData()});
}

MoveResult moveWithinFolder(const OpenFolder& folder, const QString& from, const QString& to)
{
    if (folder.error)
        return failed(folder.error);
    const SubfolderName source(folder.descriptor, from);
    const SubfolderName target(folder.descriptor, to);
    if (const int error = source.error() ? source.error() : target.error())
        return failed(error);
    return moveWithoutReplacingAt({source.folder(), source.leaf(), target.folder(), target.leaf()});
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    return identityAt(AT_FDCWD, textToFileName(path).constData());
}

std::optional<FileIdentity> fileIdentity(const OpenFolder& folder, const QString& name)
{
    if (folder.error)
        return failedIdentity(folder.error);
    return identityAt(folder.descriptor, textToFileName(name).constData());
}

std::optional<FileIdentity> fileIdentity(const OpenFolder& folder)
{
    if (folder.error)
        return failedIdentity(folder.error);
    struct stat status {};
    if (fstatat(folder.descriptor, "", &status, AT_EMPTY_PATH) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

QString systemErrorText(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}
