// NameCheck: whether a text can be given to an item as its new name.
#pragma once

#include <QString>

#include <optional>

/// Why `name` cannot be an item's new name, or nothing when it can: a name is not empty, "."
/// or "..", holds no "/" and no NUL, and takes at most 255 bytes as a file name.
std::optional<QString> refusalOfName(const QString& name);
