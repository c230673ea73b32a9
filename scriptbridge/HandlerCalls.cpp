// Calling a named handler of a compiled script with values, and the error pair of a failure.
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/Exception.h"

#include <QCoreApplication>

namespace {

// Every handler call is addressed to this process. Its id is asked for once: asking at every call
// costs a system call a row when a batch calls a handler for each of its rows.
const DescriptorRef& thisProcess()
{
    static const DescriptorRef target = [] {
        const auto pid = std::int32_t(QCoreApplication::applicationPid());
        return Descriptor::withBytes(DescType::processID, &pid, sizeof pid).shared();
    }();
    return target;
}

} // namespace

namespace VOK_ScriptSubroutines {

Descriptor handlerCallEvent(const QString& handlerName, const DescriptorRef& parameters)
{
    Descriptor event = Descriptor::appleEvent(fourCharCode("ascr"), fourCharCode("psbr"), thisProcess(), -1, 0);
    event.setParamDescriptor(Descriptor::withString(handlerName).shared(), DescKeyword::subroutineName);
    event.setParamDescriptor(parameters, DescKeyword::directObject);
    return event;
}

DescriptorRef VOK_ExecuteWithoutTranslationSubroutine(const ScriptRunner& script, const QString& name,
                                                      ScriptErrorInfo& errorInfo, const DescriptorRef& parametersDesc)
{
    return script.executeAppleEvent(handlerCallEvent(name.toLower(), parametersDesc), errorInfo);
}

Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name, const ValueList& parametersFromArray,
                              ScriptErrorInfo* errorInfo)
{
    ScriptErrorInfo error;
    const DescriptorRef result =
        VOK_ExecuteWithoutTranslationSubroutine(script, name, error, aeDescriptorValue(Value(parametersFromArray)));
    if (errorInfo)
        *errorInfo = error;
    // The error information alone decides, whatever came back as a result.
    if (error)
        return VOK_HandleASError(error);
    return objCObjectValue(result);
}

Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name, std::initializer_list<Value> parameters,
                              ScriptErrorInfo* errorInfo)
{
    ValueList array;
    for (const Value& parameter : parameters) {
        if (parameter.isAbsent())
            break;
        array.append(parameter);
    }
    return VOK_runScriptSubroutine(script, name, array, errorInfo);
}

Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name, const Value& parameter,
                              ScriptErrorInfo* errorInfo)
{
    if (parameter.isAbsent())
        throw Exception(Exception::invalidArgument, QStringLiteral("Parameter cannot be nil."));
    return VOK_runScriptSubroutine(script, name, {parameter}, errorInfo);
}

Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name, ScriptErrorInfo* errorInfo)
{
    return VOK_runScriptSubroutine(script, name, std::initializer_list<Value>{}, errorInfo);
}

Value VOK_HandleASError(const ScriptErrorInfo& errorInfo)
{
    if (!errorInfo)
        return QString();
    const ValueMap& info = *errorInfo;
    const Value message = info.value(ScriptError::messageKey,
                                     info.value(ScriptError::briefMessageKey, QStringLiteral("Unidentified AppleScript error.")));
    const Value number = info.value(ScriptError::numberKey, Number::fromInt(0));
    return ValueList{number, message};
}

} // namespace VOK_ScriptSubroutines
