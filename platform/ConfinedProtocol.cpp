#include "platform/ConfinedProtocol.h"

#include "platform/CompiledScript.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Nesting deeper than this is no handler call of ours.
constexpr int maximumDepth = 64;

bool writeDescriptor(QDataStream& out, const Descriptor& d, int depth)
{
    if (depth > maximumDepth)
        return false;
    out << quint32(d.descriptorType());
    if (d.isList()) {
        out << quint32(d.numberOfItems());
        for (qsizetype i = 1; i <= d.numberOfItems(); ++i)
            if (!writeDescriptor(out, *d.descriptorAtIndex(i), depth + 1))
                return false;
        return true;
    }
    if (d.isRecord() || d.descriptorType() == DescType::appleEvent)
        return false;
    out << d.data();
    return true;
}

DescriptorRef readDescriptor(QDataStream& in, int depth)
{
    quint32 type = 0;
    in >> type;
    if (in.status() != QDataStream::Ok || depth > maximumDepth || type == DescType::record
        || type == DescType::appleEvent)
        return nullptr;
    if (type != DescType::list) {
        QByteArray data;
        in >> data;
        return in.status() == QDataStream::Ok ? Descriptor::withData(type, data).shared() : nullptr;
    }
    quint32 count = 0;
    in >> count;
    Descriptor list = Descriptor::listDescriptor();
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        DescriptorRef item = readDescriptor(in, depth + 1);
        if (!item)
            return nullptr;
        list.insertDescriptor(item, 0);
    }
    return in.status() == QDataStream::Ok ? list.shared() : nullptr;
}

QString textAt(const ValueMap& info, const QString& key)
{
    return info.value(key).toString();
}

// Every byte asked for, through interruptions; false at the end of the stream or on an error.
bool readFully(int fd, char* buffer, std::size_t length)
{
    while (length > 0) {
        const ssize_t got = ::read(fd, buffer, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        length -= std::size_t(got);
    }
    return true;
}

// send() on a socket, so that a peer gone away is an error and no SIGPIPE; write() otherwise.
ssize_t writeSome(int fd, const char* bytes, std::size_t length)
{
    const ssize_t sent = ::send(fd, bytes, length, MSG_NOSIGNAL);
    return sent < 0 && errno == ENOTSOCK ? ::write(fd, bytes, length) : sent;
}

} // namespace

namespace ConfinedProtocol {

std::optional<QByteArray> encodeRequest(const Request& request)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << request.handler;
    if (!request.arguments || !writeDescriptor(out, *request.arguments, 0))
        return std::nullopt;
    return bytes;
}

std::optional<Request> decodeRequest(const QByteArray& bytes)
{
    QDataStream in(bytes);
    Request request;
    in >> request.handler;
    request.arguments = readDescriptor(in, 0);
    if (!request.arguments || !request.arguments->isList())
        return std::nullopt;
    return request;
}

QByteArray encodeReply(const Reply& reply)
{
    if (!reply.errorInfo && reply.result) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << quint8(1);
        if (writeDescriptor(out, *reply.result, 0))
            return bytes;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const ValueMap info = reply.errorInfo.value_or(
        ValueMap{{ScriptError::messageKey, QStringLiteral("The handler's result cannot be returned.")},
                 {ScriptError::numberKey, Number::fromInt(ScriptError::runtimeError)}});
    out << quint8(0) << qint32(info.value(ScriptError::numberKey).intValue())
        << textAt(info, ScriptError::messageKey) << textAt(info, ScriptError::briefMessageKey);
    return bytes;
}

std::optional<Reply> decodeReply(const QByteArray& bytes)
{
    QDataStream in(bytes);
    quint8 succeeded = 0;
    in >> succeeded;
    Reply reply;
    if (succeeded) {
        reply.result = readDescriptor(in, 0);
        return reply.result ? std::optional(reply) : std::nullopt;
    }
    qint32 number = 0;
    QString message, brief;
    in >> number >> message >> brief;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    reply.errorInfo = ValueMap{{ScriptError::messageKey, message},
                               {ScriptError::briefMessageKey, brief.isEmpty() ? message : brief},
                               {ScriptError::numberKey, Number::fromInt(number)}};
    return reply;
}

bool writeFrame(int fd, const QByteArray& payload)
{
    if (quint64(payload.size()) > maximumFrame)
        return false;
    QByteArray frame(sizeof(quint32), '\0');
    const quint32 length = quint32(payload.size());
    std::memcpy(frame.data(), &length, sizeof length);
    frame += payload;
    const char* bytes = frame.constData();
    std::size_t left = std::size_t(frame.size());
    while (left > 0) {
        const ssize_t sent = writeSome(fd, bytes, left);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        left -= std::size_t(sent);
    }
    return true;
}

std::optional<QByteArray> readFrame(int fd)
{
    quint32 length = 0;
    if (!readFully(fd, reinterpret_cast<char*>(&length), sizeof length) || length > maximumFrame)
        return std::nullopt;
    QByteArray payload(qsizetype(length), Qt::Uninitialized);
    if (!readFully(fd, payload.data(), length))
        return std::nullopt;
    return payload;
}

} // namespace ConfinedProtocol
