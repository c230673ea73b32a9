// Directory listing: the entry names of a folder, in the order a person reads them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Whether `a` comes before `b` in natural name order: runs of ASCII digits compare as numbers,
/// other characters compare with case folded, and names equal by that measure are ordered by
/// their code units, so the order is total.
bool naturalNameLess(const QString& a, const QString& b);

/// The names of the entries of the folder at `path` (a final symbolic link is followed), without
/// "." and "..", in natural name order. A name that is not valid UTF-8 keeps its bytes as lone
/// surrogates (see platform/FileNames.h). Nothing when the folder cannot be read.
std::optional<QStringList> directoryEntries(const QString& path);
