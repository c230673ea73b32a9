// Workspace: handing URLs to the desktop's opener.
#pragma once

#include <QString>
#include <QUrl>

/// The desktop's opener of URLs and files: `xdg-open` unless the program is told otherwise.
class Workspace {
public:
    /// The one workspace of the program.
    static Workspace& sharedWorkspace();

    /// Asks the opener to open `url` with the application the desktop assigns to it, without
    /// waiting for it. The URL is the opener's only argument; no shell is involved. False, and
    /// nothing started, for an invalid or relative URL or when the opener cannot be started.
    bool openURL(const QUrl& url) const;

    /// The program started by openURL, found on PATH unless it is a path.
    QString opener = QStringLiteral("xdg-open");
};
