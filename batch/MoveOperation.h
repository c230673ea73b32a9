// MoveOperation: the move the batch makes its renames with.
#pragma once

#include "platform/FileSystem.h"

#include <QString>

#include <functional>

/// Moves the item at `from` to `to` without ever replacing an item at `to`, and tells how it
/// kept from doing so, or why it did not move. The front ends give moveWithoutReplacing, the
/// move under VOKApplication's renameFile, whose account the batch passes on.
using MoveOperation = std::function<MoveResult(const QString& from, const QString& to)>;
