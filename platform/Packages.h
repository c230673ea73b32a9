// Packages: folders that the desktop presents as one document or application.
#pragma once

#include <QString>

/// Whether the item at `path` (a final symbolic link is followed) is a package: a folder whose
/// extension names a bundle kind (.app, .bundle, .framework, .plugin ..., case ignored) or whose
/// Finder flags carry the bundle bit. False for files and for paths that do not exist.
bool isFilePackageAtPath(const QString& path);
