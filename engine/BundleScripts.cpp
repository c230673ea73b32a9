// Loading the compiled scripts of the bundle when the engine is created.
#include "engine/VOKApplication.h"
#include "platform/Bundle.h"
#include "platform/CompiledScript.h"
#include "platform/Exception.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"
#include "support/VOK_UserDefaults.h"

namespace {

const QString runnerName = QStringLiteral("nominex-confined");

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

// The user code script is loaded by the runner when user code first runs: a bundle without
// either makes every call of user code fail with a reason, not the engine's creation.
std::unique_ptr<ConfinedScript> confinedScript(const Bundle& bundle, const QString& name, const CodeBudget& budget)
{
    const auto script = bundle.pathForResource(name, QStringLiteral("scpt"), QStringLiteral("Scripts"));
    const auto runner = bundle.pathForAuxiliaryExecutable(runnerName);
    return std::make_unique<ConfinedScript>(runner.value_or(bundle.bundlePath() + QStringLiteral("/Contents/MacOS/") + runnerName),
                                            script.value_or(name + QStringLiteral(".scpt")), budget);
}

// The user's budget for user code, in the user defaults under these keys, with the defaults
// registered here.
const QString codeTimeLimitKey = QStringLiteral("CodeTimeLimitSeconds");
const QString codeMemoryLimitKey = QStringLiteral("CodeMemoryLimitMiB");

CodeBudget codeBudgetOfDefaults()
{
    const CodeBudget fallback;
    VOK_UserDefaults::registerDefault(Number::fromDouble(fallback.seconds), codeTimeLimitKey);
    VOK_UserDefaults::registerDefault(Number::fromInt(qint32(fallback.mebibytes)), codeMemoryLimitKey);
    const Value seconds = VOK_UserDefaults::readDefault(codeTimeLimitKey);
    const Value mebibytes = VOK_UserDefaults::readDefault(codeMemoryLimitKey);
    CodeBudget budget;
    if (seconds.isNumber() && seconds.number()->doubleValue() > 0)
        budget.seconds = seconds.number()->doubleValue();
    if (mebibytes.isNumber() && mebibytes.intValue() > 0)
        budget.mebibytes = mebibytes.intValue();
    return budget;
}

std::unique_ptr<CompiledScript> startedExifInfo(const Bundle& bundle)
{
    auto script = loadScript(bundle, QStringLiteral("exif_info"));
    // The result of "init", a failure included, is not looked at: the engine comes up anyway.
    VOK_ScriptSubroutines::VOK_runScriptSubroutine(*script, QStringLiteral("init"));
    return script;
}

} // namespace

void VOKApplication::loadBundleScripts(const Bundle& bundle, ScriptLoading loading)
{
    const bool atCreation = loading == ScriptLoading::AtCreation;
    // perl.scpt first: its failure is reported before exif_info.scpt is looked at.
    if (atCreation)
        perl = loadScript(bundle, QStringLiteral("perl"));
    user_code = confinedScript(bundle, QStringLiteral("user_code"), codeBudgetOfDefaults());
    // Only rules that read metadata load it; a bundle without it fails those rules alone.
    metadata_script_path = bundle.pathForResource(QStringLiteral("metadata"), QStringLiteral("scpt"), QStringLiteral("Scripts"));
    if (atCreation)
        exif_info = startedExifInfo(bundle);
    else
        waiting_scripts_bundle = &bundle;
}

const CompiledScript& VOKApplication::perlScript() const
{
    const std::lock_guard lock(script_loading);
    if (!perl && waiting_scripts_bundle)
        perl = loadScript(*waiting_scripts_bundle, QStringLiteral("perl"));
    return *perl;
}

const CompiledScript* VOKApplication::exifInfoScript() const
{
    const std::lock_guard lock(script_loading);
    if (!exif_info && waiting_scripts_bundle)
        exif_info = startedExifInfo(*waiting_scripts_bundle);
    return exif_info.get();
}

const CompiledScript* VOKApplication::metadataScript() const
{
    const std::lock_guard lock(script_loading);
    if (!metadata_script && metadata_script_path) {
        ScriptErrorInfo errorInfo;
        metadata_script = CompiledScript::fromFile(*metadata_script_path, errorInfo);
        if (errorInfo || !metadata_script)
            metadata_script.reset();
        else
            VOK_ScriptSubroutines::VOK_runScriptSubroutine(*metadata_script, QStringLiteral("init"));
    }
    return metadata_script.get();
}
