#include "platform/SystemLog.h"

#include <syslog.h>

#include <utility>

namespace {

SystemLogWriter& replacementWriter()
{
    static SystemLogWriter writer;
    return writer;
}

} // namespace

void systemLog(const QString& text)
{
    if (const SystemLogWriter& writer = replacementWriter()) {
        writer(text);
        return;
    }
    // "%s" keeps a percent sign in the text from being read as a conversion.
    syslog(LOG_USER | LOG_NOTICE, "%s", text.toUtf8().constData());
}

SystemLogWriter setSystemLogWriter(SystemLogWriter writer)
{
    return std::exchange(replacementWriter(), std::move(writer));
}
