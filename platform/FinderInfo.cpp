#include "platform/FinderInfo.h"

#include "platform/FileNames.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>

std::optional<FinderInfo> FinderInfo::read(const QString& path, bool followLink)
{
    const QByteArray file = textToFileName(path);
    Block block{};
    const ssize_t n = followLink ? getxattr(file.constData(), attributeName, block.data(), block.size())
                                 : lgetxattr(file.constData(), attributeName, block.data(), block.size());
    return fromRead(block, n, errno);
}

std::optional<FinderInfo> FinderInfo::fromRead(const Block& block, ssize_t length, int error)
{
    FinderInfo info;
    if (length < 0) {
        // No attribute, or a file system without user attributes: an item without Finder
        // information. Only a path that names nothing has no answer.
        if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG)
            return std::nullopt;
        return info;
    }
    // A shorter block reads as if zeros filled it up.
    std::copy_n(block.begin(), std::min<qsizetype>(length, blockSize), info.raw.begin());
    const auto* bytes = reinterpret_cast<const uchar*>(info.raw.data());
    info.type = qFromBigEndian<quint32>(bytes);
    info.creator = qFromBigEndian<quint32>(bytes + 4);
    info.flags = qFromBigEndian<quint16>(bytes + 8);
    return info;
}

bool FinderInfo::write(const QString& path) const
{
    Block block = raw;
    auto* bytes = reinterpret_cast<uchar*>(block.data());
    qToBigEndian<quint32>(type, bytes);
    qToBigEndian<quint32>(creator, bytes + 4);
    qToBigEndian<quint16>(flags, bytes + 8);
    return setxattr(textToFileName(path).constData(), attributeName, block.data(), block.size(), 0) == 0;
}
