/*
 * Opens each asked path once and keeps its descriptor in a map until the cache goes. A folder's
 * name comparison is asked on first need and stored in the folder.
 */
#include "platform/OpenFolders.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

OpenFolders::~OpenFolders()
{
    // Only real descriptors are closed: AT_FDCWD for "" and -1 for a failed open are skipped.
    for (const auto& [path, folder] : m_folders) {
        if (folder.descriptor >= 0)
            close(folder.descriptor);
    }
}

const OpenFolder& OpenFolders::open(const QString& path)
{
    if (m_last && m_last->path == path)
        return *m_last;
    auto known = m_folders.find(path);
    if (known == m_folders.end()) {
        // O_PATH: the folder is only named, never read, so even one we may not list opens.
        const int descriptor = path.isEmpty() ? AT_FDCWD
                                              : ::open(textToFileName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // Failed opens are kept with their errno, so the path is not tried again. Map nodes never
        // move, so m_last stays valid.
        known = m_folders.emplace(path, OpenFolder{path, descriptor, descriptor == -1 ? errno : 0, std::nullopt}).first;
    }
    m_last = &known->second;
    return *m_last;
}

NameComparison nameComparison(const OpenFolder& folder)
{
    if (!folder.comparison)
        folder.comparison = folder.error ? NameComparison::IgnoringCase : nameComparisonOf(folder.descriptor);
    return *folder.comparison;
}
