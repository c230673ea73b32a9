// SoftwareUpdater: the desktop's own program for system updates.
#pragma once

/// Starts the first software updater installed (GNOME Software, Discover, Update Manager ...)
/// on its updates page, without waiting for it; does nothing when none is installed.
void openSoftwareUpdate();
