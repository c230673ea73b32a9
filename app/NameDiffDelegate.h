// NameDiffDelegate: paints a new name with what differs from the old name tinted.
#pragma once

#include <QStyledItemDelegate>

/// Draws its column's text as the style does, with the runs that differ from the text of
/// column `oldColumn` in the same row on a tinted ground, and a thin bar where the old text
/// lost something. A text too wide for its cell is drawn elided, as usual, without marks.
class NameDiffDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    NameDiffDelegate(int oldColumn, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// The tint of a changed run in a cell drawn with `option` (selected or not).
    static QColor changeColor(const QStyleOptionViewItem& option);

private:
    int oldColumn_;
};
