#include "batch/TakenNames.h"

#include "platform/OpenFolders.h"

#include <QSet>

#include <memory>

namespace {

// The disk's answers come from folders held open; the check is copied around as a function,
// so what it holds is shared.
struct TakenNames {
    QSet<QString> moving; ///< the paths of the included rows' items
    OpenFolders folders;

    bool taken(const QString& location, const QString& name)
    {
        return !moving.contains(location + name) && fileIdentity(folders.open(location), name).has_value();
    }
};

} // namespace

TakenNameCheck takenNameCheck(const ItemRecords& rows)
{
    auto names = std::make_shared<TakenNames>();
    for (const ItemRecord& row : rows)
        if (row.include)
            names->moving.insert(row.location + row.original);
    return [names](const QString& location, const QString& name) { return names->taken(location, name); };
}
