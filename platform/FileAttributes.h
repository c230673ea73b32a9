// File attributes: what the file system reports about one item, as an attributes dictionary.
#pragma once

#include "platform/FileSystem.h"
#include "platform/FinderInfo.h"
#include "platform/Value.h"

#include <optional>

/// The keys of an attributes dictionary.
namespace FileAttributeKey {
inline const QString Size = QStringLiteral("NSFileSize");
inline const QString OwnerAccountName = QStringLiteral("NSFileOwnerAccountName");
inline const QString PosixPermissions = QStringLiteral("NSFilePosixPermissions");
inline const QString CreationDate = QStringLiteral("NSFileCreationDate");
inline const QString ModificationDate = QStringLiteral("NSFileModificationDate");
inline const QString Type = QStringLiteral("NSFileType");
inline const QString ExtensionHidden = QStringLiteral("NSFileExtensionHidden");
inline const QString HFSCreatorCode = QStringLiteral("NSFileHFSCreatorCode");
inline const QString HFSTypeCode = QStringLiteral("NSFileHFSTypeCode");
inline const QString Immutable = QStringLiteral("NSFileImmutable");
inline const QString AppendOnly = QStringLiteral("NSFileAppendOnly");
} // namespace FileAttributeKey

/// The texts stored under FileAttributeKey::Type.
namespace FileType {
inline const QString Directory = QStringLiteral("NSFileTypeDirectory");
inline const QString Regular = QStringLiteral("NSFileTypeRegular");
inline const QString SymbolicLink = QStringLiteral("NSFileTypeSymbolicLink");
inline const QString Socket = QStringLiteral("NSFileTypeSocket");
inline const QString CharacterSpecial = QStringLiteral("NSFileTypeCharacterSpecial");
inline const QString BlockSpecial = QStringLiteral("NSFileTypeBlockSpecial");
inline const QString Unknown = QStringLiteral("NSFileTypeUnknown");
} // namespace FileType

/// The attributes a folder listing reads of every item, typed: one statx and one read of the
/// Finder information, without building a dictionary.
struct FileStatus {
    quint64 size = 0;
    quint32 mode = 0;                 ///< kind and permission bits, as stat gives them
    quint32 uid = 0;
    std::optional<Date> creation;     ///< the birth time, where the file system keeps one
    Date modification;
    Date accessed;                    ///< the last access, as the file system keeps it
    Date changed;                     ///< the last change of the item's status (ctime)
    bool immutable = false;
    bool appendOnly = false;
    quint32 typeCode = 0;             ///< from the Finder information; 0 without it
    quint32 creatorCode = 0;
    FileIdentity identity;

    /// Takes the type and creator codes of `finder`.
    void takeFinderCodes(const FinderInfo& finder)
    {
        typeCode = finder.type;
        creatorCode = finder.creator;
    }
};

/// The status of the item at `path`, of a symbolic link itself unless `traverseLink`; nothing
/// when the item does not exist or cannot be examined.
std::optional<FileStatus> fileStatusAtPath(const QString& path, bool traverseLink);

/// fileStatusAtPath with the item's Finder information read already (nothing: the item has no
/// answer), so that a listing, which reads it to tell visible items, reads it once.
std::optional<FileStatus> fileStatusAtPath(const QString& path, bool traverseLink,
                                           const std::optional<FinderInfo>& finderInfo);

/// The status of the entry `name` of the open folder `folder` (a descriptor), of a symbolic link
/// itself, without the Finder information: one lookup of the name instead of a walk of the path.
std::optional<FileStatus> fileStatusInFolder(int folder, const char* name);

/// The attributes of the item at `path`, of a symbolic link itself unless `traverseLink`.
/// The creation date is the birth time where the file system keeps one, and is left out where
/// it does not; type and creator codes come from the Finder information (0 without it).
/// Nothing when the item does not exist or cannot be examined.
std::optional<ValueMap> fileAttributesAtPath(const QString& path, bool traverseLink);
