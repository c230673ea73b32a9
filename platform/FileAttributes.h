// File attributes: what the file system reports about one item, as an attributes dictionary.
#pragma once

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

/// The attributes of the item at `path`, of a symbolic link itself unless `traverseLink`.
/// The creation date is the birth time where the file system keeps one, and is left out where
/// it does not; type and creator codes come from the Finder information (0 without it).
/// Nothing when the item does not exist or cannot be examined.
std::optional<ValueMap> fileAttributesAtPath(const QString& path, bool traverseLink);
