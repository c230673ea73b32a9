#include "app/MakeFoldersBox.h"

#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>

QCheckBox* addMakeFoldersBox(Ui::MainWindow& ui)
{
    auto* box = new QCheckBox(QCoreApplication::translate("MakeFoldersBox", "Make folders from /"), ui.name_box);
    box->setObjectName(QStringLiteral("make_folders"));
    box->setToolTip(QCoreApplication::translate("MakeFoldersBox", "A \"/\" in a new name moves the item into that subfolder of its own folder, "
                                                 "made as needed; undo removes the folders again"));
    // A row of its own at the foot of the old name's rules: the row of counting options below
    // the table has no room left in a window 960 wide.
    ui.name_grid->addWidget(box, ui.name_grid->rowCount(), 0, 1, ui.name_grid->columnCount());
    return box;
}
