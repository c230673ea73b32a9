// ConfinedProtocol: the length-prefixed messages between a script's owner and its confined runner.
#pragma once

#include "platform/Descriptor.h"
#include "platform/ScriptRunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

/// A message is a frame: its length as 4 bytes in native order, then that many bytes. A request
/// holds a handler name and its argument list; a reply holds a result or error information.
/// Descriptors travel as their type code and then either their bytes or their items: only
/// scalars and lists, which is all a handler call needs. A call over many texts (a pattern over
/// a block of names) has requests and replies of its own that hold only texts, as their UTF-16
/// code units, so that no text is boxed on its way.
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

/// A handler call over many texts: its own text arguments, then the list of subjects. The
/// subjects are views: of the caller's texts when it is sent, of the request's bytes when it is
/// read, so that no subject is copied on its way.
struct TextsRequest {
    QString handler;
    QStringList arguments;
    QList<QStringView> subjects;
};

/// A runner's answer to a call over texts: one answer per subject, or error information.
struct TextsReply {
    TextAnswers answers;
    ScriptErrorInfo errorInfo;
};

/// The bytes of a request; nothing when an argument is neither a scalar nor a list.
std::optional<QByteArray> encodeRequest(const Request& request);
/// The bytes of a call over texts.
QByteArray encodeRequest(const TextsRequest& request);
/// The request of either kind in `bytes`; nothing when they do not read as one. The subjects of
/// a call over texts are views of `bytes`, which must outlive them.
std::optional<std::variant<Request, TextsRequest>> decodeRequest(const QByteArray& bytes);
/// The bytes of a reply; a result that cannot travel becomes error information.
QByteArray encodeReply(const Reply& reply);
/// The bytes of the reply to a call over texts.
QByteArray encodeReply(const TextsReply& reply);
/// The reply in `bytes`; nothing when they do not read as one.
std::optional<Reply> decodeReply(const QByteArray& bytes);
/// The reply to a call over texts in `bytes`; nothing when they do not read as one.
std::optional<TextsReply> decodeTextsReply(const QByteArray& bytes);

/// `payload` as one frame; empty when it is too long for one.
QByteArray framed(const QByteArray& payload);
/// Takes the first whole frame off the front of `bytes` and gives its payload; nothing while
/// the frame is still incomplete, or when its length is too big (`broken` is then set).
std::optional<QByteArray> takeFrame(QByteArray& bytes, bool& broken);
/// Writes `payload` as one frame to the blocking descriptor `fd`; false when it is closed.
bool writeFrame(int fd, const QByteArray& payload);
/// Reads one frame from the blocking descriptor `fd`; nothing at its end or for a bad length.
std::optional<QByteArray> readFrame(int fd);

} // namespace ConfinedProtocol
