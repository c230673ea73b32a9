// MainProgram: replacing the launcher's process with the bundle's main program.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/// The argument vector of the main program: `mainProgramPath` as argument 0, then the launcher's
/// arguments 1 to `argc` - 1, unchanged and in order.
QList<QByteArray> mainProgramArguments(const QByteArray& mainProgramPath, int argc, const char* const* argv);

/// Replaces this process with the program at `path` (made absolute), given mainProgramArguments
/// and this process's environment. Returns only when that fails, with errno telling why.
void execMainProgram(const QString& path, int argc, const char* const* argv);
