#include "batch/BatchPlan.h"

#include "batch/JournalStore.h"
#include "batch/NameCheck.h"
#include "batch/PathIndex.h"
#include "batch/StepOrder.h"
#include "batch/SubfolderPlan.h"
#include "platform/ListedNames.h"
#include "platform/OpenFolders.h"
#include "platform/ParallelFor.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace {

QString newBatchId()
{
    return QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
}

template <typename... Details>
void refuse(BatchPlan& plan, qsizetype row, ReasonId id, const Details&... details)
{
    plan.refuse(row, id, reasonText(id, details...));
}

void refuseAsTaken(BatchPlan& plan, qsizetype row)
{
    refuse(plan, row, ReasonId::NameTaken, plan.rows[row].newName);
}

// The folders a batch must leave where they are, by identity: the folder of the journals undo
// reads, and every folder above it, on the way written and, through symbolic links, on the way
// the system follows. It opens the folders of the rows to tell whether one is the journals'
// folder, and lends them to the row checks, which ask about the items relative to them.
class JournalFolders {
public:
    JournalFolders() : m_folder(QDir::cleanPath(JournalStore::standard().folder()))
    {
        addOnTheWayTo(m_folder);
        QString existing = m_folder;
        while (!QFileInfo::exists(existing) && existing.count(u'/') > 1)
            existing = existing.first(existing.lastIndexOf(u'/'));
        addOnTheWayTo(QFileInfo(existing).canonicalFilePath());
        m_own = fileIdentity(m_folder);
    }

    /// The path of the journals' folder, as the reasons name it.
    QString folder() const { return m_folder; }

    /// The folders of the rows, held open.
    OpenFolders& openFolders() { return m_openFolders; }

    /// Why the item `identity` in `folder` may not be moved, or nothing.
    std::optional<ReasonId> refusal(const FileIdentity& identity, const QString& folder)
    {
        if (std::find(m_held.cbegin(), m_held.cend(), identity) != m_held.cend())
            return ReasonId::JournalFolder;
        if (m_own && isJournalFolder(folder))
            return ReasonId::InJournalFolder;
        return std::nullopt;
    }

private:
    // "/a", "/a/b", ... up to the path itself.
    void addOnTheWayTo(const QString& path)
    {
        if (path.isEmpty())
            return;
        qsizetype end = 0;
        do {
            end = path.indexOf(u'/', end + 1);
            if (const auto identity = fileIdentity(end < 0 ? path : path.first(end)))
                m_held.push_back(*identity);
        } while (end >= 0);
    }

    bool isJournalFolder(const QString& folder)
    {
        auto known = m_checkedFolders.constFind(folder);
        if (known == m_checkedFolders.cend())
            known = m_checkedFolders.insert(folder, fileIdentity(m_openFolders.open(folder)) == m_own);
        return *known;
    }

    QString m_folder;
    std::vector<FileIdentity> m_held;
    std::optional<FileIdentity> m_own;
    QHash<QString, bool> m_checkedFolders;
    OpenFolders m_openFolders;
};

// The checks of one row that need no other row: its new name and its item. The row's texts
// are moved in, not copied.
// A new name's first fault, where a "/" may lead into subfolders or is refused.
std::optional<NameFault> faultOf(const PlannedRow& row, NewFolders newFolders)
{
    if (newFolders == NewFolders::Made)
        return faultOfNewPath(row.original, row.newName);
    if (const auto fault = faultOfNewName(row.original, row.newName))
        return NameFault{*fault, {}};
    return std::nullopt;
}

