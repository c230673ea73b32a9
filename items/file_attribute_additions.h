// file_attribute_additions: typed, failure-free readings of an attributes dictionary.
#pragma once

#include "platform/Value.h"

#include <optional>

/// Readers of an attributes dictionary (see platform/FileAttributes.h). A missing key, a value
/// of another kind, or no dictionary at all gives 0, false or nothing.
namespace file_attribute_additions {

using Attributes = std::optional<ValueMap>;

/// The unsigned 32-bit reading of a number under `key` (a wider value keeps its low 32 bits).
quint32 uintForTag(const Attributes& attributes, const QString& key);
/// The unsigned 64-bit reading of a number under `key`.
quint64 unsignedLongLongForTag(const Attributes& attributes, const QString& key);
/// The text under `key`.
std::optional<QString> stringForTag(const Attributes& attributes, const QString& key);
/// The date under `key`.
std::optional<Date> dateForTag(const Attributes& attributes, const QString& key);

/// The size in bytes, all 64 bits of it.
quint64 size(const Attributes& attributes);
std::optional<QString> owner(const Attributes& attributes);
quint32 posixPermissions(const Attributes& attributes);
std::optional<Date> creationDate(const Attributes& attributes);
std::optional<Date> modificationDate(const Attributes& attributes);
std::optional<QString> type(const Attributes& attributes);

/// Whether the file-type text equals `fileType` (case-sensitive).
bool isType(const Attributes& attributes, const QString& fileType);
bool isDirectory(const Attributes& attributes);
bool isFile(const Attributes& attributes);
bool isSymbolicLink(const Attributes& attributes);
bool isSocket(const Attributes& attributes);
bool isCharacterSpecial(const Attributes& attributes);
bool isBlockSpecial(const Attributes& attributes);
bool isUnknownType(const Attributes& attributes);

bool isExtensionHidden(const Attributes& attributes);
quint32 hfsCreatorCode(const Attributes& attributes);
quint32 hfsTypeCode(const Attributes& attributes);
/// The immutable flag, not the permission bits.
bool isReadOnly(const Attributes& attributes);
bool isAppendOnly(const Attributes& attributes);

/// The four-character code of a text: cut or padded with spaces to four characters, each taken
/// as an 8-bit code (a character beyond Latin-1 counts as "?"), the first most significant.
quint32 osType(const QString& text);

} // namespace file_attribute_additions
