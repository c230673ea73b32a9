/*
 * Builds the window's Presets menu and routes its save, load and delete choices to
 * RulePresets::standard(), using the two callbacks to read the window's rules and to put loaded
 * ones back into its controls. Every store result passes through reported(), which opens a warning
 * for a problem and hands the same problem back to the caller. A successful save or load records
 * the preset's name in the user defaults and rebuilds the menu, and removing that preset clears
 * the record. The Load and Delete submenus are rebuilt from the stored names each time the menu is
 * about to show.
 */
#include "app/PresetMenu.h"

#include "engine/RulePresets.h"
#include "support/VOK_UserDefaults.h"

#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

// The user-defaults key under which lastUsed() reads and setLastUsed() writes the name of the
// preset used last.
const QString lastPresetKey = QStringLiteral("last_preset");

} // namespace

PresetMenu::PresetMenu(QMainWindow& window, CurrentRules current, ShowRules show)
    : window_(window), current_(std::move(current)), show_(std::move(show)),
      menu_(window.menuBar()->addMenu(tr("&Presets")))
{
    menu_->setObjectName(QStringLiteral("menu_presets"));
    QAction* saveAs = menu_->addAction(tr("Save Rules As…"));
    saveAs->setObjectName(QStringLiteral("action_save_preset"));
    connect(saveAs, &QAction::triggered, this, &PresetMenu::saveWithDialog);
    loadMenu_ = menu_->addMenu(tr("Load"));
    loadMenu_->setObjectName(QStringLiteral("menu_load_preset"));
    deleteMenu_ = menu_->addMenu(tr("Delete"));
    deleteMenu_->setObjectName(QStringLiteral("menu_delete_preset"));
    menu_->addSeparator();
    // The action starts without a title; the rebuild() at the end of the constructor gives it its
    // text and its enabled state.
    lastUsed_ = menu_->addAction(QString());
    lastUsed_->setObjectName(QStringLiteral("action_last_preset"));
    // The name is read when the action fires, not when it is connected, so it loads whatever
    // preset was recorded by then.
    connect(lastUsed_, &QAction::triggered, this, [this] { load(lastUsed()); });
    connect(menu_, &QMenu::aboutToShow, this, &PresetMenu::rebuild);
    rebuild();
}

PresetMenu::~PresetMenu()
{
    // menu_ is a QPointer: if the menu bar has already destroyed the menu, it is null here and the
    // delete does nothing.
    delete menu_;
}

QString PresetMenu::lastUsed()
{
    return VOK_UserDefaults::readDefault(lastPresetKey).text().value_or(QString());
}

std::optional<QString> PresetMenu::save(const QString& name)
{
    // On a store error the problem is shown and returned before the last-used record is touched.
    if (auto problem = reported(RulePresets::standard().save(name, current_())))
        return problem;
    setLastUsed(name);
    return std::nullopt;
}

std::optional<QString> PresetMenu::load(const QString& name)
{
    auto rules = RulePresets::standard().load(name);
    // The store gives either rules or an error text; on an error show_ is never called, so the
    // window's controls keep their rules.
    if (const auto* error = std::get_if<QString>(&rules))
        return reported(*error);
    show_(std::get<RenameRules>(rules));
    setLastUsed(name);
    return std::nullopt;
}

std::optional<QString> PresetMenu::remove(const QString& name)
{
    if (auto problem = reported(RulePresets::standard().remove(name)))
        return problem;
    // Removing the recorded preset clears the record, so the menu then reads "No preset used yet".
    if (name == lastUsed())
        setLastUsed(QString());
    return std::nullopt;
}

void PresetMenu::saveWithDialog()
{
    bool ok = false;
    // The dialog is prefilled with the last-used name, so saving over that preset takes only
    // Enter; a cancel leaves ok false and nothing is saved, while an accepted name goes to save()
    // unchecked.
    const QString name = QInputDialog::getText(&window_, tr("Save Rules As Preset"), tr("Preset name:"),
                                               QLineEdit::Normal, lastUsed(), &ok);
    if (ok)
        save(name);
}

// The presets are files a person may add or remove meanwhile: the menu reads them as it opens.
void PresetMenu::rebuild()
{
    // Clearing drops the previous actions together with their lambdas before the names are read
    // again.
    loadMenu_->clear();
    deleteMenu_->clear();
    const QStringList names = RulePresets::standard().names();
    for (const QString& name : names) {
        connect(loadMenu_->addAction(name), &QAction::triggered, this, [this, name] { load(name); });
        connect(deleteMenu_->addAction(name), &QAction::triggered, this, [this, name] { remove(name); });
    }
    loadMenu_->setEnabled(!names.isEmpty());
    deleteMenu_->setEnabled(!names.isEmpty());
    const QString last = lastUsed();
    lastUsed_->setText(last.isEmpty() ? tr("No preset used yet") : tr("Last used: %1").arg(last));
    // The last-used item is enabled only while a preset of that name is still listed, so one
    // deleted outside the program disables it.
    lastUsed_->setEnabled(names.contains(last));
}

// Shown without waiting for it to close: the window goes on as it was.
std::optional<QString> PresetMenu::reported(std::optional<QString> problem)
{
    if (problem) {
        // The box is opened without blocking and deletes itself when closed, so no pointer to it
        // is kept.
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Presets"), *problem, QMessageBox::Ok, &window_);
        box->setObjectName(QStringLiteral("preset_problem"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return problem;
}

void PresetMenu::setLastUsed(const QString& name)
{
    // An empty name is written as an empty Value; the rebuild makes the menu's last-used item
    // follow at once.
    VOK_UserDefaults::writeDefault(name.isEmpty() ? Value() : Value(name), lastPresetKey);
    rebuild();
}
