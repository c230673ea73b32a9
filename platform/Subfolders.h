// Subfolders: folders under an open folder, reached one name at a time and never through a link.
#pragma once

#include "platform/OpenFolders.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// What a path under an open folder names, as seen without following a link at its end.
enum class PathItem {
    Nothing, ///< nothing is there
    Folder,  ///< a folder
    Link,    ///< a symbolic link, whatever it points at
    Other,   ///< a file, or anything else that is not a folder
};

/// What `path` (relative, "/" between its names) names under `folder`. A name on the way that is
/// missing gives Nothing; one that is not a folder, or is a link, gives Other for the whole path,
/// as does any other error.
PathItem pathItemWithin(const OpenFolder& folder, const QString& path);

/// A name under an open folder split into the folder that holds it, opened without following a
/// link on the way, and its last name. A name without "/" keeps the open folder itself.
class SubfolderName {
public:
    /// Resolves `name` under the descriptor `folder`; error() tells why it could not.
    SubfolderName(int folder, const QString& name);
    SubfolderName(const SubfolderName&) = delete;
    SubfolderName& operator=(const SubfolderName&) = delete;
    ~SubfolderName();

    /// The descriptor of the folder holding the name, or -1.
    int folder() const { return m_folder; }
    /// The last name, as the system takes it.
    const char* leaf() const { return m_leaf.constData(); }
    /// The errno value of a failed resolution, else 0.
    int error() const { return m_error; }

private:
    int m_folder = -1;
    bool m_owned = false;
    QByteArray m_leaf;
    int m_error = 0;
};

/// Makes the folder `path` under `folder`, whose parent must be there already and reached
/// through no link; 0, or the errno value that says why not (EEXIST when anything is there).
int makeFolderWithin(const OpenFolder& folder, const QString& path);

/// Removes the folder `path` under `folder` when it is empty; 0, or the errno value that says why
/// not (ENOTEMPTY when something is in it, ENOENT when it is gone).
int removeEmptyFolderWithin(const OpenFolder& folder, const QString& path);
