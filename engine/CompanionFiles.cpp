#include "engine/CompanionFiles.h"

#include "engine/NameSplit.h"

#include <QHash>

CompanionGroups::CompanionGroups(const ItemRecords& rows, bool doubleExtensions) : groupOfRow_(size_t(rows.size()), 0)
{
    // First every row with the others of its name, then numbers for the names held more than once.
    QHash<QString, QList<qsizetype>> rowsOfName;
    QStringList order;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRecord& row = rows[i];
        // A row without a size is a folder's.
        if (!row.include || !row.size)
            continue;
        const QString base = splitName(row.original, ItemKind::File, doubleExtensions).base.toString();
        if (base.isEmpty())
            continue;
        // The location ends with "/", which no name holds: the key is the path without the extension.
        const QString key = row.location + base;
        auto& members = rowsOfName[key];
        if (members.isEmpty())
            order.append(key);
        members.append(i);
    }
    for (const QString& key : order) {
        QList<qsizetype>& members = rowsOfName[key];
        if (members.size() < 2)
            continue;
        members_.append(std::move(members));
        for (const qsizetype row : members_.back())
            groupOfRow_[size_t(row)] = quint32(members_.size());
    }
}

quint32 CompanionGroups::groupOf(qsizetype row) const
{
    return size_t(row) < groupOfRow_.size() ? groupOfRow_[size_t(row)] : 0;
}

qsizetype CompanionGroups::leaderOf(qsizetype row) const
{
    const quint32 group = groupOf(row);
    if (group == 0)
        return -1;
    const qsizetype leader = members_[group - 1].front();
    return leader == row ? -1 : leader;
}

const QList<qsizetype>* CompanionGroups::ledBy(qsizetype row) const
{
    const quint32 group = groupOf(row);
    return group != 0 && members_[group - 1].front() == row ? &members_[group - 1] : nullptr;
}
