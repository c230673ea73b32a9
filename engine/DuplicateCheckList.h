// DuplicateCheckList: the full paths handed out in one batch, in order, with a lookup index.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

/// The ordered list of paths (folder + name) a batch has handed out, with "is it in the list"
/// answered from a hash index beside it, so naming a million rows stays linear. A path is kept
/// as its two texts, shared with the row's folder and the new name rather than copied, and is
/// compared as the whole text they make, exactly, code unit by code unit.
class DuplicateCheckList {
public:
    /// Whether folder + name was handed out; how the path splits into the two does not matter.
    bool contains(QStringView folder, QStringView name) const;
    /// Whether the whole path was handed out.
    bool contains(QStringView path) const { return contains(path, QStringView()); }
    /// Adds folder + name at the end of the list.
    void append(const QString& folder, const QString& name);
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

private:
    struct Entry {
        QString folder;
        QString name;
        quint64 hash;
    };
    static quint64 hashOf(QStringView folder, QStringView name);
    bool equals(const Entry& entry, QStringView folder, QStringView name) const;
    void rehash(size_t slotCount);

    std::vector<Entry> entries_;
    // Open addressing over entry numbers, at most half full; -1 marks a free slot.
    std::vector<qint32> slots_;
    // Paths are only ever added within a batch, so the first free number of a stem never goes
    // down: remembering where the last search ended keeps many repeats of one name linear.
    QHash<std::pair<QString, QString>, qint32> firstFreeHint_;
};
