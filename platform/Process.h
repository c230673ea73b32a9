// Process: running a tool and collecting what it writes, with no shell in between.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// Starts the executable at `program` with `arguments` (passed as they are, never through a
/// shell), its standard output and standard error joined into one stream in the order written,
/// its standard input empty; waits until the tool has ended and returns all it wrote. Throws
/// Exception (NSInvalidArgumentException) when the tool cannot be started.
QByteArray runProcess(const QString& program, const QStringList& arguments);
