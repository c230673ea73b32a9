// ConfinedProtocol: the length-prefixed messages between a script's owner and its confined runner.
#pragma once

#include "platform/Descriptor.h"
#include "platform/ScriptRunner.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// A message is a frame: its length as 4 bytes in native order, then that many bytes. A request
/// holds a handler name and its argument list; a reply holds a result or error information.
/// Descriptors travel as their type code and then either their bytes or their items: only
/// scalars and lists, which is all a handler call needs.
namespace ConfinedProtocol {

/// No frame is longer: a bigger length means a broken or hostile peer.
inline constexpr quint32 maximumFrame = 512u * 1024 * 1024;

/// A handler call as the runner receives it.
struct Request {
    QString handler;
    DescriptorRef arguments; ///< a list
};

/// A runner's answer: a result, or error information when `result` is null.
struct Reply {
    DescriptorRef result;
    ScriptErrorInfo errorInfo;
};

/// The bytes of a request; nothing when an argument is neither a scalar nor a list.
std::optional<QByteArray> encodeRequest(const Request& request);
/// The request in `bytes`; nothing when they do not read as one.
std::optional<Request> decodeRequest(const QByteArray& bytes);
/// The bytes of a reply; a result that cannot travel becomes error information.
QByteArray encodeReply(const Reply& reply);
/// The reply in `bytes`; nothing when they do not read as one.
std::optional<Reply> decodeReply(const QByteArray& bytes);

/// Writes `payload` as one frame to the blocking descriptor `fd`; false when it is closed.
bool writeFrame(int fd, const QByteArray& payload);
/// Reads one frame from the blocking descriptor `fd`; nothing at its end or for a bad length.
std::optional<QByteArray> readFrame(int fd);

} // namespace ConfinedProtocol
