/*
 * Implements ScriptFixture: files go into the fixture's temporary folder, and scripts load from
 * there, from the source tree's bundle folder, or through the confined runner, with build-time
 * macros supplying those paths.
 */
#include "tests/scriptbridge/ScriptFixture.h"

#include <QFile>

QString ScriptFixture::write(const QString& name, const QByteArray& contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A file that does not open fails the test, but the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(contents);
    // The contents reach the disk when file goes out of scope as write returns.
    return path;
}

namespace {

std::unique_ptr<CompiledScript> loaded(const QString& path)
{
    ScriptErrorInfo error;
    auto script = CompiledScript::fromFile(path, error);
    // The failure message is the script's own error message when there is one, and otherwise the
    // path.
    EXPECT_TRUE(script) << (error ? (*error)[ScriptError::messageKey].toString().toStdString() : path.toStdString());
    return script;
}

} // namespace

std::unique_ptr<CompiledScript> ScriptFixture::script(const QByteArray& source)
{
    // Every call writes fixture.scpt, so a second script replaces the first file.
    return loaded(write(QStringLiteral("fixture.scpt"), source));
}

std::unique_ptr<CompiledScript> ScriptFixture::bundleScript(const QString& name)
{
    return loaded(QStringLiteral(NOMINEX_SOURCE_DIR "/bundle/Scripts/") + name + QStringLiteral(".scpt"));
}

std::unique_ptr<ConfinedScript> ScriptFixture::confinedBundleScript(const QString& name, CodeBudget budget)
{
    return std::make_unique<ConfinedScript>(QStringLiteral(NOMINEX_CONFINED_RUNNER),
                                            QStringLiteral(NOMINEX_SOURCE_DIR "/bundle/Scripts/") + name
                                                + QStringLiteral(".scpt"),
                                            budget);
}
