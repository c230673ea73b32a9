#include "platform/Subfolders.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SubfolderName::SubfolderName(int folder, const QString& name)
{
    const QByteArray bytes = textToFileName(name);
    const qsizetype lastSlash = bytes.lastIndexOf('/');
    m_leaf = bytes.sliced(lastSlash + 1);
    m_folder = folder;
    if (lastSlash < 0)
        return;
    // Each name on the way is opened on its own with O_NOFOLLOW: a link put in place of a folder
    // since the plan was made cannot lead the move out of the listed folder.
    for (const QByteArray& part : bytes.first(lastSlash).split('/')) {
        const int next = openat(m_folder, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        if (m_owned)
            close(m_folder);
        m_folder = next;
        m_owned = next >= 0;
        if (next < 0) {
            m_error = error == ELOOP ? ENOTDIR : error;
            return;
        }
    }
}

SubfolderName::~SubfolderName()
{
    if (m_owned)
        close(m_folder);
}

PathItem pathItemWithin(const OpenFolder& folder, const QString& path)
{
    if (folder.error)
        return PathItem::Other;
    const SubfolderName name(folder.descriptor, path);
    if (name.error())
        return name.error() == ENOENT ? PathItem::Nothing : PathItem::Other;
    struct stat status {};
    if (fstatat(name.folder(), name.leaf(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? PathItem::Nothing : PathItem::Other;
    if (S_ISLNK(status.st_mode))
        return PathItem::Link;
    return S_ISDIR(status.st_mode) ? PathItem::Folder : PathItem::Other;
}

int makeFolderWithin(const OpenFolder& folder, const QString& path)
{
    if (folder.error)
        return folder.error;
    const SubfolderName name(folder.descriptor, path);
    if (name.error())
        return name.error();
    return mkdirat(name.folder(), name.leaf(), 0777) == 0 ? 0 : errno;
}

int removeEmptyFolderWithin(const OpenFolder& folder, const QString& path)
{
    if (folder.error)
        return folder.error;
    const SubfolderName name(folder.descriptor, path);
    if (name.error())
        return name.error();
    if (unlinkat(name.folder(), name.leaf(), AT_REMOVEDIR) == 0)
        return 0;
    // Some file systems answer EEXIST for a folder that is not empty.
    return errno == EEXIST ? ENOTEMPTY : errno;
}
