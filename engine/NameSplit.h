// NameSplit: where an item's name ends its base and begins its extension.
#pragma once

#include "platform/ItemRecord.h"

#include <QStringView>

/// What an item is, as far as its name's extension goes. A folder's name has none; a package (a
/// folder shown as one document) is listed as a file, and its name has one as a file's does.
enum class ItemKind { File, Folder };

/// The kind of a listed row: a row without a size is a folder's.
ItemKind kindOf(const ItemRecord& row);

/// A name in two parts, both views into it.
struct SplitName {
    QStringView base;
    QStringView extension; ///< with its dot; empty where the name has none
};

/// `name` split where its extension begins. A folder's name is all base. A file's extension runs
/// from its last dot, or, with `doubleExtensions`, from the dot before a double extension of the
/// table (".tar.gz" and its like, any case) that ends the name after a base that is not empty.
/// A name without a dot has no extension; ".profile" is all extension.
SplitName splitName(QStringView name, ItemKind kind, bool doubleExtensions);
