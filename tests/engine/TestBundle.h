// TestBundle: a throw-away Nominex.app with chosen scripts and strings tables.
#pragma once

#include "platform/Bundle.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

/// A bundle folder in a temporary directory, removed with the object.
class TestBundle {
public:
    TestBundle();
    /// Writes Resources/Scripts/<name>.scpt with the given Perl source.
    void writeScript(const QString& name, const QString& source);
    /// Copies the project's own Resources/Scripts/<name>.scpt into the bundle.
    void copyProjectScript(const QString& name);
    /// Links the build's confined runner into Contents/MacOS.
    void addConfinedRunner();
    /// Copies a compiled translation into Resources/translations/<table>_en.qm.
    void addStringsTable(const QString& qmPath, const QString& table);
    /// The project's scripts: perl.scpt, user_code.scpt as shipped with the confined runner and
    /// metadata.scpt, and an exif_info.scpt whose "init" does nothing.
    static std::unique_ptr<TestBundle> standard();

    const Bundle& bundle();
    QString path() const { return dir_.path() + QStringLiteral("/Nominex.app"); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<Bundle> bundle_;
};

/// The compiled English "ui" table the build makes from bundle/translations/ui_en.ts.
QString shippedUiTable();
/// A "ui" table that translates "«YYYY-MM-DD»" to "«ÅÅÅÅ-MM-DD»".
QString translatedUiTable();
