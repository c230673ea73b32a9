// SystemLog: single lines to the system log.
#pragma once

#include <QString>

/// Writes `text` as one entry of the system log (syslog, facility user), never to a terminal.
void systemLog(const QString& text);
