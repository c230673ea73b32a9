#include "platform/FinderInfo.h"

#include "platform/FileNames.h"

#include <QtEndian>

#include <cerrno>
#include <sys/xattr.h>

namespace {

constexpr const char* attributeName = "user.com.apple.FinderInfo";
constexpr int blockSize = 32;

} // namespace

std::optional<FinderInfo> FinderInfo::read(const QString& path, bool followLink)
{
    const QByteArray file = textToFileName(path);
    FinderInfo info;
    const ssize_t n = followLink ? getxattr(file.constData(), attributeName, info.raw.data(), blockSize)
                                 : lgetxattr(file.constData(), attributeName, info.raw.data(), blockSize);
    if (n < 0) {
        // No attribute, or a file system without user attributes: an item without Finder
        // information. Only a path that names nothing has no answer.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG)
            return std::nullopt;
        info.raw.fill('\0');
        return info;
    }
    if (n < blockSize)
        info.raw.replace(n, blockSize - n, QByteArray(blockSize - n, '\0'));
    const auto* bytes = reinterpret_cast<const uchar*>(info.raw.constData());
    info.type = qFromBigEndian<quint32>(bytes);
    info.creator = qFromBigEndian<quint32>(bytes + 4);
    info.flags = qFromBigEndian<quint16>(bytes + 8);
    return info;
}

bool FinderInfo::write(const QString& path) const
{
    QByteArray block = raw.leftJustified(blockSize, '\0', true);
    auto* bytes = reinterpret_cast<uchar*>(block.data());
    qToBigEndian<quint32>(type, bytes);
    qToBigEndian<quint32>(creator, bytes + 4);
    qToBigEndian<quint16>(flags, bytes + 8);
    return setxattr(textToFileName(path).constData(), attributeName, block.constData(), blockSize, 0) == 0;
}
