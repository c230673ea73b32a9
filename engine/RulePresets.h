// RulePresets: named rule sets the user keeps, each a small JSON file under the config folder.
#pragma once

#include "engine/RenameRules.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

/// The folder of the user's presets: one file NAME.json for each, holding the rules in the rule
/// files' form, one key to a line, sorted, so that a person can read, edit and diff it.
class RulePresets {
public:
    /// The presets of this user: $XDG_CONFIG_HOME/nominex/presets, or ~/.config/nominex/presets.
    static RulePresets standard();

    explicit RulePresets(const QString& folder);

    /// The folder's path, ending with "/".
    QString folder() const { return m_folder; }

    /// Why `name` cannot name a preset: empty, too long, holding "/" or NUL or a line break,
    /// or starting with "." (a name must stay a file of the folder); nothing when it can.
    static std::optional<QString> nameProblem(const QString& name);

    /// The names of the presets, sorted.
    QStringList names() const;
    /// The file of preset `name` (whose name has no problem).
    QString pathOf(const QString& name) const;

    /// The rules of preset `name`, or an error that names the preset, its file and the line
    /// that does not read.
    std::variant<RenameRules, QString> load(const QString& name) const;
    /// Saves `rules` as preset `name`, in place of one of that name; an error when it cannot.
    std::optional<QString> save(const QString& name, const RenameRules& rules) const;
    /// Removes preset `name`; an error when there is none or it cannot be removed.
    std::optional<QString> remove(const QString& name) const;

private:
    QString m_folder;
};
