// ScriptFixture: compiled scripts written by a test into a throw-away folder.
#pragma once

#include "platform/CompiledScript.h"
#include "platform/ConfinedScript.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

/// A temporary folder for script files and what tests put beside them.
class ScriptFixture : public ::testing::Test {
protected:
    /// Writes `contents` (UTF-8) to `name` in the folder and returns its path.
    QString write(const QString& name, const QByteArray& contents);
    /// Loads a compiled script of Perl `source`; fails the test when it does not load.
    std::unique_ptr<CompiledScript> script(const QByteArray& source);
    /// Loads one of the project's own bundle scripts (bundle/Scripts/<name>.scpt).
    static std::unique_ptr<CompiledScript> bundleScript(const QString& name);
    /// The same script run by the build's confined runner.
    static std::unique_ptr<ConfinedScript> confinedBundleScript(const QString& name, CodeBudget budget = {});

    QTemporaryDir dir;
};
