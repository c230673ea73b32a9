/*
 * Builds the extension group's "double_extensions" check box, checked from the start, and places
 * it below the group's existing grid rows across every column, or appends it to any other layout.
 */
#include "app/DoubleExtensionsBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>

QCheckBox* addDoubleExtensionsBox(QGroupBox& extensionBox)
{
    auto* box = new QCheckBox(QCoreApplication::translate("DoubleExtensionsBox", "Keep double extensions whole (.tar.gz)"), &extensionBox);
    box->setObjectName(QStringLiteral("double_extensions"));
    box->setToolTip(QCoreApplication::translate("DoubleExtensionsBox",
                                                "An archive's .tar.gz, .tar.xz and the like count as one "
                                                "extension, which a new extension or a change of case takes whole"));
    box->setChecked(true);
    // Below the rows the box has, across both of its columns.
    if (auto* grid = qobject_cast<QGridLayout*>(extensionBox.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    else if (extensionBox.layout())
        extensionBox.layout()->addWidget(box);
    // The group owns the box; a group with no layout leaves it parented but not placed.
    return box;
}
