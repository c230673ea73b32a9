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
