/*
 * Turns paths that come from drops and from the command line into the window's rows. URI lists
 * keep only this machine's file URIs, decoded as bytes, and arguments are made absolute. openPaths
 * checks that each path exists before it hands the rest to the script layer.
 */
#include "app/OpenedPaths.h"

#include "app/WindowScriptLayer.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QMimeData>
#include <QSysInfo>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The bytes of a file: URI's path, or nothing for a URI of another kind or another machine.
std::optional<QByteArray> localPathBytes(const QByteArray& uri)
{
    constexpr QByteArrayView scheme = "file://";
    if (!uri.startsWith(scheme))
        return std::nullopt;
    const qsizetype pathStart = uri.indexOf('/', scheme.size());
    if (pathStart < 0)
        return std::nullopt;
    const QByteArray host = uri.mid(scheme.size(), pathStart - scheme.size());
    if (!host.isEmpty() && host != "localhost" && host != QSysInfo::machineHostName().toUtf8())
        return std::nullopt;
    return QByteArray::fromPercentEncoding(uri.mid(pathStart));
}

bool exists(const QString& path)
{
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    struct stat status;
    return ::lstat(textToFileName(path).constData(), &status) == 0;
}

bool isFolder(const QString& path)
{
    struct stat status;
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(textToFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

QStringList localPathsOfUriList(const QByteArray& uriList)
{
    QStringList paths;
    for (QByteArray line : uriList.split('\n')) {
        // This chops the CR of CR LF line endings before the empty and comment checks.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (const auto bytes = localPathBytes(line))
            paths.append(fileNameToText(*bytes));
    }
    return paths;
}

QStringList droppedPaths(const QMimeData& data)
{
    return localPathsOfUriList(data.data(QStringLiteral("text/uri-list")));
}

QStringList pathsOfArguments(int argc, const char* const* argv)
{
    QStringList paths;
    for (int i = 1; i < argc; ++i)
        paths.append(QDir::cleanPath(QDir::current().absoluteFilePath(fileNameToText(QByteArray(argv[i])))));
    return paths;
}

bool openPaths(WindowScriptLayer& layer, const QStringList& paths)
{
    QStringList found;
    for (const QString& path : paths) {
        if (exists(path))
            found.append(path);
        else
            std::fprintf(stderr, "nominex: no file or folder %s\n", textToFileName(path).constData());
    }
    // Only a single existing folder becomes the chosen folder; anything else, even an empty list,
    // goes to addPaths.
    if (found.size() == 1 && isFolder(found.front()))
        return layer.chooseFolder(found.front());
    return layer.addPaths(found, 0);
}
