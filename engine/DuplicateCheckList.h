// DuplicateCheckList: the full paths handed out in one batch, in order, with a lookup index.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

/// The ordered list of paths (folder + name) a batch has handed out, with "is it in the list"
/// answered from a hash index beside it, so naming a million rows stays linear. A path is kept
/// as its folder, held once for all its names, and its name, shared with the row's new name
/// rather than copied; it is compared as the whole text the two make, exactly, code unit by
/// code unit. In a folder whose file system ignores case (nameComparisonAt), a name added
/// through its folder is handed out in every case: "Photo.jpg" there makes "photo.JPG" taken.
class DuplicateCheckList {
public:
    /// Whether folder + name was handed out; how the path splits into the two does not matter.
    bool contains(QStringView folder, QStringView name) const;
    /// Whether the whole path was handed out.
    bool contains(QStringView path) const { return contains(path, QStringView()); }
    /// Adds folder + name at the end of the list.
    void append(const QString& folder, const QString& name);
    /// Adds folder + name at the end of the list unless it was handed out already; true when
    /// it was added. One lookup where contains() and append() take two.
    bool insert(const QString& folder, const QString& name);
    /// Makes room for `count` paths in all, so that a batch of known size allocates once.
    void reserve(qsizetype count);
    /// Empties the list for a new batch.
    void clear();
    /// The number of paths handed out.
    qsizetype size() const { return qsizetype(entries_.size()); }
    /// The paths in the order handed out.
    QStringList list() const;
    /// stem + " " + i + extension for the smallest i >= 1 whose path (folder + it) is not in
    /// the list. An empty stem takes no space: "1.jpg", never " 1.jpg".
    QString firstFreeNumberedName(const QString& folder, const QString& stem, const QString& extension);
    /// Hands out stem + each of `extensions` in `folder` where none of them was handed out, else
    /// stem + " " + i + each for the smallest i >= 1 that leaves them all free (as
    /// firstFreeNumberedName spells it): companion files keep one name, numbered together.
    /// The names handed out, in the order of `extensions`.
    QStringList insertTogether(const QString& folder, const QString& stem, const QStringList& extensions);

private:
    struct Folder {
        QString path;
        quint64 hash; ///< the path's hash so far, which each of its names goes on from
        bool ignoresCase = false;
    };
    struct Entry {
        QString name;
        qint32 folder; ///< its place in folders_
    };
    // Open addressing over entry numbers, at most half full. The high half of the path's hash
    // stands beside the number, so most probes are answered without reading the entry.
    struct Slot {
        qint32 entry = -1; ///< -1 marks a free slot
        quint32 hashTag = 0;
    };
    // The numbered names of one stem, whose first free number is remembered.
    struct NumberedStem {
        QString folder;
        QString stem;
        QString extension;
        friend bool operator==(const NumberedStem&, const NumberedStem&) = default;
        friend size_t qHash(const NumberedStem& key, size_t seed) { return qHashMulti(seed, key.folder, key.stem, key.extension); }
    };

    qint32 folderNumber(const QString& folder);
    // Whether folder + name is free: not handed out, nor in another case where the folder ignores case.
    bool isFree(qint32 inFolder, const QString& folder, const QString& name) const;
    // Whether the comparison key of `name` was handed out in the folder `folder`, which ignores case.
    bool holdsKey(qint32 folder, const QString& name) const;
    void addKey(qint32 folder, const QString& name);
    quint64 hashOf(QStringView folder, QStringView name) const;
    bool holds(QStringView folder, QStringView name, quint64 hash) const;
    void add(qint32 folder, const QString& name, quint64 hash);
    void rehash(size_t slotCount);

    std::vector<Folder> folders_;
    QHash<QString, qint32> folderNumbers_;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    // Paths are only ever added within a batch, so the first free number of a stem never goes
    // down: remembering where the last search ended keeps many repeats of one name linear.
    QHash<NumberedStem, qint32> firstFreeHint_;
    // The comparison keys of the names handed out in folders that ignore case, by folder.
    QHash<qint32, QSet<QString>> keysByFolder_;
};
