// ScriptRunner: what runs a script's handlers, in this process or in a confined one.
#pragma once

#include "platform/Descriptor.h"
#include "platform/Value.h"

#include <optional>

/// What a failed load or run reports: a dictionary under the keys of ScriptError.
using ScriptErrorInfo = std::optional<ValueMap>;

/// A handler's answer for one of many texts it was given: a text, or the text of the failure
/// of that one.
struct TextAnswer {
    QString text;
    bool failed = false;
    friend bool operator==(const TextAnswer&, const TextAnswer&) = default;
};
using TextAnswers = QList<TextAnswer>;

/// Anything that answers handler-call events: the script bridge calls both kinds of script
/// through this, the same way.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    /// Delivers a handler-call event (class 'ascr', ID 'psbr'): calls the handler named by the
    /// 'snam' parameter without regard to case, with the items of the '----' list as its
    /// arguments, and returns its result. On failure returns null and fills `errorInfo`.
    virtual DescriptorRef executeAppleEvent(const Descriptor& event, ScriptErrorInfo& errorInfo) const = 0;
};
