#include "batch/SubfolderPlan.h"

#include "platform/NameComparison.h"
#include "platform/Subfolders.h"

#include <QSet>
#include <QStringList>

namespace {

bool leadsIntoSubfolder(const PlannedRow& row)
{
    return row.status == RowStatus::Planned && row.newName.contains(u'/');
}

// The folders on the way of a new name, outermost first: "a/b/x" gives "a" and "a/b".
QStringList foldersOnTheWay(const QString& newName)
{
    QStringList folders;
    for (qsizetype slash = newName.indexOf(u'/'); slash >= 0; slash = newName.indexOf(u'/', slash + 1))
        folders.append(newName.first(slash));
    return folders;
}

// Every path a planned row moves an item from or to.
QSet<QString> pathsOfMoves(const BatchPlan& plan)
{
    QSet<QString> paths;
    for (qsizetype row = 0; row < plan.rows.size(); ++row) {
        if (plan.rows[row].status != RowStatus::Planned)
            continue;
        paths.insert(plan.originalPath(row));
        paths.insert(plan.newPath(row));
    }
    return paths;
}

// The reason a folder that is there as `item` gives a row, or None for a folder.
ReasonId faultOfItem(PathItem item)
{
    switch (item) {
    case PathItem::Link: return ReasonId::FolderIsLink;
    case PathItem::Other: return ReasonId::FolderIsNotAFolder;
    case PathItem::Nothing:
    case PathItem::Folder: break;
    }
    return ReasonId::None;
}

} // namespace

// The disk is asked about a folder only while the folders before it were there; past a missing
// one, only the other moves can stand in the way.
void SubfolderPlan::check(BatchPlan& plan, OpenFolders& open)
{
    QSet<QString> moved;
    QHash<QString, PathItem> seen; // by path: what the disk holds there
    for (qsizetype i = 0; i < plan.rows.size(); ++i) {
        const PlannedRow& row = plan.rows[i];
        if (!leadsIntoSubfolder(row))
            continue;
        if (moved.isEmpty())
            moved = pathsOfMoves(plan);
        const QStringList folders = foldersOnTheWay(row.newName);
        qsizetype there = 0;
        ReasonId fault = ReasonId::None;
        qsizetype at = 0;
        for (; at < folders.size() && fault == ReasonId::None; ++at) {
            const QString path = plan.folder(i) + folders[at];
            if (moved.contains(path)) {
                fault = ReasonId::FolderMovedByBatch;
            } else if (there == at) {
                auto item = seen.constFind(path);
                if (item == seen.cend())
                    item = seen.insert(path, pathItemWithin(open.open(plan.folder(i)), folders[at]));
                fault = faultOfItem(*item);
                there += *item == PathItem::Folder;
            }
        }
        if (fault != ReasonId::None)
            plan.refuse(i, fault, reasonText(fault, folders[at - 1]));
        else
            m_foldersThere.insert(i, there);
    }
}

SubfolderTargets SubfolderPlan::targets(const BatchPlan& plan, RowFolders& folders) const
{
    SubfolderTargets targets;
    for (auto row = m_foldersThere.cbegin(); row != m_foldersThere.cend(); ++row) {
        const PlannedRow& planned = plan.rows[row.key()];
        if (planned.status != RowStatus::Planned)
            continue;
        const qsizetype lastSlash = planned.newName.lastIndexOf(u'/');
        const FolderNumber folder = folders.numberOf(plan.folder(row.key()) + planned.newName.first(lastSlash + 1));
        targets.insert(row.key(), {folder, comparisonKey(planned.newName.sliced(lastSlash + 1), folders.comparison(folder))});
    }
    return targets;
}

void SubfolderPlan::listNewFolders(BatchPlan& plan) const
{
    if (m_foldersThere.isEmpty())
        return;
    QSet<QString> listed;
    for (const BatchStep& step : std::as_const(plan.steps)) {
        const auto there = m_foldersThere.constFind(step.row);
        if (there == m_foldersThere.cend() || step.kind == StepKind::FromTemporary)
            continue;
        const PlannedRow& row = plan.rows[step.row];
        const QStringList folders = foldersOnTheWay(row.newName);
        for (qsizetype at = *there; at < folders.size(); ++at) {
            const QString path = plan.folder(step.row) + folders[at];
            if (!listed.contains(path)) {
                listed.insert(path);
                plan.newFolders.append({step.row, folders[at]});
            }
        }
    }
}
