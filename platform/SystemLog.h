// SystemLog: single lines to the system log.
#pragma once

#include <QString>

#include <functional>

/// Writes `text` as one entry of the system log (syslog, facility user), never to a terminal.
void systemLog(const QString& text);

/// Something that takes the log's lines in place of the system log.
using SystemLogWriter = std::function<void(const QString& text)>;

/// Sends every later systemLog line to `writer` instead (back to the system log when it is
/// empty) and returns the writer in force before. For tests, which read the lines there.
SystemLogWriter setSystemLogWriter(SystemLogWriter writer);
