// JsonKeyLines: where in a JSON text a key stands, so that an error can name its line.
#pragma once

#include <QByteArrayView>
#include <QStringList>

/// The line (from 1) of the key at `path` in the JSON text `json`: the keys of the objects from
/// the top down, an array's place by its index ({"old_name", "steps", "2", "position"}); the
/// line of the nearest key above it that is there when it is not, or 1 for none.
qsizetype lineOfJsonKey(QByteArrayView json, const QStringList& path);
