#include "batch/PathIndex.h"

#include "platform/ParallelFor.h"

#include <QHashSeed>

#include <algorithm>
#include <bit>

namespace {

QString folderPathOf(const QString& location)
{
    return location.isEmpty() || location.endsWith(u'/') ? location : location + u'/';
}

// The hash of a name in a folder: the folder's number seeds the hash of the name, so the same
// name in two folders gives two unrelated hashes.
size_t pathHash(FolderNumber folder, QStringView name)
{
    return qHash(name, QHashSeed::globalSeed() ^ (size_t(folder) * 0x9E3779B97F4A7C15u));
}

quint32 tagOf(size_t hash)
{
    return quint32(quint64(hash) >> 32);
}

qsizetype plannedCount(const QList<PlannedRow>& rows)
{
    return std::count_if(rows.cbegin(), rows.cend(), [](const PlannedRow& row) { return row.status == RowStatus::Planned; });
}

} // namespace

const QString& RowFolders::add(const QString& location)
{
    if (m_ofRow.empty() || location != m_lastLocation) {
        const FolderNumber number = numberOf(folderPathOf(location));
        m_lastLocation = location;
        m_ofRow.push_back(number);
    } else {
        m_ofRow.push_back(m_ofRow.back());
    }
    return m_paths[m_ofRow.back()];
}

FolderNumber RowFolders::numberOf(const QString& path)
{
    auto known = m_numbers.constFind(path);
    if (known == m_numbers.cend()) {
        known = m_numbers.insert(path, FolderNumber(m_paths.size()));
        m_paths.push_back(path);
        m_comparisons.push_back(NameComparison::Exact);
    }
    return *known;
}

void RowLinks::link(qsizetype row, qsizetype leaver)
{
    m_leaving[size_t(row)] = qint32(leaver);
    m_following[size_t(leaver)] = qint32(row);
}

// At most two thirds full, so that a search meets an empty slot within a few steps. The slot
// count is not rounded up to a power of two: that would take up to twice the room a batch needs.
PathIndex::Table::Table(qsizetype capacity) : m_slots(size_t(std::max<qsizetype>(capacity, 8)) * 3 / 2) {}

// A hash's first slot: its low half scaled to the slot count, which needs no division; the
// high half is the slot's tag, so the two are independent.
size_t PathIndex::Table::home(size_t hash) const
{
    return size_t((quint64(quint32(hash)) * m_slots.size()) >> 32);
}

template <typename Matches>
PathIndex::Probe PathIndex::Table::probe(size_t hash, Matches matches) const
{
    const quint32 tag = tagOf(hash);
    for (size_t at = home(hash);; at = at + 1 == m_slots.size() ? 0 : at + 1) {
        const Slot& slot = m_slots[at];
        if (slot.rowPlusOne == 0)
            return {-1, at};
        if (slot.tag == tag && matches(qsizetype(slot.rowPlusOne) - 1))
            return {qsizetype(slot.rowPlusOne) - 1, at};
    }
}

void PathIndex::Table::fill(const Probe& empty, size_t hash, qsizetype row)
{
    m_slots[empty.slot] = {tagOf(hash), quint32(row + 1)};
}

PathIndex::PathIndex(const QList<PlannedRow>& rows, const RowFolders& folders,
                     const SubfolderTargets* subfolderTargets)
    : m_rows(rows), m_folders(folders), m_subfolderTargets(subfolderTargets), m_sources(plannedCount(rows)), m_targets(plannedCount(rows))
{
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows[row].status != RowStatus::Planned || !folders.ignoresCase(row))
            continue;
        if (m_originalKeys.empty()) {
            m_originalKeys.resize(size_t(rows.size()));
            m_newKeys.resize(size_t(rows.size()));
        }
        m_originalKeys[size_t(row)] = comparisonKey(rows[row].original, NameComparison::IgnoringCase);
        m_newKeys[size_t(row)] = comparisonKey(rows[row].newName, NameComparison::IgnoringCase);
    }
}

const QString& PathIndex::keyOf(qsizetype row, Name name) const
{
    if (name == Name::New && m_subfolderTargets) {
        const auto target = m_subfolderTargets->constFind(row);
        if (target != m_subfolderTargets->cend())
            return target->name;
    }
    const bool folded = !m_originalKeys.empty() && m_folders.ignoresCase(row);
    if (name == Name::Original)
        return folded ? m_originalKeys[size_t(row)] : m_rows[row].original;
    return folded ? m_newKeys[size_t(row)] : m_rows[row].newName;
}

FolderNumber PathIndex::folderOf(qsizetype row, Name name) const
{
    if (name == Name::New && m_subfolderTargets) {
        const auto target = m_subfolderTargets->constFind(row);
        if (target != m_subfolderTargets->cend())
            return target->folder;
    }
    return m_folders.of(row);
}

PathIndex::Probe PathIndex::probe(const Table& table, Name name, FolderNumber folder, const QString& key,
                                  size_t hash) const
{
    return table.probe(hash, [&](qsizetype row) { return folderOf(row, name) == folder && keyOf(row, name) == key; });
}

Claim PathIndex::claim(qsizetype row)
{
    const FolderNumber folder = m_folders.of(row);
    const QString& originalKey = keyOf(row, Name::Original);
    const size_t originalHash = pathHash(folder, originalKey);
    const Probe source = probe(m_sources, Name::Original, folder, originalKey, originalHash);
    if (source.row >= 0)
        return Claim::ItemClaimed;
    const FolderNumber targetFolder = folderOf(row, Name::New);
    const QString& newKey = keyOf(row, Name::New);
    const size_t newHash = pathHash(targetFolder, newKey);
    const Probe target = probe(m_targets, Name::New, targetFolder, newKey, newHash);
    if (target.row >= 0)
        return Claim::PathClaimed;
    m_sources.fill(source, originalHash, row);
    m_targets.fill(target, newHash, row);
    return Claim::Made;
}

// Each row's item is left by at most one other: the claimed rows' original paths differ, and so
// do their new paths. The rows are looked up side by side; each writes only its own link.
RowLinks PathIndex::links() const
{
    std::vector<qint32> leaving(m_rows.size(), -1);
    parallelFor(m_rows.size(), [&](qsizetype begin, qsizetype end) {
        for (qsizetype row = begin; row < end; ++row) {
            if (m_rows[row].status != RowStatus::Planned)
                continue;
            const FolderNumber folder = folderOf(row, Name::New);
            const QString& target = keyOf(row, Name::New);
            leaving[size_t(row)] = qint32(probe(m_sources, Name::Original, folder, target, pathHash(folder, target)).row);
        }
    });
    RowLinks links(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (leaving[size_t(row)] >= 0)
            links.link(row, leaving[size_t(row)]);
    }
    return links;
}
