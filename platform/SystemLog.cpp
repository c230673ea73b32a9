#include "platform/SystemLog.h"

#include <syslog.h>

void systemLog(const QString& text)
{
    // "%s" keeps a percent sign in the text from being read as a conversion.
    syslog(LOG_USER | LOG_NOTICE, "%s", text.toUtf8().constData());
}
