// Runs the built nominex-cli on temporary folders, with its own journal folder.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

/// What one run of the program gave.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

/// A temporary folder of files to rename, private state and config folders for the journals and
/// the presets, and a way to run nominex-cli on them.
class CliFixture {
public:
    CliFixture();

    /// The path of `name` in the temporary folder.
    QString path(const QString& name) const;
    /// Creates the file `name` (folders on the way included) holding `content`.
    void makeFile(const QString& name, const QByteArray& content = "x");
    /// The names in folder `sub` of the temporary folder, sorted.
    QStringList names(const QString& sub = QString()) const;
    /// Runs nominex-cli with `arguments` in the temporary folder; `enterFolder`, when given, runs
    /// in the child before the program starts, to move it to another current folder.
    CliRun run(const QStringList& arguments, const std::function<void()>& enterFolder = {}) const;
    /// Makes the runs keep their journals under `folder` (XDG_STATE_HOME) instead.
    void setStateHome(const QString& folder) { stateHome_ = folder; }
    /// Makes the runs take their scripts and strings from the bundle `folder` instead.
    void setBundle(const QString& folder) { bundle_ = folder; }
    /// Makes the runs see the environment variable `name` holding `value` ("" counts as unset).
    void setEnvironment(const QString& name, const QString& value) { environment_.insert(name, value); }
    /// The folder the runs take as XDG_CONFIG_HOME, where the presets are: a private one.
    QString configHome() const { return config_.path(); }

private:
    QTemporaryDir dir_;
    QTemporaryDir state_;
    QTemporaryDir config_;
    QString stateHome_ = state_.path();
    QString bundle_;
    QProcessEnvironment environment_;
};
