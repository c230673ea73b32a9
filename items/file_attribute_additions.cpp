/*
 * Turns an optional attributes dictionary into plain typed values, so callers never check for a
 * missing dictionary, key or kind themselves. Four generic readers do the lookups. Every named
 * accessor is one of them bound to a FileAttributeKey key, and each type test compares the type
 * text with one FileType constant.
 */
#include "items/file_attribute_additions.h"

#include "platform/FileAttributes.h"

namespace file_attribute_additions {

namespace Key = FileAttributeKey;

quint32 uintForTag(const Attributes& attributes, const QString& key)
{
    return attributes ? attributes->value(key).unsignedIntValue().value_or(0) : 0;
}

quint64 unsignedLongLongForTag(const Attributes& attributes, const QString& key)
{
    // Two steps, each of which can come out empty: no dictionary, or a value under the key that is
    // not a number. Either case gives 0.
    const auto number = attributes ? attributes->value(key).number() : std::nullopt;
    return number ? number->unsignedLongLongValue() : 0;
}

std::optional<QString> stringForTag(const Attributes& attributes, const QString& key)
{
    return attributes ? attributes->value(key).text() : std::nullopt;
}

std::optional<Date> dateForTag(const Attributes& attributes, const QString& key)
{
    return attributes ? attributes->value(key).date() : std::nullopt;
}

quint64 size(const Attributes& a) { return unsignedLongLongForTag(a, Key::Size); }
std::optional<QString> owner(const Attributes& a) { return stringForTag(a, Key::OwnerAccountName); }
quint32 posixPermissions(const Attributes& a) { return uintForTag(a, Key::PosixPermissions); }
std::optional<Date> creationDate(const Attributes& a) { return dateForTag(a, Key::CreationDate); }
std::optional<Date> modificationDate(const Attributes& a) { return dateForTag(a, Key::ModificationDate); }
std::optional<QString> type(const Attributes& a) { return stringForTag(a, Key::Type); }

// No type text gives false, so isUnknownType is false for a missing dictionary too; it holds only
// when the text equals FileType::Unknown.
bool isType(const Attributes& attributes, const QString& fileType)
{
    const auto t = type(attributes);
    return t && *t == fileType;
}

bool isDirectory(const Attributes& a) { return isType(a, FileType::Directory); }
bool isFile(const Attributes& a) { return isType(a, FileType::Regular); }
bool isSymbolicLink(const Attributes& a) { return isType(a, FileType::SymbolicLink); }
bool isSocket(const Attributes& a) { return isType(a, FileType::Socket); }
bool isCharacterSpecial(const Attributes& a) { return isType(a, FileType::CharacterSpecial); }
bool isBlockSpecial(const Attributes& a) { return isType(a, FileType::BlockSpecial); }
bool isUnknownType(const Attributes& a) { return isType(a, FileType::Unknown); }

// A flag counts as set for any nonzero number; a missing key reads as 0 and so as unset.
bool isExtensionHidden(const Attributes& a) { return uintForTag(a, Key::ExtensionHidden) != 0; }
quint32 hfsCreatorCode(const Attributes& a) { return uintForTag(a, Key::HFSCreatorCode); }
quint32 hfsTypeCode(const Attributes& a) { return uintForTag(a, Key::HFSTypeCode); }
bool isReadOnly(const Attributes& a) { return uintForTag(a, Key::Immutable) != 0; }
bool isAppendOnly(const Attributes& a) { return uintForTag(a, Key::AppendOnly) != 0; }

quint32 osType(const QString& text)
{
    // Each QChar is one UTF-16 unit, so a character outside the basic plane fills two places, each
    // becoming "?". Example: "ab" pads to "ab  " and packs to 0x61622020.
    const QString four = text.left(4).leftJustified(4, u' ');
    quint32 code = 0;
    for (QChar c : four)
        code = (code << 8) | (c.unicode() <= 0xFF ? c.unicode() : u'?');
    return code;
}

} // namespace file_attribute_additions
