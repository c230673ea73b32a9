/*
 * Keeps named rule sets as files NAME.json in one folder, and turns a preset name into its file
 * and back. load, save and remove each check the name with nameProblem before pathOf joins it to
 * the folder, so no name can reach outside it. save makes the folder on demand and writes through
 * QSaveFile, and names lists the folder's .json files. Failures come back as one line of text
 * rather than as exceptions.
 */
#include "engine/RulePresets.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Shared by the filter and chop in names and by pathOf, so "tidy" and "tidy.json" always map to
// each other.
const QString presetSuffix = QStringLiteral(".json");
// Well under a file name's 255 bytes, the suffix included, for names of any script.
constexpr qsizetype longestName = 64;

// The base directory for configuration: $XDG_CONFIG_HOME when it is an absolute path (relative
// ones are to be ignored), else ~/.config.
QString configHome()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or empty variable also fails this test and falls back to the home folder.
    if (configured.startsWith(u'/'))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

RulePresets RulePresets::standard()
{
    return RulePresets(configHome() + QStringLiteral("/nominex/presets"));
}

// The slash is added once here so pathOf can simply concatenate: "/tmp/p" and "/tmp/p/" both
// become "/tmp/p/".
RulePresets::RulePresets(const QString& folder) : m_folder(folder.endsWith(u'/') ? folder : folder + u'/') {}

std::optional<QString> RulePresets::nameProblem(const QString& name)
{
    // Only a name of nothing but spaces is refused; a name with surrounding spaces is kept as it
    // is.
    if (name.trimmed().isEmpty())
        return QStringLiteral("a preset needs a name");
    // Counts UTF-16 units, not bytes.
    if (name.size() > longestName)
        return QStringLiteral("the preset name \"%1\" is longer than %2 characters").arg(name).arg(longestName);
    // Also refuses "." and "..", which would name the folder or its parent.
    if (name.startsWith(u'.'))
        return QStringLiteral("the preset name \"%1\" starts with \".\"").arg(name);
    for (const QChar c : {QChar(u'/'), QChar(u'\0'), QChar(u'\n'), QChar(u'\r')})
        if (name.contains(c))
            return QStringLiteral("the preset name \"%1\" holds \"/\", a NUL or a line break").arg(name);
    return std::nullopt;
}

QStringList RulePresets::names() const
{
    // Only files are listed, sorted by name. A folder that does not exist yet gives an empty list.
    QStringList names = QDir(m_folder).entryList({u'*' + presetSuffix}, QDir::Files, QDir::Name);
    for (QString& name : names)
        name.chop(presetSuffix.size());
    return names;
}

QString RulePresets::pathOf(const QString& name) const
{
    return m_folder + name + presetSuffix;
}

std::variant<RenameRules, QString> RulePresets::load(const QString& name) const
{
    if (const auto problem = nameProblem(name))
        return *problem;
    QFile file(pathOf(name));
    // Any failure to open is reported as a missing preset, with the system's reason attached.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("there is no preset \"%1\" (%2: %3)").arg(name, file.fileName(), file.errorString());
    auto rules = RenameRules::fromJson(file.readAll());
    if (const auto* error = std::get_if<QString>(&rules))
        return QStringLiteral("the preset \"%1\" (%2) does not read: %3").arg(name, file.fileName(), *error);
    return rules;
}

// Written whole or not at all: a preset is never left half saved.
std::optional<QString> RulePresets::save(const QString& name, const RenameRules& rules) const
{
    if (const auto problem = nameProblem(name))
        return *problem;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder \"%1\" cannot be made").arg(m_folder);
    QSaveFile file(pathOf(name));
    // The checks short-circuit, so commit runs only after open and write succeed. An uncommitted
    // QSaveFile is discarded, and any earlier preset of that name stays whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(rules.toJson()) < 0 || !file.commit())
        return QStringLiteral("the preset \"%1\" cannot be saved (%2: %3)").arg(name, file.fileName(), file.errorString());
    return std::nullopt;
}

std::optional<QString> RulePresets::remove(const QString& name) const
{
    if (const auto problem = nameProblem(name))
        return *problem;
    QFile file(pathOf(name));
    // Checked first so that a missing preset gets its own message, apart from a removal that
    // fails.
    if (!file.exists())
        return QStringLiteral("there is no preset \"%1\"").arg(name);
    if (!file.remove())
        return QStringLiteral("the preset \"%1\" cannot be removed (%2: %3)").arg(name, file.fileName(), file.errorString());
    return std::nullopt;
}
