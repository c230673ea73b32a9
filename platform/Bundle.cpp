/*
 * Finds the running program's bundle folder once and builds the paths of its Info.plist, resources
 * and executables. It also looks up strings in the bundle's Qt translation tables. translatorsFor
 * loads the files of a table on first use and caches them in tables_. localizedString asks them in
 * order, the user's language before English, and otherwise falls back to the caller's text or the
 * key.
 */
#include "platform/Bundle.h"

#include "platform/TranslationTable.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString bundleName = QStringLiteral("Nominex.app");

QString existing(const QString& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

QString executablePathOfThisProcess()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// The table file for the user's language: for each preferred language, its fullest name
// first ("T_pt_BR.qm", then "T_pt.qm"). Empty when none exists.
QString userLanguageTablePath(const QString& folder, const QString& table)
{
    for (QString language : QLocale().uiLanguages()) {
        language.replace(u'-', u'_');
        // Each language is tried from its fullest name down: "pt-BR" becomes "pt_BR", then "pt",
        // then empty, which ends the loop because qMax turns a missing "_" into truncate(0).
        for (; !language.isEmpty(); language.truncate(qMax(language.lastIndexOf(u'_'), 0))) {
            const QString path = existing(folder + u'/' + table + u'_' + language + QStringLiteral(".qm"));
            if (!path.isEmpty())
                return path;
        }
    }
    return QString();
}

} // namespace

Bundle::Bundle(QString bundlePath) : path_(std::move(bundlePath)) {}

Bundle::~Bundle() = default;

const Bundle& Bundle::main()
{
    static const Bundle bundle(locate(executablePathOfThisProcess()));
    return bundle;
}

QString Bundle::locate(const QString& executablePath)
{
    // The environment variable takes precedence over anything found from the executable's path.
    const QString override = qEnvironmentVariable("NOMINEX_BUNDLE");
    if (!override.isEmpty())
        return QDir::cleanPath(override);
    const QString resolved = QFileInfo(executablePath).canonicalFilePath();
    // An executable path that cannot be resolved gives no bundle.
    if (resolved.isEmpty())
        return QString();
    const QString folder = QFileInfo(resolved).path();
    const QString executables = QStringLiteral("/Contents/MacOS");
    if (folder.endsWith(executables))
        return folder.chopped(executables.size());
    // A program of the build tree sits beside the bundle the build assembles, or below it.
    for (QString dir = folder;;) {
        const QString candidate = dir + u'/' + bundleName;
        if (QFileInfo(candidate + QStringLiteral("/Contents")).isDir())
            return QDir::cleanPath(candidate);
        const QString parent = QFileInfo(dir).path();
        // The root is its own parent, so reaching it without a match ends the search with no
        // bundle.
        if (parent == dir)
            return QString();
        dir = parent;
    }
}

QString Bundle::infoPlistPath() const
{
    return path_ + QStringLiteral("/Contents/Info.plist");
}

QString Bundle::resourcePath() const
{
    return path_ + QStringLiteral("/Contents/Resources");
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& type,
                                               const QString& directory) const
{
    if (path_.isEmpty() || name.isEmpty())
        return std::nullopt;
    QString path = resourcePath() + u'/';
    if (!directory.isEmpty())
        path += directory + u'/';
    // For example, name "run", type "sh" and directory "Scripts" give Resources/Scripts/run.sh.
    path += type.isEmpty() ? name : name + u'.' + type;
    const QString found = existing(path);
    return found.isEmpty() ? std::nullopt : std::optional<QString>(found);
}

std::optional<QString> Bundle::pathForAuxiliaryExecutable(const QString& name) const
{
    if (path_.isEmpty() || name.isEmpty())
        return std::nullopt;
    const QString found = existing(path_ + QStringLiteral("/Contents/MacOS/") + name);
    return found.isEmpty() ? std::nullopt : std::optional<QString>(found);
}

const Bundle::Translators& Bundle::translatorsFor(const QString& table) const
{
    // operator[] inserts an empty slot the first time a table is asked for.
    auto& slot = tables_[table];
    if (slot)
        return *slot;
    // The slot is filled before loading, so a table with no files is cached as empty and not
    // searched again. The shared_ptr keeps the returned vector at a fixed address when the hash
    // grows.
    slot = std::make_shared<Translators>();
    if (path_.isEmpty())
        return *slot;
    const QString folder = resourcePath() + QStringLiteral("/translations");
    const QString english = folder + u'/' + table + QStringLiteral("_en.qm");
    const QString user = userLanguageTablePath(folder, table);
    // The user's table comes first, so its translations win over English.
    for (const QString& path : {user, english}) {
        if (path.isEmpty() || (path == english && path == user))
            continue;
        if (auto loaded = TranslationTable::load(path))
            slot->push_back(std::move(loaded));
    }
    return *slot;
}

QString Bundle::localizedString(const QString& key, const QString& value, const QString& table) const
{
    const QString context = table.isEmpty() ? QStringLiteral("Localizable") : table;
    const QByteArray contextBytes = context.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    for (const auto& translator : translatorsFor(context)) {
        const QString translation = translator->translate(contextBytes.constData(), keyBytes.constData());
        // An empty translation counts as missing and lets the next table answer.
        if (!translation.isEmpty())
            return translation;
    }
    // With no translation, key "s001" and an empty value give back "s001" itself;
    // LauncherTables::of relies on this.
    return value.isEmpty() ? key : value;
}
