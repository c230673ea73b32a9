/*
 * Keeps the window's controls in the user's preferences between runs, each under its object name,
 * along with the window geometry, the column state, the splitter state and the last folder. Only
 * named widgets inside the work area are read or written. `restore` leaves a control as it is when
 * its saved value is missing or of the wrong kind, and `save` writes every value and then
 * synchronizes.
 */
#include "app/WindowPreferences.h"

#include "app/MainWindow.h"
#include "support/VOK_UserDefaults.h"

#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Keys for the values that are not kept under a control's name.
const QString lastFolderKey = QStringLiteral("last_folder");
const QString geometryKey = QStringLiteral("window_geometry");
const QString columnsKey = QStringLiteral("table_columns");
const QString splitterKey = QStringLiteral("rules_splitter");

// Fields the program writes, whose text is no choice of the user's.
bool isKept(const QLineEdit* edit)
{
    // Read-only fields and the folder field are never saved or restored. The folder is kept under
    // `last_folder` instead, so the folder field starts empty.
    return !edit->isReadOnly() && edit->objectName() != QLatin1StringView("source_folder");
}

template <typename Widget, typename Apply>
void forEachKept(MainWindow& window, Apply apply)
{
    // `findChildren` searches the whole tree below the work area. A widget with no name is
    // skipped, since its name is its key.
    for (Widget* widget : window.ui().work_area->findChildren<Widget*>())
        if (!widget->objectName().isEmpty())
            apply(widget, widget->objectName());
}

} // namespace

namespace WindowPreferences {

void restore(MainWindow& window)
{
    forEachKept<QLineEdit>(window, [](QLineEdit* edit, const QString& key) {
        if (const auto text = VOK_UserDefaults::readDefault(key).text(); text && isKept(edit))
            edit->setText(*text);
    });
    forEachKept<QAbstractButton>(window, [](QAbstractButton* button, const QString& key) {
        // Only checkable buttons are restored, and only from a saved number.
        if (const Value saved = VOK_UserDefaults::readDefault(key); saved.isNumber() && button->isCheckable())
            button->setChecked(saved.boolValue());
    });
    forEachKept<QComboBox>(window, [](QComboBox* box, const QString& key) {
        // A saved index past the last item is ignored; for example, 5 saved for a box with 3 items
        // leaves the box as it is.
        if (const Value saved = VOK_UserDefaults::readDefault(key); saved.isNumber() && saved.intValue() < box->count())
            box->setCurrentIndex(saved.intValue());
    });
    // These restore calls ignore data Qt cannot read, which leaves the layout as the interface
    // built it.
    window.restoreGeometry(VOK_UserDefaults::readDefault(geometryKey).data());
    window.ui().fileTable->horizontalHeader()->restoreState(VOK_UserDefaults::readDefault(columnsKey).data());
    window.ui().rules_splitter->restoreState(VOK_UserDefaults::readDefault(splitterKey).data());
}

QString lastFolder()
{
    return VOK_UserDefaults::readDefault(lastFolderKey).toString();
}

void save(MainWindow& window)
{
    forEachKept<QLineEdit>(window, [](QLineEdit* edit, const QString& key) {
        // Only fields that `isKept` accepts are written, the same fields `restore` fills.
        if (isKept(edit))
            VOK_UserDefaults::writeDefault(edit->text(), key);
    });
    forEachKept<QAbstractButton>(window, [](QAbstractButton* button, const QString& key) {
        if (button->isCheckable())
            VOK_UserDefaults::writeDefault(Value::fromBool(button->isChecked()), key);
    });
    forEachKept<QComboBox>(window, [](QComboBox* box, const QString& key) {
        VOK_UserDefaults::writeDefault(Value::fromInt(box->currentIndex()), key);
    });
    Ui::MainWindow& ui = window.ui();
    // An empty folder field is not written, so the folder listed last stays saved.
    if (!ui.source_folder->text().isEmpty())
        VOK_UserDefaults::writeDefault(ui.source_folder->text(), lastFolderKey);
    VOK_UserDefaults::writeDefault(window.saveGeometry(), geometryKey);
    VOK_UserDefaults::writeDefault(ui.fileTable->horizontalHeader()->saveState(), columnsKey);
    VOK_UserDefaults::writeDefault(ui.rules_splitter->saveState(), splitterKey);
    // Writes the values out to the preferences' storage.
    VOK_UserDefaults::synchronizeDefaults();
}

} // namespace WindowPreferences
