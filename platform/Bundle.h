// Bundle: the Nominex.app folder of the running program, its resources and strings tables.
#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TranslationTable;

/// An application bundle: Contents/Info.plist, Contents/MacOS (executables) and
/// Contents/Resources (resources, Scripts/, translations/). Strings tables are Qt
/// translations: table T in language L is Resources/translations/T_L.qm, the table name is the
/// translation context and the key the source text. Every language falls back to English.
/// Main thread only.
class Bundle {
public:
    /// The bundle in the folder `bundlePath` (the Nominex.app folder); it need not exist.
    explicit Bundle(QString bundlePath);
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    /// The running program's bundle, found once: see locate().
    static const Bundle& main();
    /// The bundle folder for a program: $NOMINEX_BUNDLE when set; else the bundle whose
    /// Contents/MacOS holds the executable's resolved path; else the first Nominex.app found in
    /// the executable's folder or one of its ancestors (the build tree). Empty when none.
    static QString locate(const QString& executablePath);

    /// The bundle folder.
    const QString& bundlePath() const { return path_; }
    /// The path of Contents/Info.plist.
    QString infoPlistPath() const;
    /// The path of Contents/Resources.
    QString resourcePath() const;

    /// The existing resource Resources/[directory/]name[.type]; nothing when it is absent.
    /// An empty type means a name without an extension.
    std::optional<QString> pathForResource(const QString& name, const QString& type,
                                           const QString& directory = QString()) const;
    /// The existing executable Contents/MacOS/name; nothing when it is absent.
    std::optional<QString> pathForAuxiliaryExecutable(const QString& name) const;

    /// The translation of `key` in strings table `table` ("Localizable" when empty) for the
    /// user's language, else English; else `value`, or the key itself when `value` is empty.
    QString localizedString(const QString& key, const QString& value, const QString& table = QString()) const;

private:
    using Translators = std::vector<std::unique_ptr<TranslationTable>>;
    const Translators& translatorsFor(const QString& table) const;

    QString path_;
    // Tables are loaded on first use and kept: the bundle never changes while the program runs.
    mutable QHash<QString, std::shared_ptr<Translators>> tables_;
};
