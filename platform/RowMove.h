// RowMove: rows taken out of a table and put back together before another row.
#pragma once

#include "platform/ItemRecord.h"

#include <QList>

#include <utility>
#include <vector>

/// Some rows of a table taken out and put back together, in the order given, before the row
/// at `before` (at or past the end: after the last row); the other rows keep their order. Only
/// the rows from first() to end() change places, so a move costs the rows between the moved
/// ones and where they go, not the whole table.
class RowMove {
public:
    /// `moved`: positions in a table of `rowCount` rows, each once.
    RowMove(QList<qsizetype> moved, qsizetype before, qsizetype rowCount);

    /// The moved rows, in the order they are put back.
    const QList<qsizetype>& moved() const { return moved_; }
    /// Where they go, as a position before the move, within the table.
    qsizetype before() const { return before_; }
    /// The rows from first() up to end() are the ones that may change places.
    qsizetype first() const { return first_; }
    qsizetype end() const { return end_; }
    /// Whether the moved rows stand together in the table already, in their order.
    bool isOneBlock() const { return oneBlock_; }

    /// The position after the move of the row at `position` before it.
    qsizetype newPosition(qsizetype position) const;
    /// Moves the rows of `rows`, a table of the move's size: each row between first() and end()
    /// is moved once, the rest not at all.
    void apply(ItemRecords& rows) const;

private:
    // How many moved rows stand before `position`.
    qsizetype movedBefore(qsizetype position) const;

    QList<qsizetype> moved_;
    // Each moved row's position and its place among the moved rows, by position.
    std::vector<std::pair<qsizetype, qsizetype>> byPosition_;
    qsizetype before_;
    qsizetype first_;
    qsizetype end_;
    qsizetype movedStart_; // where the first moved row stands afterwards
    bool oneBlock_;
};
