#include "platform/FileAttributes.h"

#include "platform/FileNames.h"
#include "platform/FinderInfo.h"

#include <QHash>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>

#include <vector>

namespace {

Date dateOf(const struct statx_timestamp& t)
{
    return Date::fromUnixSeconds(double(t.tv_sec) + double(t.tv_nsec) / 1e9);
}

const QString& typeText(mode_t mode)
{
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
    return it != known.constEnd() ? *it : *known.insert(uid, lookUpAccountName(uid));
}

} // namespace

std::optional<ValueMap> fileAttributesAtPath(const QString& path, bool traverseLink)
{
    struct statx st;
    const int flags = traverseLink ? 0 : AT_SYMLINK_NOFOLLOW;
    if (path.isEmpty()
        || statx(AT_FDCWD, textToFileName(path).constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;

    namespace Key = FileAttributeKey;
    ValueMap attributes{
        {Key::Size, Number::fromUnsignedLongLong(st.stx_size)},
        {Key::PosixPermissions, Number::fromUnsignedShort(st.stx_mode & 07777)},
        {Key::ModificationDate, dateOf(st.stx_mtime)},
        {Key::Type, typeText(st.stx_mode)},
        {Key::ExtensionHidden, Number::fromBool(false)},
        {Key::Immutable, Number::fromBool(st.stx_attributes & STATX_ATTR_IMMUTABLE)},
        {Key::AppendOnly, Number::fromBool(st.stx_attributes & STATX_ATTR_APPEND)},
    };
    if (st.stx_mask & STATX_BTIME)
        attributes.insert(Key::CreationDate, dateOf(st.stx_btime));
    if (const auto owner = accountName(st.stx_uid))
        attributes.insert(Key::OwnerAccountName, *owner);
    const auto finder = FinderInfo::read(path, traverseLink);
    attributes.insert(Key::HFSTypeCode, Number::fromUnsignedInt(finder ? finder->type : 0));
    attributes.insert(Key::HFSCreatorCode, Number::fromUnsignedInt(finder ? finder->creator : 0));
    return attributes;
}
