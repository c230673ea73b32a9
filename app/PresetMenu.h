// PresetMenu: the window's Presets menu: save the rules as a named preset, load one, delete one.
#pragma once

#include "engine/RenameRules.h"

#include <QObject>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QMainWindow;
class QAction;

/// The Presets menu, added to the window's menu bar: Save As…, a Load and a Delete submenu of
/// the presets there are, and the preset loaded or saved last. The presets are the user's
/// (RulePresets::standard), read each time the menu opens.
class PresetMenu final : public QObject {
    Q_OBJECT
public:
    /// Gives the rules the window shows now.
    using CurrentRules = std::function<RenameRules()>;
    /// Puts rules into the window's controls.
    using ShowRules = std::function<void(const RenameRules&)>;

    PresetMenu(QMainWindow& window, CurrentRules current, ShowRules show);
    /// Takes the menu out of the window's menu bar.
    ~PresetMenu() override;

    /// The menu itself.
    QMenu& menu() { return *menu_; }
    /// The preset loaded or saved last, kept across runs; "" when none.
    static QString lastUsed();

    /// Saves the window's rules as preset `name`; why it cannot, shown to the user too.
    std::optional<QString> save(const QString& name);
    /// Puts preset `name` into the window; why it cannot (its file and line for a preset that
    /// does not read), shown to the user too, and the rules stay as they were.
    std::optional<QString> load(const QString& name);
    /// Removes preset `name`; why it cannot, shown to the user too.
    std::optional<QString> remove(const QString& name);

private:
    void saveWithDialog();
    void rebuild();
    std::optional<QString> reported(std::optional<QString> problem);
    void setLastUsed(const QString& name);

    QMainWindow& window_;
    CurrentRules current_;
    ShowRules show_;
    QPointer<QMenu> menu_; ///< owned by the menu bar, which may go first
    QMenu* loadMenu_;
    QMenu* deleteMenu_;
    QAction* lastUsed_;
};
