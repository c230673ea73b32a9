#include "platform/FileSystem.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file system without RENAME_NOREPLACE answers EINVAL; an old kernel ENOSYS.
bool flagRefused(int error)
{
    return error == EINVAL || error == ENOSYS;
}

// link(2) fails with EEXIST when the new name is taken, so this fallback cannot replace either.
// It keeps the old name when it cannot be removed, so the item never has two names afterwards.
MoveResult moveByLink(const QByteArray& from, const QByteArray& to)
{
    if (linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) != 0)
        return {false, errno};
    if (unlink(from.constData()) != 0) {
        const int error = errno;
        unlink(to.constData());
        errno = error;
        return {false, error};
    }
    return {true, 0};
}

} // namespace

MoveResult moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = textToFileName(from);
    const QByteArray target = textToFileName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {true, 0};
    const int error = errno;
    struct stat status {};
    if (!flagRefused(error) || lstat(source.constData(), &status) != 0 || S_ISDIR(status.st_mode)) {
        errno = error;
        return {false, error};
    }
    return moveByLink(source, target);
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat status {};
    if (lstat(textToFileName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

QString systemErrorText(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}
