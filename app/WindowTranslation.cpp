/*
 * Loads the program's and Qt's translation tables for a locale, returning those that loaded and
 * installed, so the caller's vector keeps them active.
 */
#include "app/WindowTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translators installWindowTranslations(const QString& folder, const QLocale& locale)
{
    const std::pair<QString, QString> tables[] = {
        {QStringLiteral("nominex"), folder},
        {QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
    };
    Translators installed;
    for (const auto& [name, place] : tables) {
        auto translator = std::make_unique<QTranslator>();
        // A table that fails to load or install is freed here and skipped.
        if (translator->load(locale, name, QStringLiteral("_"), place) && QCoreApplication::installTranslator(translator.get()))
            installed.push_back(std::move(translator));
    }
    return installed;
}
