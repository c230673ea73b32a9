/*
 * Moves a set of table rows to just before a target row. The constructor sorts the moved
 * positions, works out the span of rows that changes and where the moved block lands. newPosition
 * maps one old position to its new one from those figures. apply rearranges the records in place,
 * touching only that span.
 */
#include "platform/RowMove.h"

#include <algorithm>

RowMove::RowMove(QList<qsizetype> moved, qsizetype before, qsizetype rowCount)
    : moved_(std::move(moved)), before_(std::clamp<qsizetype>(before, 0, rowCount))
{
    byPosition_.reserve(size_t(moved_.size()));
    for (qsizetype i = 0; i < moved_.size(); ++i)
        byPosition_.emplace_back(moved_[i], i);
    std::sort(byPosition_.begin(), byPosition_.end());
    first_ = moved_.isEmpty() ? before_ : std::min(before_, byPosition_.front().first);
    end_ = moved_.isEmpty() ? before_ : std::max(before_, byPosition_.back().first + 1);
    // With six rows, moved {4, 1} and before 3, one moved row stands before 3, so the block starts
    // at 2 and the table becomes 0, 2, 4, 1, 3, 5.
    movedStart_ = before_ - movedBefore(before_);
    oneBlock_ = !moved_.isEmpty();
    for (qsizetype i = 0; i < moved_.size() && oneBlock_; ++i)
        oneBlock_ = moved_[i] == moved_.front() + i;
}

qsizetype RowMove::movedBefore(qsizetype position) const
{
    // Every place index is at least 0, so the search stops at the first moved row at or past
    // `position`, counting only those strictly before it.
    const auto at = std::lower_bound(byPosition_.begin(), byPosition_.end(), std::pair(position, qsizetype(0)));
    return at - byPosition_.begin();
}

qsizetype RowMove::newPosition(qsizetype position) const
{
    const qsizetype below = movedBefore(position);
    if (below < qsizetype(byPosition_.size()) && byPosition_[size_t(below)].first == position)
        return movedStart_ + byPosition_[size_t(below)].second;
    const qsizetype amongTheOthers = position - below;
    return position < before_ ? amongTheOthers : amongTheOthers + moved_.size();
}

void RowMove::apply(ItemRecords& rows) const
{
    ItemRecords taken;
    taken.reserve(moved_.size());
    // The moved rows are taken out first, because the shifts below write over their slots.
    for (const qsizetype position : moved_)
        taken.append(std::move(rows[position]));
    ItemRecord* const row = rows.data();
    // The others before `before` close up towards the front, a stretch between two moved rows
    // at a time...
    const auto split = byPosition_.begin() + movedBefore(before_);
    ItemRecord* to = row + first_;
    qsizetype from = first_;
    for (auto m = byPosition_.begin(); m != split; ++m) {
        to = std::move(row + from, row + m->first, to);
        from = m->first + 1;
    }
    std::move(row + from, row + before_, to);
    // ...those after it towards the back, and the moved rows fill the gap between.
    ItemRecord* back = row + end_;
    qsizetype until = end_;
    for (auto m = byPosition_.end(); m != split;) {
        --m;
        back = std::move_backward(row + m->first + 1, row + until, back);
        until = m->first;
    }
    std::move_backward(row + before_, row + until, back);
    std::move(taken.begin(), taken.end(), row + movedStart_);
}
