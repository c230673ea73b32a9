// nominex: the main program. Starts the engine, shows the window, runs the event loop until
// the user quits, then takes everything down in the reverse order.
#include "app/MainWindow.h"
#include "app/OpenedPaths.h"
#include "app/WindowScriptLayer.h"
#include "app/WindowTranslation.h"
#include "engine/VOKApplication.h"
#include "platform/Bundle.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The one engine of the program. Its creation loads the bundle's scripts, whose run time
// starts with the first of them; a script that cannot be loaded ends the start-up, with the
// reason on standard error.
std::unique_ptr<VOKApplication> startEngine()
{
    try {
        return std::make_unique<VOKApplication>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return nullptr;
    }
}

// `nominex --version` answers without a window or an engine, so a script or an install check
// can ask the installed program on a machine without a display.
bool versionAsked(int argc, char** argv)
{
    return argc == 2 && std::strcmp(argv[1], "--version") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (versionAsked(argc, argv)) {
        std::printf("nominex %s\n", NOMINEX_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Nominex"_s);
    // Before the first window string is made; the user's locale picks the language.
    const Translators translations = installWindowTranslations(Bundle::main().resourcePath() + u"/translations"_s);
    const std::unique_ptr<VOKApplication> engine = startEngine();
    if (!engine)
        return 1;

    MainWindow window;
    WindowScriptLayer scriptLayer(*engine, window);
    window.show();
    // Files and folders a file manager or a terminal hands over ("nominex FILE...", the
    // desktop entry's %F), after Qt took its own options out of the arguments.
    openPaths(scriptLayer, pathsOfArguments(argc, argv));
    // The script layer goes first, then the window, then the engine it drives, then the application.
    return application.exec();
}
