#include "platform/FileSystem.h"

#include "platform/FileNames.h"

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

std::optional<FileIdentity> identityAt(const char* path)
{
    struct stat status {};
    if (lstat(path, &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

MoveResult failed(int error)
{
    errno = error;
    return {false, error};
}

// The weakest guard: nothing is at the new name a moment before the rename.
MoveResult moveAfterCheck(const char* from, const char* to)
{
    if (identityAt(to))
        return failed(EEXIST);
    if (errno != ENOENT)
        return failed(errno);
    if (rename(from, to) != 0)
        return failed(errno);
    return {true, 0, MoveGuard::Checked};
}

// link(2) fails with EEXIST when the new name is taken, so this cannot replace either. The old
// name is removed only while it still names the item linked: an item another process put there
// in between stays. When the old name cannot be removed, the new one goes again, so the item
// never keeps two names.
MoveResult moveByLink(const char* from, const char* to, const FileIdentity& item)
{
    if (linkat(AT_FDCWD, from, AT_FDCWD, to, 0) != 0)
        return isOneOf(errno, linkRefusals) ? moveAfterCheck(from, to) : failed(errno);
    if (identityAt(from) != item)
        return {true, 0, MoveGuard::Linked};
    if (unlink(from) != 0) {
        const int error = errno;
        unlink(to);
        return failed(error);
    }
    return {true, 0, MoveGuard::Linked};
}

} // namespace

MoveResult moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = textToFileName(from);
    const QByteArray target = textToFileName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {true, 0, MoveGuard::Refused};
    const int error = errno;
    struct stat status {};
    if (!isOneOf(error, flagRefusals))
        return failed(error);
    if (lstat(source.constData(), &status) != 0)
        return failed(errno);
    if (S_ISDIR(status.st_mode))
        return moveAfterCheck(source.constData(), target.constData());
    return moveByLink(source.constData(), target.constData(), {status.st_dev, status.st_ino});
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    return identityAt(textToFileName(path).constData());
}

QString systemErrorText(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}
