// PathIndex: a plan's rows found by their paths as row numbers, with each folder a number.
#pragma once

#include "batch/PlannedBatch.h"
#include "platform/NameComparison.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

/// The folder of each row of a batch, as a number. The rows of one folder usually come one
/// after another, so a row's location is hashed only when it differs from the previous row's.
class RowFolders {
public:
    /// Numbers the folder at `location` (a path with or without its final "/") as the next
    /// row's, and gives its path ending with "/", one text shared by every row of the folder.
    const QString& add(const QString& location);
    /// The folder of `row`.
    FolderNumber of(qsizetype row) const { return m_ofRow[size_t(row)]; }
    /// How many folders the rows are in.
    qsizetype count() const { return qsizetype(m_paths.size()); }
    void reserve(qsizetype rows) { m_ofRow.reserve(size_t(rows)); }
    /// The number of the folder at `path` (ending with "/"), numbered now when no row is in it:
    /// the folder a new name leads into.
    FolderNumber numberOf(const QString& path);
    /// The path of `folder`, ending with "/".
    const QString& path(FolderNumber folder) const { return m_paths[folder]; }
    /// The path of every folder, by number.
    const QStringList& paths() const { return m_paths; }

    /// How `folder` compares names: Exact until set.
    NameComparison comparison(FolderNumber folder) const { return m_comparisons[folder]; }
    void setComparison(FolderNumber folder, NameComparison comparison) { m_comparisons[folder] = comparison; }
    /// Whether the folder of `row` ignores case.
    bool ignoresCase(qsizetype row) const { return comparison(of(row)) == NameComparison::IgnoringCase; }

private:
    QString m_lastLocation;
    QHash<QString, FolderNumber> m_numbers;
    QStringList m_paths;       // by number
    std::vector<NameComparison> m_comparisons; // by number
    std::vector<FolderNumber> m_ofRow; // by row
};

/// How the rows a plan renames wait for one another, by row number.
class RowLinks {
public:
    explicit RowLinks(qsizetype rows) : m_leaving(size_t(rows), -1), m_following(size_t(rows), -1) {}

    /// The row whose item leaves the path `row` moves its item to, or -1.
    qsizetype leaving(qsizetype row) const { return m_leaving[size_t(row)]; }
    /// The row whose item moves to the path `row` leaves, or -1.
    qsizetype following(qsizetype row) const { return m_following[size_t(row)]; }
    /// Records that `leaver` moves its item away from the path `row` moves its item to.
    void link(qsizetype row, qsizetype leaver);

private:
    std::vector<qint32> m_leaving;
    std::vector<qint32> m_following;
};

/// What became of a row's claim on its paths.
enum class Claim {
    Made,        ///< the row is the one that moves its item, and the one that moves an item to its new path
    ItemClaimed, ///< an earlier claim moves the same item (the same original path): nothing changed
    PathClaimed, ///< an earlier claim moves an item to the same new path: nothing changed
};

/// Where a row whose new name leads into a subfolder ("sub/x.txt") moves its item: into that
/// folder, by number, under the last name.
struct SubfolderTarget {
    FolderNumber folder = 0;
    QString name;
};

/// The subfolder targets of the rows that have one, by row.
using SubfolderTargets = QHash<qsizetype, SubfolderTarget>;

/// The paths of the planned rows of a plan, in two open-addressing tables of row numbers: one
/// finds a row by its original path, the other by its new path. A path's hash is its name's,
/// seeded with its folder's number, so no path is joined or hashed as a whole; the texts are
/// compared only where the hashes agree. In a folder that ignores case a name is found by its
/// comparison key, so "A.txt" finds "a.txt" there, as the file system would. A plan holds fewer
/// than 2^31 rows.
class PathIndex {
public:
    /// An index of the paths of `rows`, in the folders `folders` numbers, with room for every row
    /// planned now. It starts empty: rows enter it through claim. A row in `subfolderTargets`
    /// claims its new path there, so that it meets the rows of that folder.
    PathIndex(const QList<PlannedRow>& rows, const RowFolders& folders,
              const SubfolderTargets* subfolderTargets = nullptr);

    /// Claims the original and the new path of `row`, which was planned when the index was made.
    Claim claim(qsizetype row);
    /// The links between the rows still planned, each of which made its claim.
    RowLinks links() const;

private:
    // One slot of a table: a row's number plus one (0 is empty) and the top half of its hash.
    struct Slot {
        quint32 tag = 0;
        quint32 rowPlusOne = 0;
    };

    // Where a search in a table ended: the row found, or -1 and the empty slot that ended it.
    struct Probe {
        qsizetype row = -1;
        size_t slot = 0;
    };

    class Table {
    public:
        explicit Table(qsizetype capacity);
        template <typename Matches>
        Probe probe(size_t hash, Matches matches) const;
        void fill(const Probe& empty, size_t hash, qsizetype row);

    private:
        size_t home(size_t hash) const;

        std::vector<Slot> m_slots;
    };

    // Which of a row's names a table finds it by.
    enum class Name { Original, New };

    // The text `row` is found by under its name `name`: the name itself, or where its folder
    // ignores case, the name's comparison key.
    const QString& keyOf(qsizetype row, Name name) const;

    // The folder `row`'s name `name` is in: its own, or for a new name, the subfolder it leads into.
    FolderNumber folderOf(qsizetype row, Name name) const;

    // The search for the row whose key under `name` in the folder `folder` is `key`, of hash `hash`.
    Probe probe(const Table& table, Name name, FolderNumber folder, const QString& key, size_t hash) const;

    const QList<PlannedRow>& m_rows;
    const RowFolders& m_folders;
    const SubfolderTargets* m_subfolderTargets;
    // The comparison keys of the rows in folders that ignore case, by row; empty for the others
    // (and no vector at all when every folder compares exactly).
    std::vector<QString> m_originalKeys;
    std::vector<QString> m_newKeys;
    Table m_sources;
    Table m_targets;
};
