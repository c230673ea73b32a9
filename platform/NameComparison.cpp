#include "platform/NameComparison.h"

#include "platform/FileNames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <utility>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// What a file system's type alone tells of how it compares names.
enum class TypeAnswer { IgnoringCase, Exact, ExactUnlessCasefolded, Unknown };

struct KnownFileSystem {
    __fsword_t type;
    TypeAnswer answer;
};

constexpr std::array knownFileSystems = {
    KnownFileSystem{0x4d44, TypeAnswer::IgnoringCase},       // FAT (vfat, msdos)
    KnownFileSystem{0x2011BAB0, TypeAnswer::IgnoringCase},   // exFAT
    KnownFileSystem{0x5346544e, TypeAnswer::IgnoringCase},   // NTFS
    KnownFileSystem{0x7366746e, TypeAnswer::IgnoringCase},   // NTFS (ntfs3)
    KnownFileSystem{0xFF534D42, TypeAnswer::IgnoringCase},   // CIFS
    KnownFileSystem{0xFE534D42, TypeAnswer::IgnoringCase},   // SMB2/3
    KnownFileSystem{0x517B, TypeAnswer::IgnoringCase},       // SMB
    KnownFileSystem{0x01021994, TypeAnswer::ExactUnlessCasefolded}, // tmpfs
    KnownFileSystem{0xEF53, TypeAnswer::ExactUnlessCasefolded},     // ext2, ext3, ext4
    KnownFileSystem{0xF2F52010, TypeAnswer::ExactUnlessCasefolded}, // F2FS
    KnownFileSystem{0x58465342, TypeAnswer::Exact},          // XFS
    KnownFileSystem{0x9123683E, TypeAnswer::Exact},          // Btrfs
    KnownFileSystem{0x858458f6, TypeAnswer::Exact},          // ramfs
    KnownFileSystem{0x2FC12FC1, TypeAnswer::Exact},          // ZFS
    KnownFileSystem{0x3153464a, TypeAnswer::Exact},          // JFS
    KnownFileSystem{0x52654973, TypeAnswer::Exact},          // ReiserFS
};

TypeAnswer answerOfType(__fsword_t type)
{
    const auto known = std::find_if(knownFileSystems.begin(), knownFileSystems.end(),
                                    [type](const KnownFileSystem& fs) { return fs.type == type; });
    return known == knownFileSystems.end() ? TypeAnswer::Unknown : known->answer;
}

struct DirectoryCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// A descriptor of the folder that may be read: the one given may be an O_PATH one, which
// neither lists nor takes ioctl calls.
int readableFolder(int descriptor)
{
    return openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The casefold attribute of a folder whose file system may set it per folder.
bool isCasefolded(int descriptor)
{
    const int readable = readableFolder(descriptor);
    if (readable < 0)
        return false;
    int flags = 0;
    const bool folded = ioctl(readable, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL);
    close(readable);
    return folded;
}

std::optional<std::pair<dev_t, ino_t>> identityAt(int folder, const char* name)
{
    struct stat status {};
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return std::pair(status.st_dev, status.st_ino);
}

// `name` in another case, or nothing when it has no letter with case.
std::optional<QByteArray> inAnotherCase(const char* name)
{
    const QString text = fileNameToText(QByteArray::fromRawData(name, qsizetype(std::strlen(name))));
    const QString upper = text.toUpper();
    const QString other = upper != text ? upper : text.toLower();
    if (other == text || !isFileNameText(other))
        return std::nullopt;
    return textToFileName(other);
}

// Whether the folder lists an entry named `name`, byte for byte.
bool listsName(DIR* folder, const QByteArray& name)
{
    rewinddir(folder);
    while (const dirent* entry = readdir(folder)) {
        if (name == entry->d_name)
            return true;
    }
    return false;
}

// What the folder's first entry with a letter with case tells: whether its name in another
// case finds the entry itself. Some FUSE file systems number an item by the name it was looked
// up by, so a lookup that finds an item of another number is settled by the listing: when no
// entry has that name, the lookup found the entry itself. Nothing when no entry can tell.
std::optional<NameComparison> probedComparison(int descriptor)
{
    const int readable = readableFolder(descriptor);
    const std::unique_ptr<DIR, DirectoryCloser> folder(readable >= 0 ? fdopendir(readable) : nullptr);
    if (!folder) {
        if (readable >= 0)
            close(readable);
        return std::nullopt;
    }
    while (const dirent* entry = readdir(folder.get())) {
        const auto other = inAnotherCase(entry->d_name);
        const auto own = other ? identityAt(descriptor, entry->d_name) : std::nullopt;
        if (!own)
            continue;
        const auto found = identityAt(descriptor, other->constData());
        if (!found && errno == ENOENT)
            return NameComparison::Exact;
        if (!found)
            continue; // the lookup failed for another reason: the next entry may tell
        if (*found == *own)
            return NameComparison::IgnoringCase;
        return listsName(folder.get(), *other) ? NameComparison::Exact : NameComparison::IgnoringCase;
    }
    return std::nullopt;
}

} // namespace

NameComparison nameComparisonOf(int descriptor)
{
    struct statfs fileSystem {};
    const int found = descriptor == AT_FDCWD ? statfs(".", &fileSystem) : fstatfs(descriptor, &fileSystem);
    const TypeAnswer answer = found == 0 ? answerOfType(fileSystem.f_type) : TypeAnswer::Unknown;
    switch (answer) {
    case TypeAnswer::IgnoringCase: return NameComparison::IgnoringCase;
    case TypeAnswer::Exact: return NameComparison::Exact;
    case TypeAnswer::ExactUnlessCasefolded:
        return isCasefolded(descriptor) ? NameComparison::IgnoringCase : NameComparison::Exact;
    case TypeAnswer::Unknown: break;
    }
    return probedComparison(descriptor).value_or(NameComparison::IgnoringCase);
}

std::optional<NameComparison> nameComparisonAt(const QString& path)
{
    if (path.isEmpty())
        return nameComparisonOf(AT_FDCWD);
    const int descriptor = open(textToFileName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    const NameComparison comparison = nameComparisonOf(descriptor);
    close(descriptor);
    return comparison;
}

QString comparisonKey(const QString& name, NameComparison comparison)
{
    return comparison == NameComparison::IgnoringCase ? name.toCaseFolded() : name;
}
