/*
 * Reads one item's status with a single statx, named relative to an open folder's descriptor or to
 * the working folder, into a typed FileStatus. The Finder type and creator codes are added
 * afterwards, either read here or handed in by a caller that already has them.
 * fileAttributesAtPath turns that status into a dictionary under the FileAttributeKey names. It
 * adds the owner's account name from a per-uid cache that lives as long as the program.
 */
#include "platform/FileAttributes.h"

#include "platform/FileNames.h"

#include <QHash>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <vector>

namespace {

Date dateOf(const struct statx_timestamp& t)
{
    // The nanoseconds become the fraction of a second: tv_sec 10 with tv_nsec 500000000 gives 10.5
    // seconds.
    return Date::fromUnixSeconds(double(t.tv_sec) + double(t.tv_nsec) / 1e9);
}

const QString& typeText(mode_t mode)
{
    // S_IFMT keeps only the kind bits of the mode; a pipe (S_IFIFO) has no case here and gives
    // Unknown.
    switch (mode & S_IFMT) {
    case S_IFDIR: return FileType::Directory;
    case S_IFREG: return FileType::Regular;
    case S_IFLNK: return FileType::SymbolicLink;
    case S_IFSOCK: return FileType::Socket;
    case S_IFCHR: return FileType::CharacterSpecial;
    case S_IFBLK: return FileType::BlockSpecial;
    default: return FileType::Unknown;
    }
}

std::optional<QString> lookUpAccountName(uid_t uid)
{
    std::vector<char> buffer(4096);
    struct passwd entry;
    struct passwd* found = nullptr;
    // A failed call, including one whose entry does not fit the 4096 bytes, and a uid with no
    // account both give nothing.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_name);
}

// Account names are looked up once per owner: a listing of a large folder would otherwise read
// the user database once for every file. Main thread only, like every file-system call here.
std::optional<QString> accountName(uid_t uid)
{
    static QHash<uid_t, std::optional<QString>> known;
    const auto it = known.constFind(uid);
    // A failed lookup is cached as well, so a uid without an account is asked about once and stays
    // nothing from then on.
    return it != known.constEnd() ? *it : *known.insert(uid, lookUpAccountName(uid));
}

// The status of `name` relative to the folder `folder` (AT_FDCWD: the working folder), without
// the Finder information.
std::optional<FileStatus> statusOf(int folder, const char* name, int flags)
{
    struct statx st;
    // The birth time is requested but not every file system returns it, so the mask is checked
    // before it is read.
    if (statx(folder, name, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;
    FileStatus status;
    status.size = st.stx_size;
    status.mode = st.stx_mode;
    status.uid = st.stx_uid;
    if (st.stx_mask & STATX_BTIME)
        status.creation = dateOf(st.stx_btime);
    status.modification = dateOf(st.stx_mtime);
    status.accessed = dateOf(st.stx_atime);
    status.changed = dateOf(st.stx_ctime);
    status.immutable = st.stx_attributes & STATX_ATTR_IMMUTABLE;
    status.appendOnly = st.stx_attributes & STATX_ATTR_APPEND;
    // The device number is rebuilt from statx's major and minor parts, giving the same
    // device-and-inode pair that fstatat's st_dev yields.
    status.identity = {makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    return status;
}

} // namespace

std::optional<FileStatus> fileStatusAtPath(const QString& path, bool traverseLink)
{
    // The Finder information is read only once the item is known to exist, so a missing item costs
    // one statx and nothing more.
    auto status = fileStatusAtPath(path, traverseLink, std::nullopt);
    if (status) {
        if (const auto finder = FinderInfo::read(path, traverseLink))
            status->takeFinderCodes(*finder);
    }
    return status;
}

std::optional<FileStatus> fileStatusAtPath(const QString& path, bool traverseLink,
                                           const std::optional<FinderInfo>& finderInfo)
{
    // An empty path gives nothing without any system call.
    if (path.isEmpty())
        return std::nullopt;
    // Flag 0 follows a final symbolic link, while AT_SYMLINK_NOFOLLOW examines the link itself.
    auto status = statusOf(AT_FDCWD, textToFileName(path).constData(), traverseLink ? 0 : AT_SYMLINK_NOFOLLOW);
    if (status && finderInfo)
        status->takeFinderCodes(*finderInfo);
    return status;
}

std::optional<FileStatus> fileStatusInFolder(int folder, const char* name)
{
    return statusOf(folder, name, AT_SYMLINK_NOFOLLOW);
}

std::optional<ValueMap> fileAttributesAtPath(const QString& path, bool traverseLink)
{
    const auto status = fileStatusAtPath(path, traverseLink);
    if (!status)
        return std::nullopt;
    namespace Key = FileAttributeKey;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the kind,
    // so mode 0100644 gives 0644; ExtensionHidden is always false.
    ValueMap attributes{
        {Key::Size, Number::fromUnsignedLongLong(status->size)},
        {Key::PosixPermissions, Number::fromUnsignedShort(status->mode & 07777)},
        {Key::ModificationDate, status->modification},
        {Key::Type, typeText(status->mode)},
        {Key::ExtensionHidden, Number::fromBool(false)},
        {Key::Immutable, Number::fromBool(status->immutable)},
        {Key::AppendOnly, Number::fromBool(status->appendOnly)},
        {Key::HFSTypeCode, Number::fromUnsignedInt(status->typeCode)},
        {Key::HFSCreatorCode, Number::fromUnsignedInt(status->creatorCode)},
    };
    if (status->creation)
        attributes.insert(Key::CreationDate, *status->creation);
    // The owner key is present only when the uid maps to an account.
    if (const auto owner = accountName(status->uid))
        attributes.insert(Key::OwnerAccountName, *owner);
    return attributes;
}
