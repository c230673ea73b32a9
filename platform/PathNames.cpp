/*
 * Returns the text after the last slash of a path, skipping trailing slashes and keeping a bare
 * root as "/".
 */
#include "platform/PathNames.h"

QString lastPathComponent(const QString& path)
{
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    if (end == 1 && path.at(0) == u'/')
        return QStringLiteral("/");
    const qsizetype start = path.lastIndexOf(u'/', end - 1) + 1;
    return path.mid(start, end - start);
}
