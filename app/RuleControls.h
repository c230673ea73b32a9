// RuleControls: a rule set put into the window's rule controls, as loading a preset does.
#pragma once

#include "engine/RenameRules.h"

namespace Ui {
class MainWindow;
}
class StepListEditor;

/// Sets the window's rule controls and the list of steps to show `rules`. The window chooses
/// one thing to do with the extension: a new one when the rules give one, else a change of
/// its case, else none.
void showRules(Ui::MainWindow& ui, StepListEditor& steps, const RenameRules& rules);
