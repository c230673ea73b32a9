// PathNames: the components of a path given as text.
#pragma once

#include <QString>

/// The last component of `path`, trailing slashes ignored: "/a/b.jpg" and "/a/b.jpg/" give
/// "b.jpg", "/" gives "/", "" gives "".
QString lastPathComponent(const QString& path);
