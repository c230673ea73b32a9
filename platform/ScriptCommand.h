// ScriptCommand: one incoming scripting command and the error report it carries back.
#pragma once

#include <QString>

#include <cstdint>

/// A scripting command. A command that fails records an error number and text for its sender.
class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;

    void setScriptErrorNumber(std::int32_t number) { errorNumber_ = number; }
    void setScriptErrorString(const QString& text) { errorString_ = text; }
    /// 0 while no error has been reported.
    std::int32_t scriptErrorNumber() const { return errorNumber_; }
    const QString& scriptErrorString() const { return errorString_; }

private:
    std::int32_t errorNumber_ = 0;
    QString errorString_;
};
