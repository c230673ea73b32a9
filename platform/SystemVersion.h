// The running system's version text, as the launcher compares it with the bundle's minimum.
#pragma once

#include <QString>

#include <optional>

/// The file whose "ProductVersion" names the system's version where the system keeps one.
inline const QString systemVersionFile = QStringLiteral("/System/Library/CoreServices/SystemVersion.plist");

/// The running system's version: the "ProductVersion" text of `versionFile` when that file
/// exists (nothing when it cannot be read or has no such text), else the running kernel's
/// release ("6.1.0-18-amd64"). Nothing when neither gives a text.
std::optional<QString> productVersion(const QString& versionFile = systemVersionFile);
