#include "app/OrderControls.h"

#include "ui_MainWindow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>

namespace {

// The row or column of the window that holds `widget`.
QBoxLayout* boxHolding(QWidget* widget)
{
    for (QBoxLayout* layout : widget->parentWidget()->findChildren<QBoxLayout*>())
        if (layout->indexOf(widget) >= 0)
            return layout;
    return nullptr;
}

// A check box put right after `neighbour` in its row or column, so it stands with the controls
// of its kind, and after it in the keyboard's order.
QCheckBox* checkBoxAfter(QWidget* neighbour, const char* objectName, const QString& text, const QString& toolTip)
{
    auto* box = new QCheckBox(text, neighbour->parentWidget());
    box->setObjectName(QLatin1StringView(objectName));
    box->setToolTip(toolTip);
    if (QBoxLayout* layout = boxHolding(neighbour))
        layout->insertWidget(layout->indexOf(neighbour) + 1, box);
    QWidget::setTabOrder(neighbour, box);
    return box;
}

// A check box that starts a row of its own at the foot of the listing's controls, after them in
// the keyboard's order: the row of listing options has no room left in a window 960 wide.
QCheckBox* checkBoxBelowListing(Ui::MainWindow& ui, const char* objectName, const QString& text, const QString& toolTip)
{
    auto* box = new QCheckBox(text, ui.folder_rows->parentWidget());
    box->setObjectName(QLatin1StringView(objectName));
    box->setToolTip(toolTip);
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addStretch();
    ui.source_grid->addLayout(row, ui.source_grid->rowCount(), 0, 1, ui.source_grid->columnCount());
    QWidget::setTabOrder(ui.max_depth, box);
    return box;
}

// A check box on a row of its own at the foot of the old name's rules: the row of counting
// options below the table has no room left in a window 960 wide.
QCheckBox* checkBoxBelowNameRules(Ui::MainWindow& ui, const char* objectName, const QString& text, const QString& toolTip)
{
    auto* box = new QCheckBox(text, ui.name_box);
    box->setObjectName(QLatin1StringView(objectName));
    box->setToolTip(toolTip);
    ui.name_grid->addWidget(box, ui.name_grid->rowCount(), 0, 1, ui.name_grid->columnCount());
    return box;
}

} // namespace

OrderControls::OrderControls(Ui::MainWindow& ui, QMenuBar& menuBar)
    : filesAndFolders_(checkBoxBelowListing(ui, "files_and_folders", tr("Files and folders"),
                                     tr("Make rows of the files and of the folders, in one batch"))),
      perFolder_(checkBoxAfter(filesAndFolders_, "sort_per_folder", tr("Sort within folders"),
                               tr("A sort orders each folder's rows among themselves; the folders stay in "
                                  "the order of the listing"))),
      pairCompanions_(checkBoxBelowNameRules(ui, "pair_sidecars", tr("Companion files as one"),
                                    tr("Files of one folder that share the name before the extension "
                                       "(IMG_1.CR2, IMG_1.JPG, IMG_1.xmp) take one counter value and one new "
                                       "name, each keeping its extension; they are renamed together or not at all"))),
      menu_(menuBar.addMenu(tr("&Sort")))
{
    menu_->setObjectName(QStringLiteral("sort_menu"));
    const auto addSort = [this](const QString& title, const char* objectName, SortBy by) {
        QAction* action = menu_->addAction(title, this, [this, by] { sortBy(by); });
        action->setObjectName(QLatin1StringView(objectName));
    };
    addSort(tr("By Time Last Read"), "sort_accessed", StatusKey::Accessed);
    addSort(tr("By Time Last Changed"), "sort_changed", StatusKey::Changed);
    QAction* tag = menu_->addAction(tr("By Metadata Tag…"), this, &OrderControls::askForMetadataTag);
    tag->setObjectName(QStringLiteral("sort_metadata"));
    menu_->addSeparator();
    descending_ = menu_->addAction(tr("Descending"));
    descending_->setObjectName(QStringLiteral("sort_descending"));
    descending_->setCheckable(true);
}

bool OrderControls::filesAndFolders() const
{
    return filesAndFolders_->isChecked();
}

bool OrderControls::perFolder() const
{
    return perFolder_->isChecked();
}

bool OrderControls::pairCompanions() const
{
    return pairCompanions_->isChecked();
}

void OrderControls::setDescending(bool descending)
{
    descending_->setChecked(descending);
}

void OrderControls::sortBy(const SortBy& by)
{
    Q_EMIT sortRequested({by, descending_->isChecked() ? SortDirection::Descending : SortDirection::Ascending,
                          perFolder()});
}

void OrderControls::askForMetadataTag()
{
    bool ok = false;
    const QString tag = QInputDialog::getText(menu_->parentWidget(), tr("Sort by Metadata Tag"),
                                              tr("Tag (such as Model, ISO or Artist):"), QLineEdit::Normal,
                                              QString(), &ok)
                            .trimmed();
    if (ok && !tag.isEmpty())
        sortBy(MetadataKey{tag});
}
