#include "launcher/SoftwareUpdater.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The updaters of the common desktops, in the order they are tried, with the arguments that
// open their page of available updates.
struct Updater {
    QString program;
    QStringList arguments;
};

const Updater updaters[] = {
    {u"gnome-software"_s, {u"--mode=updates"_s}},
    {u"plasma-discover"_s, {u"--mode"_s, u"Update"_s}},
    {u"update-manager"_s, {}},
    {u"mintupdate"_s, {}},
    {u"pamac-manager"_s, {u"--updates"_s}},
};

} // namespace

void openSoftwareUpdate()
{
    for (const Updater& updater : updaters) {
        const QString path = QStandardPaths::findExecutable(updater.program);
        if (!path.isEmpty()) {
            QProcess::startDetached(path, updater.arguments);
            return;
        }
    }
}
