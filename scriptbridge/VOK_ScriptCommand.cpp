/*
 * Runs compiled scripts from a file, from source text, or as a handler call into one of the
 * bundle's compiled scripts. Each call loads or compiles its script again. When the caller passes
 * a ScriptCommand, the shared `reported` helper moves any script error onto that command and
 * returns the command instead of the result. The one-argument forms return the result descriptor
 * as it is, with no conversion.
 */
#include "scriptbridge/VOK_ScriptCommand.h"

#include "platform/Bundle.h"
#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

VOK_ScriptCommand::VOK_ScriptCommand(const Bundle& bundle) : bundle_(bundle) {}

namespace {

// Reports an error on the command, when there is both; otherwise the result stands.
VOK_ScriptCommand::Outcome reported(const DescriptorRef& result, const ScriptErrorInfo& errorInfo,
                                    ScriptCommand* originalCommand)
{
    // With no error or no command to report to, the result comes back untouched, even when it is
    // null. Passing nullptr therefore always yields the DescriptorRef alternative.
    if (!errorInfo || !originalCommand)
        return result;
    // The number and message are read by key from the error information; the command itself is
    // returned so the caller can tell an error from a result.
    originalCommand->setScriptErrorNumber(errorInfo->value(ScriptError::numberKey).intValue());
    originalCommand->setScriptErrorString(errorInfo->value(ScriptError::messageKey).toString());
    return originalCommand;
}

} // namespace

Value VOK_ScriptCommand::VOK_runScript(const QString& path) const
{
    ScriptErrorInfo errorInfo;
    DescriptorRef result;
    // A load failure fills errorInfo and skips running, so errorInfo can come from either step.
    if (const auto script = CompiledScript::fromFile(path, errorInfo))
        result = script->executeAndReturnError(errorInfo);
    // Error information wins over any result, so a run that reports an error never returns its
    // partial result.
    if (errorInfo)
        return *errorInfo;
    // A successful run that yields no descriptor still reports success, as the Boolean true.
    return result ? Value(result) : Value::fromBool(true);
}

VOK_ScriptCommand::Outcome VOK_ScriptCommand::VOK_runScript(const QString& source, ScriptCommand* originalCommand) const
{
    ScriptErrorInfo errorInfo;
    const DescriptorRef result = CompiledScript::fromSource(source)->executeAndReturnError(errorInfo);
    return reported(result, errorInfo, originalCommand);
}

DescriptorRef VOK_ScriptCommand::VOK_runCompiledScript(const QString& scriptName, const QString& subroutine,
                                                       const QString& parameterString) const
{
    // With nullptr as the command, `reported` can only return the DescriptorRef alternative, so
    // std::get cannot throw here.
    return std::get<DescriptorRef>(VOK_runCompiledScript(scriptName, subroutine, parameterString, nullptr));
}

VOK_ScriptCommand::Outcome VOK_ScriptCommand::VOK_runCompiledScript(const QString& scriptName, const QString& subroutine,
                                                                    const QString& parameterString,
                                                                    ScriptCommand* originalCommand) const
{
    // A script is named, not given by path: a name that reaches into other folders finds nothing.
    const auto path = scriptName.contains(u'/') ? std::nullopt
                                                : bundle_.pathForResource(scriptName, QStringLiteral("scpt"), QStringLiteral("Scripts"));
    ScriptErrorInfo loadError;
    // The load error is kept apart from the run's error and never reported; a missing or
    // unloadable script gives a null result instead.
    const auto script = path ? CompiledScript::fromFile(*path, loadError) : nullptr;
    if (!script)
        return DescriptorRef();
    // The handler gets a one-item list holding `parameterString` as text, its only positional
    // argument.
    Descriptor parameters = Descriptor::listDescriptor();
    parameters.insertDescriptor(Descriptor::withString(parameterString).shared(), 0);
    ScriptErrorInfo errorInfo;
    const DescriptorRef result =
        script->executeAppleEvent(VOK_ScriptSubroutines::handlerCallEvent(subroutine, parameters.shared()), errorInfo);
    return reported(result, errorInfo, originalCommand);
}
