// NameCheck: whether a text can be given to an item as its new name.
#pragma once

#include "batch/Reason.h"

#include <QString>

#include <optional>

/// Why `newName` cannot be the new name of the item named `oldName`, its first fault, or nothing
/// when it can have it: a name is not empty (EmptyName), "." or ".." (DotName), holds no "/"
/// (SlashInName) and no NUL (NulInName), is stored on disk as the very text given
/// (NotAFileName), takes at most 255 bytes (NameTooLong), and starts with "." only if the old
/// name did (BecomesHidden).
std::optional<ReasonId> faultOfNewName(const QString& oldName, const QString& newName);

/// Whether a "/" in a new name is refused (SlashInName) or moves the item into that subfolder of
/// its folder, made as needed.
enum class NewFolders { Refused, Made };

/// A fault of a new name, with the piece of it the reason's sentence names ("" when it names none).
struct NameFault {
    ReasonId id = ReasonId::None;
    QString named;
};

/// faultOfNewName of a name that may lead into subfolders ("sub/x.txt"): it does not start with
/// "/" (AbsoluteName) and has no empty part (EmptyFolderName); each folder on its way is not "."
/// or ".." (DotFolderName), reads back from the disk as given (NotAFileName), takes at most 255 bytes (FolderNameTooLong) and does not start with
/// "." (HiddenFolderName); its last part passes faultOfNewName. A name without "/" is checked by
/// faultOfNewName alone.
std::optional<NameFault> faultOfNewPath(const QString& oldName, const QString& newName);
