/*
 * Writes a RenameRules value into the main window's widgets. The prefix and suffix share one
 * helper fed with their own widget sets, the old-name rule is written field by field with its
 * steps handed to the step editor, and the extension selects exactly one radio of its matrix. Case
 * pop-ups are matched by the name stored under QtPopUpButton::nameRole rather than by their
 * possibly translated titles.
 */
#include "app/RuleControls.h"

#include "app/QtControls.h"
#include "app/StepListEditor.h"

#include "ui_MainWindow.h"

namespace {

// The widgets of one prefix or suffix box, so a single showAffix serves both boxes.
struct AffixControls {
    QLineEdit* text;
    QLineEdit* start;
    QLineEdit* step;
    QCheckBox* leadingZeros;
    QLineEdit* minimumDigits;
    QComboBox* date;
};

void showAffix(const AffixControls& controls, const AffixRule& affix)
{
    controls.text->setText(affix.text);
    controls.start->setText(QString::number(affix.start));
    controls.step->setText(QString::number(affix.step));
    controls.leadingZeros->setChecked(affix.leadingZeros);
    controls.minimumDigits->setText(QString::number(affix.minimumDigits));
    // The first item of a date pop-up is the first date choice.
    controls.date->setCurrentIndex(std::max(int(affix.date) - 1, 0));
}

// Selects the item of a case pop-up that carries the name of `change` (its titles may be
// translated); reports whether there is a change at all.
bool showCase(QComboBox* popUp, const std::optional<CaseChange>& change)
{
    // When no item carries that name, findData gives -1 and the pop-up shows no selection; with no
    // change the pop-up keeps its current item.
    if (change)
        popUp->setCurrentIndex(popUp->findData(caseName(*change), QtPopUpButton::nameRole));
    return change.has_value();
}

void showExtension(Ui::MainWindow& ui, const ExtensionRule& extension)
{
    ui.extension->setText(extension.replacement.value_or(QString()));
    // The case pop-up is set even when a typed replacement wins, so it still shows the stored
    // case.
    const bool changesCase = showCase(ui.ext_case, extension.caseChange);
    // The radio chosen follows a fixed priority: a replacement text, else a case change, else
    // keeping the extension.
    QRadioButton* choice = extension.replacement ? ui.extension_matrix_typed
        : changesCase                            ? ui.extension_matrix_case
                                                 : ui.extension_matrix_keep;
    choice->setChecked(true);
}

} // namespace

void showRules(Ui::MainWindow& ui, StepListEditor& steps, const RenameRules& rules)
{
    showAffix({ui.prefix, ui.prefix_start_num, ui.prefix_ai_counter, ui.prefix_add_leading_zeros,
               ui.prefix_add_leading_zeros_min, ui.prefix_date_to_use},
              rules.prefix);
    showAffix({ui.suffix, ui.suffix_start_num, ui.suffix_ai_counter, ui.suffix_add_leading_zeros,
               ui.suffix_add_leading_zeros_min, ui.suffix_date_to_use},
              rules.suffix);
    const OldNameRule& old = rules.oldName;
    ui.inc_original_name->setChecked(old.include);
    ui.search_1->setText(old.search);
    ui.replace_1->setText(old.replace);
    (old.searchKind == SearchKind::Pattern ? ui.snr_type_1_pattern : ui.snr_type_1_literal)->setChecked(true);
    ui.snr_consider_case_1->setChecked(old.considerCase);
    ui.trim_start->setText(QString::number(old.trimStart));
    ui.trim_end->setText(QString::number(old.trimEnd));
    // The change-case box is checked only when the rule carries a case change.
    ui.change_case->setChecked(showCase(ui.the_case, old.caseChange));
    ui.orig_strip_diacriticals->setChecked(old.stripDiacriticals);
    ui.ascii->setChecked(old.toAscii);
    // setSteps emits stepsChanged, so the editor's listeners hear of the loaded steps.
    steps.setSteps(old.steps);
    showExtension(ui, rules.extension);
    ui.count_skipped->setChecked(rules.skippedRowsAdvanceCounters);
    ui.number_per_folder->setChecked(rules.numberPerFolder);
    ui.skip_taken->setChecked(rules.skipTaken);
}
