// NameCheck: whether a text can be given to an item as its new name.
#pragma once

#include <QString>

#include <optional>

/// What keeps a text from being an item's new name; each has its own sentence (reasonOf).
enum class NameFault {
    Empty,          ///< ""
    DotOrDotDot,    ///< "." or ".."
    Slash,          ///< holds "/"
    Nul,            ///< holds U+0000
    NotAFileName,   ///< would not read back from the disk as the same text (isFileNameText)
    TooLong,        ///< more than 255 bytes
    BecomesHidden,  ///< starts with "." where the old name did not
};

/// The first fault of `newName` as the new name of the item named `oldName`, or nothing when it
/// can have it: a name is not empty, "." or "..", holds no "/" and no NUL, is stored on disk as
/// the very text given, takes at most 255 bytes, and starts with "." only if the old name did.
std::optional<NameFault> faultOfNewName(const QString& oldName, const QString& newName);

/// The sentence that tells the user why a new name with `fault` is refused.
QString reasonOf(NameFault fault);

/// Why `newName` cannot be the new name of the item named `oldName` (reasonOf its first fault),
/// or nothing when it can.
std::optional<QString> refusalOfName(const QString& oldName, const QString& newName);
