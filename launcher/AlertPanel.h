// AlertPanel: the launcher's one modal alert, on screen where there is a display, else on stderr.
#pragma once

#include "launcher/LaunchDecision.h"

/// True when windows can be shown: a display is named (DISPLAY or WAYLAND_DISPLAY) and Qt is not
/// told to draw where nobody sees it (QT_QPA_PLATFORM offscreen or minimal).
bool displayAvailable();

/// Shows `texts` as a modal alert with the launcher in front and returns the button that ended
/// it (AlertDefaultReturn or AlertAlternateReturn; Escape chooses the second button, or the only
/// one). Without a display, writes the message and the informative text to standard error and
/// returns AlertAlternateReturn, since nobody could choose. `argc` and `argv` go to Qt.
int runAlertPanel(const AlertPanelTexts& texts, int& argc, char** argv);
