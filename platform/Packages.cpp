/*
 * Decides whether a path is a package in three steps. It must be a folder (stat follows links);
 * then a bundle extension settles it; otherwise the Finder flags are read for the bundle bit.
 */
#include "platform/Packages.h"

#include "platform/FileNames.h"
#include "platform/FinderInfo.h"

#include <QStringList>

#include <sys/stat.h>

namespace {

// The extensions of the bundle kinds a desktop opens as a whole.
const QStringList& packageExtensions()
{
    static const QStringList extensions = {
        QStringLiteral("app"),       QStringLiteral("appex"),     QStringLiteral("bundle"),
        QStringLiteral("component"), QStringLiteral("framework"), QStringLiteral("kext"),
        QStringLiteral("mdimporter"), QStringLiteral("mpkg"),     QStringLiteral("pkg"),
        QStringLiteral("plugin"),    QStringLiteral("prefPane"),  QStringLiteral("qlgenerator"),
        QStringLiteral("rtfd"),      QStringLiteral("saver"),     QStringLiteral("wdgt"),
        QStringLiteral("xpc"),
    };
    return extensions;
}

bool hasPackageExtension(QStringView path)
{
    // Trailing slashes are dropped so that "Foo.app/" is judged by its last name.
    while (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must come after the first character of the last name. "/a/Foo.app" gives slash 2 and
    // dot 6 and counts, while a name like ".app" has its dot right after the slash and does not.
    return dot > slash + 1
        && packageExtensions().contains(path.sliced(dot + 1).toString(), Qt::CaseInsensitive);
}

} // namespace

bool isFilePackageAtPath(const QString& path)
{
    struct stat status {};
    if (stat(textToFileName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    if (hasPackageExtension(path))
        return true;
    const auto finder = FinderInfo::read(path, true);
    return finder && (finder->flags & FinderInfo::hasBundle);
}
