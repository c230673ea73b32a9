#include "engine/NameSplit.h"

namespace {

// Extensions of two parts that name one format: a compressed archive. Renaming or re-casing
// only their last part would leave a name no program opens as what it is.
constexpr QStringView doubleExtensionTable[] = {
    u".tar.gz",  u".tar.xz",  u".tar.bz2", u".tar.zst", u".tar.lz", u".tar.lz4",
    u".tar.lzma", u".tar.lzo", u".tar.Z",  u".tar.br",
};

// The length of the double extension that ends `name` after a base, or 0.
qsizetype doubleExtensionLength(QStringView name)
{
    for (const QStringView extension : doubleExtensionTable)
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return extension.size();
    return 0;
}

} // namespace

ItemKind kindOf(const ItemRecord& row)
{
    return row.size ? ItemKind::File : ItemKind::Folder;
}

SplitName splitName(QStringView name, ItemKind kind, bool doubleExtensions)
{
    if (kind == ItemKind::Folder)
        return {name, {}};
    const qsizetype doubled = doubleExtensions ? doubleExtensionLength(name) : 0;
    const qsizetype dot = doubled > 0 ? name.size() - doubled : name.lastIndexOf(u'.');
    if (dot < 0)
        return {name, {}};
    return {name.first(dot), name.sliced(dot)};
}
