// PathArgument: a PATH from the command line made into the absolute, real location it names.
#pragma once

#include <QString>

/// Where a PATH argument leads, or why it leads nowhere.
struct ResolvedPath {
    QString path;    ///< the absolute real location; empty when there is a problem
    QString problem; ///< the one-line reason the PATH cannot be used; empty when it can
};

/// The absolute location `argument` names, read through the file system as the kernel reads it:
/// every folder on the way is resolved, links and `..` included, so `L/..` is the parent of L's
/// target. A link that is the last component named is the item itself (renaming it renames the
/// link); with a trailing slash it is the folder it leads to. A relative PATH is taken from the
/// current folder; when that cannot be read (deleted, too deep) the PATH is a problem, never a
/// path of some other folder. A PATH naming nothing is a problem too.
ResolvedPath resolvePathArgument(const QString& argument);
