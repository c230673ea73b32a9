#include "platform/Workspace.h"

#include <QProcess>

Workspace& Workspace::sharedWorkspace()
{
    static Workspace workspace;
    return workspace;
}

bool Workspace::openURL(const QUrl& url) const
{
    // Only an absolute URL is handed on: a relative one would name a file in our working
    // folder, and a text starting with "-" would read as an option of the opener.
    if (!url.isValid() || url.isRelative())
        return false;
    return QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
}
