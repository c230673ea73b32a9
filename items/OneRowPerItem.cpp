#include "items/OneRowPerItem.h"

#include "platform/FileSystem.h"

#include <QHash>
#include <QSet>

namespace {

// The folders of the rows, each asked for its identity once; rows of one folder share its text.
class FolderKeys {
public:
    /// A text that is the same for every path of one folder.
    const QString& of(const QString& location)
    {
        auto known = keys_.constFind(location);
        if (known == keys_.cend())
            known = keys_.insert(location, keyOf(location));
        return *known;
    }

private:
    // "device:inode", or the path itself, which ends with "/" and so is never such a key.
    static QString keyOf(const QString& location)
    {
        const auto identity = fileIdentity(location);
        if (!identity)
            return location;
        return QStringLiteral("%1:%2").arg(quint64(identity->device)).arg(quint64(identity->inode));
    }

    QHash<QString, QString> keys_;
};

} // namespace

void keepOneRowPerItem(ItemRecords& rows, const ItemRecords& held)
{
    FolderKeys folders;
    QSet<std::pair<QString, QString>> seen;
    seen.reserve(held.size() + rows.size());
    for (const ItemRecord& row : held)
        seen.insert({folders.of(row.location), row.original});
    rows.removeIf([&](const ItemRecord& row) {
        const qsizetype before = seen.size();
        seen.insert({folders.of(row.location), row.original});
        return seen.size() == before;
    });
}