void checkRow(BatchPlan& plan, qsizetype index, BatchRow&& given, const QString& folder, JournalFolders& journalFolders,
              NewFolders newFolders)
{
    PlannedRow& row = plan.rows[index];
    row.original = std::move(given.original);
    row.newName = std::move(given.newName);
    if (!given.include)
        return;
    // Its name could not be made, so it keeps the old one: refused, not left as it is.
    if (given.missingMetadata) {
        refuse(plan, index, ReasonId::MetadataMissing, *given.missingMetadata);
        return;
    }
    if (row.newName == row.original)
        return;
    if (const auto fault = faultOf(row, newFolders)) {
        if (fault->named.isEmpty())
            refuse(plan, index, fault->id);
        else
            refuse(plan, index, fault->id, fault->named);
        return;
    }
    const auto identity =
        given.identity ? given.identity : fileIdentity(journalFolders.openFolders().open(folder), row.original);
    if (!identity) {
        refuse(plan, index, ReasonId::Vanished, systemErrorText(errno));
        return;
    }
    if (const auto refusal = journalFolders.refusal(*identity, folder)) {
        refuse(plan, index, *refusal, journalFolders.folder());
        return;
    }
    row.status = RowStatus::Planned;
    row.identity = *identity;
}

// Only the first row may rename an item, and only the first may claim a path. Gives how the
// rows that keep their claims wait for one another.
RowLinks refuseSecondClaims(BatchPlan& plan, const RowFolders& folders, const SubfolderTargets& subfolderTargets)
{
    PathIndex paths(plan.rows, folders, subfolderTargets.isEmpty() ? nullptr : &subfolderTargets);
    for (qsizetype i = 0; i < plan.rows.size(); ++i) {
        const PlannedRow& row = plan.rows[i];
        if (row.status != RowStatus::Planned)
            continue;
        switch (paths.claim(i)) {
        case Claim::Made: break;
        case Claim::ItemClaimed: refuse(plan, i, ReasonId::DuplicateItem); break;
        case Claim::PathClaimed: refuse(plan, i, ReasonId::DuplicateTarget, row.newName); break;
        }
    }
    return paths.links();
}

// What the plan knows of each folder of its rows: how it compares names and, for one listed in
// full that compares them exactly, the names it held. Each folder is asked once.
class FolderFacts {
public:
    FolderFacts(RowFolders& folders, const QList<PlannedRow>& rows, const ListedNames* listed, OpenFolders& open)
        : m_names(size_t(folders.count()), nullptr)
    {
        std::vector<bool> asked(size_t(folders.count()));
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const FolderNumber folder = folders.of(row);
            if (rows[row].status != RowStatus::Planned || asked[folder])
                continue;
            asked[folder] = true;
            m_names[folder] = listed ? listed->of(folders.path(folder)) : nullptr;
            folders.setComparison(folder, m_names[folder] ? NameComparison::Exact
                                                          : nameComparison(open.open(folders.path(folder))));
        }
    }

    /// Whether the folder `folder` surely held no `name` when it was listed. A name that leads
    /// into a subfolder is not among the folder's own: the disk is asked.
    bool surelyFree(FolderNumber folder, const QString& name) const
    {
        return m_names[folder] && !m_names[folder]->mayHold(name) && !name.contains(u'/');
    }

private:
    std::vector<const FolderNames*> m_names; // by folder number
};

// The item at the new path of each planned row that no other row frees; nothing where there is
// none, or where the disk was not asked. The paths are independent, so they are asked side by side.
std::vector<std::optional<FileIdentity>> itemsInTheWay(const QList<PlannedRow>& rows, const RowLinks& links,
                                                       const RowFolders& folderOf, const FolderFacts& facts)
{
    std::vector<std::optional<FileIdentity>> found(size_t(rows.size()));
    parallelFor(rows.size(), [&](qsizetype begin, qsizetype end) {
        OpenFolders folders;
        for (qsizetype i = begin; i < end; ++i) {
            const PlannedRow& row = rows[i];
            if (row.status == RowStatus::Planned && links.leaving(i) < 0 && !facts.surelyFree(folderOf.of(i), row.newName))
                found[size_t(i)] = fileIdentity(folders.open(folderOf.path(folderOf.of(i))), row.newName);
        }
    });
    return found;
}

