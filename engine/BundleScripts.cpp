// Loading the two compiled scripts of the bundle when the engine is created.
#include "engine/VOKApplication.h"
#include "platform/Bundle.h"
#include "platform/CompiledScript.h"
#include "platform/Exception.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

namespace {

std::unique_ptr<CompiledScript> loadScript(const Bundle& bundle, const QString& name)
{
    const QString fileName = name + QStringLiteral(".scpt");
    const auto path = bundle.pathForResource(name, QStringLiteral("scpt"), QStringLiteral("Scripts"));
    if (!path)
        throw Exception(Exception::invalidArgument, QStringLiteral("No script %1 in the bundle %2.")
                                                        .arg(fileName, bundle.bundlePath()));
    ScriptErrorInfo errorInfo;
    auto script = CompiledScript::fromFile(*path, errorInfo);
    if (errorInfo || !script)
        throw Exception(Exception::generic, QStringLiteral("Error loading \"%1\".").arg(fileName));
    return script;
}

} // namespace

void VOKApplication::loadBundleScripts(const Bundle& bundle)
{
    // perl.scpt first: its failure is reported before exif_info.scpt is looked at.
    perl = loadScript(bundle, QStringLiteral("perl"));
    exif_info = loadScript(bundle, QStringLiteral("exif_info"));
    // The result of "init", a failure included, is not looked at: the engine comes up anyway.
    VOK_ScriptSubroutines::VOK_runScriptSubroutine(*exif_info, QStringLiteral("init"));
}
