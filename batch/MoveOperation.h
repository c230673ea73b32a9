// MoveOperation: the move the batch makes its renames with.
#pragma once

#include <QString>

#include <functional>

/// Moves the item at `from` to `to` without ever replacing an item at `to`: true when it
/// moved, else false with errno telling why. The front ends give VOKApplication's renameFile.
using MoveOperation = std::function<bool(const QString& from, const QString& to)>;
