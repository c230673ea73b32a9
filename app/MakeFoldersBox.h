// MakeFoldersBox: the window's check box that lets a "/" in a new name move the item into a subfolder.
#pragma once

class QCheckBox;
class QWidget;

namespace Ui {
class MainWindow;
}

/// Adds the check box "Make folders from /", named "make_folders", at the foot of the old
/// name's rules, and gives it.
QCheckBox* addMakeFoldersBox(Ui::MainWindow& ui);
