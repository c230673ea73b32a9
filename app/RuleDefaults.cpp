/*
 * Snapshots the value of every rule widget once, at construction, as one closure per widget that
 * writes that value back; restore() replays the closures in the order they were taken.
 */
#include "app/RuleDefaults.h"

#include "ui_MainWindow.h"

namespace {

// The widgets whose values are rules; the boxes hold theirs.
QList<QWidget*> ruleControls(Ui::MainWindow& ui)
{
    // The three counting options sit outside the boxes, so they are named one by one.
    QList<QWidget*> controls{ui.count_skipped, ui.number_per_folder, ui.skip_taken};
    for (QWidget* box : {ui.prefix_box, ui.name_box, ui.suffix_box, ui.extension_box})
        controls.append(box->findChildren<QWidget*>());
    return controls;
}

} // namespace

RuleDefaults::RuleDefaults(Ui::MainWindow& ui)
{
    for (QWidget* control : ruleControls(ui)) {
        // Read-only line edits, uncheckable buttons and other widget kinds are skipped; each
        // closure holds the widget's raw pointer, so the widgets must outlive this object.
        if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !edit->isReadOnly())
            restorers_.append([edit, text = edit->text()] { edit->setText(text); });
        else if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable())
            restorers_.append([button, on = button->isChecked()] { button->setChecked(on); });
        else if (auto* box = qobject_cast<QComboBox*>(control))
            restorers_.append([box, index = box->currentIndex()] { box->setCurrentIndex(index); });
    }
}

void RuleDefaults::restore() const
{
    for (const auto& restoreOne : restorers_)
        restoreOne();
}
