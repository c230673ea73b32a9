// DuplicateCheckList: the full paths handed out in one batch, in order, with a lookup index.
#pragma once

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
    void append(const QString& path)
    {
        list_.append(path);
        index_.insert(path);
    }
    /// Empties the list for a new batch.
    void clear()
    {
        list_.clear();
        index_.clear();
    }
    /// The paths in the order handed out.
    const QStringList& list() const { return list_; }

private:
    QStringList list_;
    QSet<QString> index_;
};
