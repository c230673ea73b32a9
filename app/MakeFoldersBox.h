// MakeFoldersBox: the window's check box that lets a "/" in a new name move the item into a subfolder.
#pragma once

class QCheckBox;
class QWidget;

namespace Ui {
class MainWindow;
}

/// Adds the check box "Make folders from /", named "make_folders", beside "Skip taken numbers"
/// (or at the end of the window's controls where that box is not laid out), and gives it.
QCheckBox* addMakeFoldersBox(Ui::MainWindow& ui);
