#include "cli/PathArgument.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The current folder, however deep; nothing (errno set) when the system cannot name it.
std::optional<QByteArray> currentFolder()
{
    QByteArray buffer(PATH_MAX, '\0');
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    if (buffer.front() != '/') { // a folder outside the process's root has no path from it
        errno = ENOENT;
        return std::nullopt;
    }
    return QByteArray(buffer.constData());
}

// The real path of `path`, every link and dot resolved; nothing (errno set) when it has none.
std::optional<QByteArray> realPath(const QByteArray& path)
{
    char* resolved = realpath(path.constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

// `path` resolved but for its last component, which stays as named unless it is a dot or dots,
// or a trailing slash asks for the folder a link leads to.
std::optional<QByteArray> resolvedLocation(QByteArray path)
{
    const bool trailingSlash = path.endsWith('/');
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    if (trailingSlash || name.isEmpty() || name == "." || name == "..")
        return realPath(path);
    const auto folder = realPath(slash == 0 ? QByteArray("/") : path.left(slash));
    if (!folder)
        return std::nullopt;
    return (*folder == "/" ? *folder : *folder + '/') + name;
}

} // namespace

ResolvedPath resolvePathArgument(const QString& argument)
{
    QByteArray path = textToFileName(argument);
    if (path.isEmpty())
        return {QString(), QStringLiteral("\"\": no such file or folder")};
    if (!path.startsWith('/')) {
        const auto current = currentFolder();
        if (!current) {
            const QString reason = systemReason(errno);
            return {QString(), QStringLiteral("%1: the current folder cannot be read (%2), so this relative PATH leads nowhere")
                                   .arg(argument, reason)};
        }
        path = *current + '/' + path;
    }
    const auto location = resolvedLocation(path);
    struct stat status {};
    if (!location || lstat(location->constData(), &status) != 0)
        return {QString(), errno == ENOENT ? QStringLiteral("%1: no such file or folder").arg(argument)
                                           : QStringLiteral("%1: %2").arg(argument, systemReason(errno))};
    return {fileNameToText(*location), QString()};
}
