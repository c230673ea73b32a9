#include "app/MakeFoldersBox.h"

#include "ui_MainWindow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>

namespace {

// The box layout that holds `widget` itself, or nothing.
QBoxLayout* layoutHolding(QWidget* widget)
{
    for (QBoxLayout* layout : widget->parentWidget()->findChildren<QBoxLayout*>()) {
        if (layout->indexOf(widget) >= 0)
            return layout;
    }
    return nullptr;
}

} // namespace

QCheckBox* addMakeFoldersBox(Ui::MainWindow& ui)
{
    auto* box = new QCheckBox(QCoreApplication::translate("MakeFoldersBox", "Make folders from /"), ui.skip_taken->parentWidget());
    box->setObjectName(QStringLiteral("make_folders"));
    box->setToolTip(QCoreApplication::translate("MakeFoldersBox", "A \"/\" in a new name moves the item into that subfolder of its own folder, "
                                                 "made as needed; undo removes the folders again"));
    if (QBoxLayout* layout = layoutHolding(ui.skip_taken))
        layout->insertWidget(layout->indexOf(ui.skip_taken) + 1, box);
    else if (QLayout* layout = ui.skip_taken->parentWidget()->layout())
        layout->addWidget(box);
    return box;
}
