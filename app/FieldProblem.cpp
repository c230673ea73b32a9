#include "app/FieldProblem.h"

#include <QAccessible>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const QString frameStyle = QStringLiteral("border: 2px solid #c62828; border-radius: 3px;");

// The layout that holds `widget`, searched from its parent's layout down.
QLayout* layoutHolding(QLayout* layout, QWidget* widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

FieldProblem::FieldProblem(QWidget* field) : QObject(field), field_(field), fieldStyle_(field->styleSheet())
{
    QWidget* parent = field->parentWidget();
    // A field named by a label (its buddy) keeps that name once it sits in the column.
    if (field->accessibleName().isEmpty())
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field))
            field->setAccessibleName(accessible->text(QAccessible::Name));
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    label_ = new QLabel(column);
    label_->setObjectName(field->objectName() + QStringLiteral("_problem"));
    label_->setStyleSheet(QStringLiteral("color: #c62828;"));
    label_->setWordWrap(false);
    label_->hide();
    if (QLayout* holder = layoutHolding(parent ? parent->layout() : nullptr, field))
        holder->replaceWidget(field, column);
    layout->addWidget(field);
    layout->addWidget(label_);
    // The column is only a frame around the field: it takes no focus of its own, so Tab goes
    // from control to control as before (a proxy would put the field again where the column
    // joined the focus chain, at its end).
}

void FieldProblem::show(const QString& reason)
{
    const QString line = reason.section(u'\n', 0, 0);
    label_->setText(line);
    label_->setToolTip(reason);
    label_->setVisible(!line.isEmpty());
    field_->setStyleSheet(line.isEmpty() ? fieldStyle_ : fieldStyle_ + frameStyle);
    field_->setAccessibleDescription(line);
}

QString FieldProblem::reason() const
{
    return label_->text();
}
