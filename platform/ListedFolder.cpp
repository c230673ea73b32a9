#include "platform/ListedFolder.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace {

// The kernel reads an attribute relative to an open folder since Linux 6.13. The call has one
// number on every architecture; glibc has no wrapper for it yet.
#ifdef SYS_getxattrat
constexpr long getxattratCall = SYS_getxattrat;
#else
constexpr long getxattratCall = 464;
#endif

// The kernel's struct xattr_args: where the value goes and how much of it fits.
struct AttributeArguments {
    quint64 value;
    quint32 size;
    quint32 flags;
};

// Whether this kernel has no getxattrat: once it answered so, every folder reads by path.
std::atomic<bool> kernelWithoutRelativeAttributes = false;

bool meansNoAttributesAtAll(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

EntryKind kindOf(unsigned char type)
{
    switch (type) {
    case DT_UNKNOWN: return EntryKind::Unknown;
    case DT_DIR: return EntryKind::Folder;
    case DT_LNK: return EntryKind::SymbolicLink;
    case DT_REG: return EntryKind::File;
    default: return EntryKind::Other;
    }
}

// The file systems whose listings give each entry's own inode number, the one its status gives,
// and whose items that are no folders lie on the folder's device. Others (NFS and CIFS, which
// may number items of their own; overlay, whose listings may give a layer's number; FUSE) are
// asked for each entry's status.
constexpr std::array<__fsword_t, 5> fileSystemsListingOwnInodes = {
    0x01021994, // tmpfs
    0xEF53,     // ext2, ext3, ext4
    0x58465342, // XFS
    0x9123683E, // Btrfs: a subvolume, with a device of its own, is listed as a folder
    0xF2F52010, // F2FS
};

bool isDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The bytes of an entry's name as the kernel takes them. The name was read from the folder, so an
// ASCII name is its own bytes: copied as it is, without building a byte array.
class NameBytes {
public:
    explicit NameBytes(const QString& name)
    {
        if (name.size() < qsizetype(ascii_.size()) && isAscii(name)) {
            std::transform(name.begin(), name.end(), ascii_.begin(), [](QChar c) { return char(c.unicode()); });
            ascii_[name.size()] = '\0';
            bytes_ = ascii_.data();
        } else {
            other_ = textToFileName(name);
            bytes_ = other_.constData();
        }
    }
    const char* data() const { return bytes_; }

private:
    static bool isAscii(const QString& name)
    {
        return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

    std::array<char, NAME_MAX + 1> ascii_;
    QByteArray other_;
    const char* bytes_ = nullptr;
};

struct DirectoryCloser {
    void operator()(DIR* d) const { closedir(d); }
};

} // namespace

ListedFolder::ListedFolder(const QString& path)
    : path_(textToFileName(path)), descriptor_(open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

ListedFolder::~ListedFolder()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

std::optional<QList<DirectoryEntry>> ListedFolder::entries() const
{
    // The stream takes a descriptor of its own, which closing it closes; the folder's own stays
    // open for the questions about the entries.
    const int own = isOpen() ? fcntl(descriptor_, F_DUPFD_CLOEXEC, 0) : -1;
    const std::unique_ptr<DIR, DirectoryCloser> directory(own >= 0 ? fdopendir(own) : nullptr);
    if (!directory) {
        if (own >= 0)
            close(own);
        return std::nullopt;
    }
    QList<DirectoryEntry> entries;
    while (const dirent* entry = readdir(directory.get())) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        entries.append({fileNameToText(QByteArray::fromRawData(entry->d_name, qsizetype(std::strlen(entry->d_name)))),
                        quint64(entry->d_ino), kindOf(entry->d_type)});
    }
    return entries;
}

std::optional<dev_t> ListedFolder::deviceOfListedInodes() const
{
    struct statfs fileSystem;
    struct stat folder;
    if (fstatfs(descriptor_, &fileSystem) != 0 || fstat(descriptor_, &folder) != 0)
        return std::nullopt;
    const bool ownInodes = std::find(fileSystemsListingOwnInodes.begin(), fileSystemsListingOwnInodes.end(),
                                     fileSystem.f_type) != fileSystemsListingOwnInodes.end();
    return ownInodes ? std::optional(folder.st_dev) : std::nullopt;
}

std::optional<FileStatus> ListedFolder::status(const QString& name) const
{
    return fileStatusInFolder(descriptor_, NameBytes(name).data());
}

std::optional<FinderInfo> ListedFolder::finderInfo(const QString& entryName, bool followLink) const
{
    if (withoutAttributes_.load(std::memory_order_relaxed))
        return FinderInfo();
    const NameBytes name(entryName);
    if (kernelWithoutRelativeAttributes.load(std::memory_order_relaxed))
        return finderInfoByPath(name.data(), followLink);
    FinderInfo::Block block{};
    AttributeArguments arguments{quint64(quintptr(block.data())), quint32(block.size()), 0};
    const auto n = ssize_t(syscall(getxattratCall, descriptor_, name.data(), followLink ? 0 : AT_SYMLINK_NOFOLLOW,
                                   FinderInfo::attributeName, &arguments, sizeof arguments));
    const int error = errno;
    if (n < 0 && error == ENOSYS) {
        kernelWithoutRelativeAttributes = true;
        return finderInfoByPath(name.data(), followLink);
    }
    if (n < 0 && meansNoAttributesAtAll(error))
        withoutAttributes_ = true;
    return FinderInfo::fromRead(block, n, error);
}

std::optional<FinderInfo> ListedFolder::finderInfoByPath(const char* name, bool followLink) const
{
    const QByteArray path = path_.endsWith('/') ? QByteArray(path_ + name) : QByteArray(path_ + '/' + name);
    FinderInfo::Block block{};
    const ssize_t n = followLink ? getxattr(path.constData(), FinderInfo::attributeName, block.data(), block.size())
                                 : lgetxattr(path.constData(), FinderInfo::attributeName, block.data(), block.size());
    const int error = errno;
    if (n < 0 && meansNoAttributesAtAll(error))
        withoutAttributes_ = true;
    return FinderInfo::fromRead(block, n, error);
}
