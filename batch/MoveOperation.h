// MoveOperation: the move the batch makes its renames with.
#pragma once

#include "platform/FileSystem.h"
#include "platform/OpenFolders.h"

#include <QString>

#include <functional>

/// Moves the item `from` in `folder` to the name `to` in the same folder (every move of a batch
/// stays within its folder) without ever replacing an item at `to`, and tells how it kept from
/// doing so, or why it did not move. The front ends give moveWithinFolder, the move under
/// VOKApplication's renameFile, whose account the batch passes on.
using MoveOperation = std::function<MoveResult(const OpenFolder& folder, const QString& from, const QString& to)>;
