// VOK_ScriptCommand: runs scripts for the script layer and reports their errors on a command.
#pragma once

#include "platform/Descriptor.h"
#include "platform/ScriptCommand.h"
#include "platform/Value.h"

#include <QString>

#include <variant>

class Bundle;

/// A script command that runs a script file, script source or a handler of one of the
/// bundle's compiled scripts. Results come back unconverted; a command given for the error
/// report receives the error and is returned in place of the result. Nothing is kept between
/// calls: each loads or compiles its script afresh.
class VOK_ScriptCommand : public ScriptCommand {
public:
    /// The result descriptor (null when there is none), or the command an error was reported to.
    using Outcome = std::variant<DescriptorRef, ScriptCommand*>;

    /// A command whose compiled scripts are those of `bundle`'s Resources/Scripts folder.
    explicit VOK_ScriptCommand(const Bundle& bundle);

    /// Loads the compiled script at `path` and runs it whole. Returns the error information of
    /// the load or the run when there is one, else the result descriptor, else the number true.
    Value VOK_runScript(const QString& path) const;
    /// Compiles and runs `source`. Returns the result descriptor (null when running failed),
    /// or `originalCommand` after reporting the error to it, when one is given.
    Outcome VOK_runScript(const QString& source, ScriptCommand* originalCommand) const;
    /// Calls handler `subroutine`, its name unchanged, of the bundle's compiled script
    /// `scriptName` with `parameterString` as the one argument; the result descriptor or null.
    DescriptorRef VOK_runCompiledScript(const QString& scriptName, const QString& subroutine,
                                        const QString& parameterString) const;
    /// The same, reporting an error to `originalCommand` and returning it, when one is given.
    /// A script the bundle does not hold, or that does not load, gives null and no report.
    Outcome VOK_runCompiledScript(const QString& scriptName, const QString& subroutine, const QString& parameterString,
                                  ScriptCommand* originalCommand) const;

private:
    const Bundle& bundle_;
};
