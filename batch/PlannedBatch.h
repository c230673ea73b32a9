// PlannedBatch: a batch's plan as data: its rows, what becomes of each, and its moves in order.
#pragma once

#include "batch/Reason.h"
#include "platform/FileSystem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// Texts that only a few rows of a batch have (the sentence of a reason, a temporary name),
/// kept by row beside the rows rather than in each of them.
using RowTexts = QHash<qsizetype, QString>;

/// The text of `row` in `texts`, or "" when it has none.
const QString& rowText(const RowTexts& texts, qsizetype row);

/// A folder of a batch as a small number, given in the order the folders are first seen.
using FolderNumber = quint32;

/// What the plan does with one row.
enum class RowStatus : quint8 {
    Unchanged, ///< left out, or the new name is the old one: nothing to do
    Planned,   ///< renamed by the plan's steps
    Refused,   ///< not renamed; the row's reason says why
};

/// One row as the plan sees it. Its paths are its folder followed by one of its names. What few
/// rows have (the sentence of a refusal, a temporary name) and the folders' paths the plan keeps
/// beside its rows.
struct PlannedRow {
    RowStatus status = RowStatus::Unchanged;
    ReasonId reasonId = ReasonId::None; ///< why a refused row is refused; the plan's reason() says it
    FolderNumber folder = 0; ///< the row's location, as the plan numbers its folders
    QString original;      ///< the name the item has now
    QString newName;       ///< the name it gets
    FileIdentity identity; ///< the item found at the original path when planning
    /// Whether the new name differs from the original in case alone ("photo.JPG" -> "photo.jpg").
    bool changesCaseOnly() const;
};

/// How one step moves its row's item.
enum class StepKind : quint8 {
    Direct,        ///< from the original name to the new one
    ToTemporary,   ///< from the original name to the temporary one
    FromTemporary, ///< from the temporary name to the new one
};

/// One move of the plan, in eight bytes: a plan holds fewer than 2^31 rows.
struct BatchStep {
    qint32 row = 0;
    StepKind kind = StepKind::Direct;
};

/// A folder a batch makes on the way to a new name that leads into subfolders ("sub/x.txt").
struct NewFolder {
    qsizetype row = 0; ///< the first row whose move needs it; the folder is under that row's folder
    QString path;      ///< its path under the row's folder, such as "sub" or "sub/deeper"
};

/// The rows of a batch, what becomes of each, and the moves that do it, in order.
struct BatchPlan {
    QString id;             ///< a random text naming the batch; its temporary names carry it
    QList<PlannedRow> rows; ///< one for each row given, in the order given
    QList<BatchStep> steps; ///< the moves, in the order they are to be made
    /// The sentence, with its details, of each refused row's reason, by row.
    RowTexts reasons;
    /// The name each row that passes through one takes on the way, by row; the other rows go
    /// directly.
    RowTexts temporaries;
    /// The folders the moves need that were not there when the batch was planned, in the order
    /// the moves need them: a folder comes after the folder it is in.
    QList<NewFolder> newFolders;

    /// The path of each folder of the rows, ending with "/", by number.
    QStringList folders;

    /// The folder of `row`, ending with "/".
    const QString& folder(qsizetype row) const { return folders[rows[row].folder]; }
    /// The path `row`'s item has now.
    QString originalPath(qsizetype row) const { return folder(row) + rows[row].original; }
    /// The path `row`'s item is to get.
    QString newPath(qsizetype row) const { return folder(row) + rows[row].newName; }

    /// Refuses `row` for `id`, told as `sentence`.
    void refuse(qsizetype row, ReasonId id, const QString& sentence);
    /// The sentence of `row`'s refusal, or "" when it was not refused.
    const QString& reason(qsizetype row) const;
    /// The name `row` passes through on the way, or "" when it goes directly.
    const QString& temporary(qsizetype row) const;
    /// The path of `row`'s temporary name.
    QString temporaryPath(qsizetype row) const { return folder(row) + temporary(row); }

    /// The path `step` moves its item from.
    QString from(const BatchStep& step) const;
    /// The path `step` moves its item to.
    QString to(const BatchStep& step) const;
    /// The name `step` moves its item from, in its row's folder.
    const QString& fromName(const BatchStep& step) const;
    /// The name `step` moves its item to, in its row's folder.
    const QString& toName(const BatchStep& step) const;
    /// The path of the `number`th new folder.
    QString newFolderPath(qsizetype number) const
    {
        return folder(newFolders[number].row) + newFolders[number].path;
    }
    /// How many rows have `status`.
    qsizetype count(RowStatus status) const;
};
