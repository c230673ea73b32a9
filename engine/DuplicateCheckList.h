// DuplicateCheckList: the full paths handed out in one batch, in order, with a lookup index.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

/// The ordered list of paths a batch has handed out, and "is it in the list" answered from a
/// hash index beside it, so naming a million rows stays linear. Comparison is exact, code unit
/// by code unit.
class DuplicateCheckList {
public:
    /// Whether `path` was handed out, exactly as given.
    bool contains(const QString& path) const { return index_.contains(path); }
    /// Adds `path` at the end of the list.
    void append(const QString& path);
    /// Empties the list for a new batch.
    void clear();
    /// The paths in the order handed out.
    const QStringList& list() const { return list_; }
    /// The smallest i >= 1 for which stem + " " + i + extension is not in the list.
    qint32 firstFreeNumber(const QString& stem, const QString& extension);

private:
    QStringList list_;
    QSet<QString> index_;
    // Paths are only ever added within a batch, so the first free number of a stem never goes
    // down: remembering where the last search ended keeps many repeats of one name linear.
    QHash<std::pair<QString, QString>, qint32> firstFreeHint_;
};
