// WindowTranslation: the window's strings in the user's language.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

using Translators = std::vector<std::unique_ptr<QTranslator>>;

/// Installs the window's translation for `locale` from `folder` (the bundle's translations,
/// nominex_<language>.qm) and Qt's own for its standard dialogs, where they exist; English
/// needs none. They stay installed while the translators returned live.
Translators installWindowTranslations(const QString& folder, const QLocale& locale = QLocale());
