/*
 * Runs the built command-line program in a child process for tests. Each run gets the system
 * environment, with the state and config homes pointed at private temporary folders, a fixed time
 * zone, the bundle folder when one is set, and any variables the test added. The program runs in
 * the temporary folder, and the exit code and the decoded output and error text come back.
 */
#include "tests/cli/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

CliFixture::CliFixture() = default;

QString CliFixture::path(const QString& name) const
{
    return dir_.filePath(name);
}

void CliFixture::makeFile(const QString& name, const QByteArray& content)
{
    const QString file = path(name);
    // Makes the folders on the way, so names such as "a/b/c" work; when the file cannot be opened,
    // nothing is written.
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

QStringList CliFixture::names(const QString& sub) const
{
    // Hidden names are included and . and .. left out, sorted so tests compare fixed lists.
    QStringList entries = QDir(path(sub)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    return entries;
}

CliRun CliFixture::run(const QStringList& arguments, const std::function<void()>& enterFolder) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), stateHome_);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Stockholm"));
    if (!bundle_.isEmpty())
        environment.insert(QStringLiteral("NOMINEX_BUNDLE"), bundle_);
    // The test's own variables go in last, so they win over the system's and the fixture's.
    for (const QString& name : environment_.keys())
        environment.insert(name, environment_.value(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir_.path());
    if (enterFolder)
        process.setChildProcessModifier(enterFolder);
    process.start(QStringLiteral(NOMINEX_CLI), arguments);
    // Waits at most 60 seconds, and a run that ends in a crash reports -1 as its exit code.
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
