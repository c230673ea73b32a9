// WindowPreferences: what the window keeps from one run to the next.
#pragma once

#include <QString>

class MainWindow;

/// The window's rules, listing options, live-preview and EXIF choices, last folder, geometry
/// and column widths, kept in the user's preferences (VOK_UserDefaults) under the names of
/// their controls.
namespace WindowPreferences {

/// Puts the saved values back into the window's controls, without refreshing anything; the
/// caller hands the choices on to the engine. Controls without a saved value keep theirs.
/// The folder field stays empty: the last folder is where choosing a folder starts.
void restore(MainWindow& window);

/// The folder listed last, or "" when none was.
QString lastFolder();

/// Saves the current values of the window's controls.
void save(MainWindow& window);

} // namespace WindowPreferences
