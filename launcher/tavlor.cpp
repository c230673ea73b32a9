// tavlor: the bundle's executable. Starts the main program when the running system is at
// least the bundle's minimum version, and explains in an alert why not otherwise.
#include "launcher/AlertPanel.h"
#include "launcher/LaunchDecision.h"
#include "launcher/MainProgram.h"
#include "launcher/SoftwareUpdater.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/SystemVersion.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const Bundle& bundle = Bundle::main();
    const Value info = dictionaryWithContentsOfFile(bundle.infoPlistPath());
    const LaunchPlan plan = planLaunch(info, productVersion(), LauncherTables::of(bundle));
    switch (plan.step) {
    case LaunchPlan::Step::NotInBundle: {
        const QByteArray message = notInBundleMessage(argc > 0 ? QByteArray(argv[0]) : QByteArray());
        std::fwrite(message.constData(), 1, size_t(message.size()), stderr);
        return 1;
    }
    case LaunchPlan::Step::ShowAlert: {
        const AlertOutcome outcome = alertOutcome(plan, runAlertPanel(plan.alert, argc, argv));
        if (outcome.openSoftwareUpdate)
            openSoftwareUpdate();
        return outcome.exitStatus;
    }
    case LaunchPlan::Step::StartMainProgram:
        if (const auto mainProgram = bundle.pathForAuxiliaryExecutable(plan.mainProgramName))
            execMainProgram(*mainProgram, argc, argv);
        return 1;
    }
    return 1;
}
