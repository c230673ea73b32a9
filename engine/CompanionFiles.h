// CompanionFiles: files of one folder that share their name before the extension, named as one.
#pragma once

#include "platform/ItemRecord.h"

#include <QList>

#include <vector>

/// The groups of companion files among a batch's rows: included file rows of one folder whose
/// names before the extension are the same and not empty (IMG_1.CR2, IMG_1.JPG, IMG_1.xmp).
/// The group's first row in the rows' order leads it: the rules make its name, with its counter
/// values, and the others take that name with their own extensions. Folders have no extension
/// and stay out of groups, as do rows left out.
class CompanionGroups {
public:
    /// No groups: every row is named on its own.
    CompanionGroups() = default;
    /// The groups of `rows`, their names split as `doubleExtensions` says; a name alone in its
    /// folder makes none.
    CompanionGroups(const ItemRecords& rows, bool doubleExtensions);

    /// The row that leads `row`'s group, or -1 where the row leads one or is in none.
    qsizetype leaderOf(qsizetype row) const;
    /// The rows of the group `row` leads, the leader first; nullptr where it leads none.
    const QList<qsizetype>* ledBy(qsizetype row) const;
    /// The number of `row`'s group, from 1; 0 for none.
    quint32 groupOf(qsizetype row) const;
    /// Whether the row takes its name from a leader: it is named by no counter of its own.
    bool follows(qsizetype row) const { return leaderOf(row) >= 0; }

private:
    std::vector<quint32> groupOfRow_; ///< by row; empty without groups
    QList<QList<qsizetype>> members_; ///< by group number - 1
};
