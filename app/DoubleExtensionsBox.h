// DoubleExtensionsBox: the window's choice whether ".tar.gz" and its like are one extension.
#pragma once

class QCheckBox;
class QGroupBox;

/// Adds to the foot of the extension's rules the check box "double_extensions", on, whose
/// state the window keeps with its other choices; `--single-ext` is its cleared state.
QCheckBox* addDoubleExtensionsBox(QGroupBox& extensionBox);
