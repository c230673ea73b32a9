#include "app/NameDiffDelegate.h"

#include "engine/NameDiff.h"

#include <QApplication>
#include <QPainter>

NameDiffDelegate::NameDiffDelegate(int oldColumn, QObject* parent) : QStyledItemDelegate(parent), oldColumn_(oldColumn) {}

QColor NameDiffDelegate::changeColor(const QStyleOptionViewItem& option)
{
    // A tint of the palette's own colours reads in light and dark themes alike, and on a
    // selected row too.
    const bool selected = option.state & QStyle::State_Selected;
    QColor tint = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight);
    tint.setAlpha(selected ? 90 : 70);
    return tint;
}

void NameDiffDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString newName = item.text;
    const QString oldName = index.siblingAtColumn(oldColumn_).data(Qt::DisplayRole).toString();
    const NameSpans spans = newName.isEmpty() ? NameSpans() : changedSpans(oldName, newName);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = textRect.adjusted(margin, 0, -margin, 0);
    if (spans.isEmpty() || item.fontMetrics.horizontalAdvance(newName) > area.width()) {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        return;
    }
    // The ground, selection and focus as the style draws them; the text is drawn here.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    painter->save();
    painter->setFont(item.font);
    painter->setClipRect(item.rect);
    const auto xAt = [&](qsizetype position) {
        return area.left() + item.fontMetrics.horizontalAdvance(newName.left(position));
    };
    // Each run is a band the cell's height, so it reads as a mark on the row, not on the letters.
    const QColor tint = changeColor(item);
    const QRect band = item.rect.adjusted(0, 1, 0, -1);
    for (const NameSpan& span : spans) {
        const int left = xAt(span.start);
        const int width = span.length == 0 ? 2 : xAt(span.start + span.length) - left;
        painter->fillRect(QRect(left - (span.length == 0 ? 1 : 0), band.top(), width, band.height()), tint);
    }
    const bool selected = item.state & QStyle::State_Selected;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, newName);
    painter->restore();
}
