// nominex-confined: runs the handlers of one script for its parent, locked down, one call at a time.
//
//   nominex-confined SCRIPT MEMORY_MIB CPU_SECONDS
//
// Loads SCRIPT, runs its "prepare" handler (which loads everything later calls need, since no
// file can be opened afterwards), locks itself down, says it is ready with an empty frame on
// standard input (a socket), then answers one request frame after another until the socket
// closes. When it cannot get ready, the frame holds the reason instead. Ends without destroying
// the interpreter: nothing of a caller's code runs at exit.
#include "confined/Lockdown.h"
#include "platform/CompiledScript.h"
#include "platform/ConfinedProtocol.h"
#include "platform/FileNames.h"

#include <cstdio>
#include <cstdlib>
#include <variant>
#include <unistd.h>

namespace {

enum ExitStatus { Ended = 0, UsageError = 64, CannotPrepare = 70, CannotLockDown = 71 };

[[noreturn]] void fail(ExitStatus status, const QString& why)
{
    ConfinedProtocol::writeFrame(STDIN_FILENO, why.toUtf8());
    std::fprintf(stderr, "nominex-confined: %s\n", why.toUtf8().constData());
    ::_exit(status);
}

DescriptorRef call(const CompiledScript& script, const QString& handler, const DescriptorRef& arguments,
                   ScriptErrorInfo& errorInfo)
{
    Descriptor event = Descriptor::appleEvent(fourCharCode("ascr"), fourCharCode("psbr"),
                                              Descriptor::nullDescriptor().shared(), -1, 0);
    event.setParamDescriptor(Descriptor::withString(handler).shared(), DescKeyword::subroutineName);
    event.setParamDescriptor(arguments, DescKeyword::directObject);
    return script.executeAppleEvent(event, errorInfo);
}

// The reply to a request of either kind.
struct Answer {
    const CompiledScript& script;

    QByteArray operator()(const ConfinedProtocol::Request& request) const
    {
        ScriptErrorInfo errorInfo;
        const DescriptorRef result = call(script, request.handler, request.arguments, errorInfo);
        return ConfinedProtocol::encodeReply({result, errorInfo});
    }

    QByteArray operator()(const ConfinedProtocol::TextsRequest& request) const
    {
        ConfinedProtocol::TextsReply reply;
        if (auto answers = script.callOverTexts(request.handler, request.arguments, request.subjects, reply.errorInfo))
            reply.answers = std::move(*answers);
        return ConfinedProtocol::encodeReply(reply);
    }
};

QString messageOf(const ScriptErrorInfo& errorInfo)
{
    return errorInfo ? errorInfo->value(ScriptError::messageKey).toString() : QString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        fail(UsageError, QStringLiteral("usage: nominex-confined SCRIPT MEMORY_MIB CPU_SECONDS"));
    const LockdownLimits limits{std::strtoull(argv[2], nullptr, 10) * 1024 * 1024, std::strtoull(argv[3], nullptr, 10)};

    ScriptErrorInfo errorInfo;
    // Owned until the process ends; never destroyed.
    const CompiledScript* script = CompiledScript::fromFile(fileNameToText(argv[1]), errorInfo).release();
    if (!script)
        fail(CannotPrepare, messageOf(errorInfo));
    call(*script, QStringLiteral("prepare"), Descriptor::listDescriptor().shared(), errorInfo);
    if (errorInfo && errorInfo->value(ScriptError::numberKey).intValue() != ScriptError::eventNotHandled)
        fail(CannotPrepare, messageOf(errorInfo));

    if (const auto why = lockDown(limits))
        fail(CannotLockDown, *why);
    if (!ConfinedProtocol::writeFrame(STDIN_FILENO, QByteArray()))
        ::_exit(Ended);

    while (const auto frame = ConfinedProtocol::readFrame(STDIN_FILENO)) {
        const auto request = ConfinedProtocol::decodeRequest(*frame);
        if (!request || !ConfinedProtocol::writeFrame(STDIN_FILENO, std::visit(Answer{*script}, *request)))
            break;
    }
    ::_exit(Ended);
}
