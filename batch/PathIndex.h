// PathIndex: a plan's rows found by their paths, each path hashed once and each folder a number.
#pragma once

#include "batch/PlannedBatch.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

/// A folder of a batch as a small number, given in the order the folders are first seen.
using FolderNumber = quint32;

/// Numbers the folders of a batch's rows. The rows of one folder usually come one after
/// another, so a row is matched against the row before it before its folder is hashed.
class FolderNumbers {
public:
    struct Folder {
        FolderNumber number = 0;
        QString path; ///< ending with "/", one text shared by every row of the folder
    };

    /// The folder at `location`, a path with or without its final "/".
    const Folder& folderAt(const QString& location);
    /// How many folders were numbered.
    qsizetype count() const { return qsizetype(m_folders.size()); }

private:
    QString m_lastLocation;
    qsizetype m_last = -1;
    QHash<QString, FolderNumber> m_numbers;
    std::vector<Folder> m_folders;
};

/// One path of a row: its folder's number, one of its names, and the hash of the two.
struct PathKey {
    FolderNumber folder = 0;
    QStringView name;
    size_t hash = 0;
};

/// The paths of the rows of a plan. Each planned row's original and new paths are hashed once;
/// a row is then found by either path through two open-addressing tables of row numbers, whose
/// texts are compared only where the hashes agree. A plan holds fewer than 2^32 rows.
class PathIndex {
public:
    /// The paths of `rows`, the row at each index in the folder numbered `folders[index]`.
    /// The tables start empty: rows enter them through claim.
    PathIndex(const QList<PlannedRow>& rows, const std::vector<FolderNumber>& folders, qsizetype folderCount);

    /// The folder of `row`.
    FolderNumber folder(qsizetype row) const { return m_keys[size_t(row)].folder; }
    /// How many folders the rows are in.
    qsizetype folderCount() const { return m_folderCount; }
    /// The path `row` moves its item from; `row` is one that was planned when the index was made.
    PathKey original(qsizetype row) const;
    /// The path `row` moves its item to; the same.
    PathKey target(qsizetype row) const;

    /// The claimed row that moves its item away from `path`, or -1.
    qsizetype movingFrom(const PathKey& path) const;
    /// The claimed row that moves its item to `path`, or -1.
    qsizetype movingTo(const PathKey& path) const;
    /// Makes `row` the one that moves its item from its original path and the one that moves an
    /// item to its new path; no claimed row may have either already.
    void claim(qsizetype row);

private:
    // One slot of a table: a row's number plus one (0 is empty) and the top half of its hash.
    struct Slot {
        quint32 tag = 0;
        quint32 rowPlusOne = 0;
    };

    class Table {
    public:
        explicit Table(qsizetype capacity);
        template <typename Matches>
        qsizetype find(size_t hash, Matches matches) const;
        void insert(size_t hash, qsizetype row);

    private:
        std::vector<Slot> m_slots;
        size_t m_mask = 0;
    };

    struct RowKeys {
        FolderNumber folder = 0;
        size_t original = 0;
        size_t target = 0;
    };

    qsizetype find(const Table& table, const QString PlannedRow::*name, const PathKey& path) const;

    const QList<PlannedRow>& m_rows;
    std::vector<RowKeys> m_keys;
    qsizetype m_folderCount = 0;
    Table m_sources;
    Table m_targets;
};