// A new path is free when another row moves its item away (then the disk need not be asked),
// when nothing is there, or when the item found is the row's own (a file system that ignores
// case finds "photo.JPG" under "photo.jpg"). Refusing a row keeps its item in place, so the
// row that counted on that place becomes refused in turn, and so on along the chain.
void refuseTakenTargets(BatchPlan& plan, const RowLinks& links, const RowFolders& folders, const FolderFacts& facts)
{
    const auto found = itemsInTheWay(std::as_const(plan.rows), links, folders, facts);
    std::vector<qsizetype> staying;
    for (qsizetype i = 0; i < plan.rows.size(); ++i) {
        const PlannedRow& row = plan.rows[i];
        const auto& item = found[size_t(i)];
        if (!item || (*item == row.identity && row.changesCaseOnly()))
            continue;
        refuseAsTaken(plan, i);
        staying.push_back(i);
    }
    while (!staying.empty()) {
        const qsizetype waiting = links.following(staying.back());
        staying.pop_back();
        if (waiting >= 0 && plan.rows[waiting].status == RowStatus::Planned) {
            refuseAsTaken(plan, waiting);
            staying.push_back(waiting);
        }
    }
}

// ---- Companion files ----

// Refuses every planned row of a group of companion files one of whose rows is refused, so that
// a file never goes without its companions. A row refused so keeps its item in place: the row
// that counted on that place is refused in turn, and its own group with it.
void refuseBrokenGroups(BatchPlan& plan, const RowLinks& links, const std::vector<quint32>& groupOfRow)
{
    QHash<quint32, QList<qsizetype>> members;
    for (qsizetype i = 0; i < qsizetype(groupOfRow.size()); ++i)
        if (groupOfRow[size_t(i)] != 0)
            members[groupOfRow[size_t(i)]].append(i);
    // In the rows' order, so that each row's reason is the same from run to run.
    std::vector<qsizetype> staying;
    for (qsizetype i = 0; i < qsizetype(groupOfRow.size()); ++i)
        if (groupOfRow[size_t(i)] != 0 && plan.rows[i].status == RowStatus::Refused)
            staying.push_back(i);
    const auto stays = [&plan, &staying](qsizetype row, auto refusal) {
        if (row < 0 || plan.rows[row].status != RowStatus::Planned)
            return;
        refusal(row);
        staying.push_back(row);
    };
    while (!staying.empty()) {
        const qsizetype row = staying.back();
        staying.pop_back();
        if (const quint32 group = groupOfRow[size_t(row)])
            for (const qsizetype member : std::as_const(members[group]))
                stays(member, [&](qsizetype m) { refuse(plan, m, ReasonId::CompanionRefused, plan.rows[row].original); });
        stays(links.following(row), [&plan](qsizetype waiting) { refuseAsTaken(plan, waiting); });
    }
}

// ----

} // namespace

BatchPlan planBatch(const QList<BatchRow>& rows, NewFolders newFolders)
{
    return planBatch(rows.size(), [&rows](qsizetype row) { return rows[row]; }, nullptr, newFolders);
}

BatchPlan planBatch(qsizetype rowCount, const BatchRowSource& rowAt, const ListedNames* listed, NewFolders newFolders)
{
    BatchPlan plan;
    plan.id = newBatchId();
    plan.rows.reserve(rowCount);
    RowFolders folders;
    folders.reserve(rowCount);
    JournalFolders journalFolders;
    std::vector<quint32> companionGroups; // by row, once a row has a group
    for (qsizetype row = 0; row < rowCount; ++row) {
        BatchRow given = rowAt(row);
        if (given.companionGroup != 0) {
            if (companionGroups.empty())
                companionGroups.resize(size_t(rowCount));
            companionGroups[size_t(row)] = given.companionGroup;
        }
        const QString& folder = folders.add(given.location);
        plan.rows.emplaceBack().folder = folders.of(row);
        checkRow(plan, row, std::move(given), folder, journalFolders, newFolders);
    }
    plan.folders = folders.paths();
    SubfolderPlan subfolders;
    if (newFolders == NewFolders::Made)
        subfolders.check(plan, journalFolders.openFolders());
    const FolderFacts facts(folders, plan.rows, listed, journalFolders.openFolders());
    const RowLinks links = refuseSecondClaims(plan, folders, subfolders.targets(plan, folders));
    refuseTakenTargets(plan, links, folders, facts);
    if (!companionGroups.empty())
        refuseBrokenGroups(plan, links, companionGroups);
    orderSteps(plan, folders, links);
    subfolders.listNewFolders(plan);
    return plan;
}
