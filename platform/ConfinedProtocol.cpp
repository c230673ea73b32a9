/*
 * Turns handler calls and their answers into byte messages and moves them over a file descriptor
 * as length-prefixed frames. Every message starts with a Kind byte, which each decoder checks
 * before reading the rest. Descriptor calls and replies go through QDataStream, with
 * writeDescriptor and readDescriptor recursing over lists up to a fixed depth. Calls over texts
 * use native-order 32-bit counts and raw UTF-16 units, which TextReader reads back, handing
 * subjects out as views into the received bytes. framed and takeFrame serve a caller that buffers
 * its own socket reads; writeFrame and readFrame block until a whole frame has moved.
 */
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
    // The check comes before anything is written, so a too-deep argument fails the whole encode
    // rather than leaving half a list.
    if (depth > maximumDepth)
        return false;
    out << quint32(d.descriptorType());
    if (d.isList()) {
        out << quint32(d.numberOfItems());
        // Descriptor items are indexed from 1 through numberOfItems inclusive.
        for (qsizetype i = 1; i <= d.numberOfItems(); ++i)
            if (!writeDescriptor(out, *d.descriptorAtIndex(i), depth + 1))
                return false;
        return true;
    }
    // Records and Apple events cannot travel, so encodeRequest gives nothing and encodeReply sends
    // a failure instead.
    if (d.isRecord() || d.descriptorType() == DescType::appleEvent)
        return false;
    out << d.data();
    return true;
}

DescriptorRef readDescriptor(QDataStream& in, int depth)
{
    quint32 type = 0;
    in >> type;
    // The writer never sends records or Apple events, so reading one is treated as a broken
    // message, as is a list nested more than maximumDepth deep.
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
    // A stream that went bad while reading the last item still fails the whole list here.
    return in.status() == QDataStream::Ok ? list.shared() : nullptr;
}

// The first byte of every request and reply says which it is.
enum class Kind : quint8 { Failure, Result, Call, CallOverTexts, TextAnswers, None = 0xFF };

// A call over texts has a byte after its kind, so that every text after them starts at an even
// offset: the runner reads its subjects where they lie.
constexpr qsizetype textsStart = 2;

// Texts travel as a count of UTF-16 code units in native order, then the units.
void appendNumber(QByteArray& bytes, quint32 number)
{
    // The number's bytes are copied as they lie in memory, so both ends must share a byte order.
    bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void appendText(QByteArray& bytes, QStringView text)
{
    appendNumber(bytes, quint32(text.size()));
    // A text is its unit count and then size × 2 bytes, with no terminator: "ab" takes 4 + 4
    // bytes.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

template <typename Texts>
void appendTexts(QByteArray& bytes, const Texts& texts)
{
    appendNumber(bytes, quint32(texts.size()));
    for (const QStringView text : texts)
        appendText(bytes, text);
}

// Reads what the functions above wrote; once anything is missing, everything after is too.
class TextReader {
public:
    // `from` must not exceed the size; decodeRequest clamps it.
    TextReader(const QByteArray& bytes, qsizetype from) : next_(bytes.constData() + from), end_(bytes.constEnd()) {}

    bool ok() const { return ok_; }
    // Any trailing byte left unread makes a decoder reject the message.
    bool atEnd() const { return ok_ && next_ == end_; }

    quint32 number()
    {
        quint32 number = 0;
        // On short input the reader stays failed, and this and every later read give zero or
        // empty.
        if (!take(sizeof number))
            return 0;
        std::memcpy(&number, next_ - sizeof number, sizeof number);
        return number;
    }

    QString text()
    {
        const quint32 units = number();
        // Three units take 6 bytes.
        const std::size_t length = std::size_t(units) * sizeof(char16_t);
        if (!take(length))
            return {};
        // Unlike view(), this copies the units, so the result does not depend on the message's
        // bytes.
        QString text(qsizetype(units), Qt::Uninitialized);
        std::memcpy(text.data(), next_ - length, length);
        return text;
    }

    /// A text where it lies in the bytes; the code units of a call's texts lie at even offsets.
    QStringView view()
    {
        const quint32 units = number();
        const std::size_t length = std::size_t(units) * sizeof(char16_t);
        // Offsets stay even because the kind and pad bytes take 2, every count takes 4 and every
        // text an even number of bytes; the address check also needs the buffer itself to start on
        // an even address.
        ok_ = ok_ && reinterpret_cast<quintptr>(next_) % alignof(char16_t) == 0;
        if (!take(length))
            return {};
        // The view points into the message's bytes and is valid only as long as they are.
        return QStringView(reinterpret_cast<const char16_t*>(next_ - length), qsizetype(units));
    }

    QStringList texts() { return list<QStringList>(&TextReader::text); }
    QList<QStringView> views() { return list<QList<QStringView>>(&TextReader::view); }

    quint8 byte() { return take(1) ? quint8(next_[-1]) : 0; }

private:
    template <typename List, typename Item>
    List list(Item (TextReader::*item)())
    {
        List items;
        const quint32 count = number();
        // Every text takes at least its length: a count beyond that is a broken frame.
        if (std::size_t(count) > std::size_t(end_ - next_) / sizeof(quint32))
            ok_ = false;
        else
            items.reserve(count);
        for (quint32 i = 0; ok_ && i < count; ++i)
            items.append((this->*item)());
        return items;
    }

    bool take(std::size_t length)
    {
        // Once false, ok_ never becomes true again, so no later read moves next_.
        ok_ = ok_ && std::size_t(end_ - next_) >= length;
        if (ok_)
            next_ += length;
        return ok_;
    }

    const char* next_;
    const char* end_;
    bool ok_ = true;
};

QByteArray kindByte(Kind kind)
{
    return QByteArray(1, char(kind));
}

Kind kindOf(const QByteArray& bytes)
{
    // An empty message gives None, which matches no kind any decoder accepts.
    return bytes.isEmpty() ? Kind::None : Kind(quint8(bytes.front()));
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
        // A read of 0 bytes is the end of the stream, before the whole length arrived.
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
    // ENOTSOCK means fd is not a socket, such as a pipe, so plain write() is tried instead.
    return sent < 0 && errno == ENOTSOCK ? ::write(fd, bytes, length) : sent;
}

} // namespace

namespace ConfinedProtocol {

std::optional<QByteArray> encodeRequest(const Request& request)
{
    // Layout: kind byte, handler as a QDataStream QString, then the argument descriptor.
    QByteArray bytes = kindByte(Kind::Call);
    QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out << request.handler;
    // A null argument list cannot be encoded, just like one that writeDescriptor refuses.
    if (!request.arguments || !writeDescriptor(out, *request.arguments, 0))
        return std::nullopt;
    return bytes;
}

QByteArray encodeRequest(const TextsRequest& request)
{
    QByteArray bytes = kindByte(Kind::CallOverTexts);
    // Pad byte, so the handler's count lies at offset 2 and its units at offset 6.
    bytes.append('\0');
    appendText(bytes, request.handler);
    appendTexts(bytes, request.arguments);
    appendTexts(bytes, request.subjects);
    return bytes;
}

std::optional<std::variant<Request, TextsRequest>> decodeRequest(const QByteArray& bytes)
{
    if (kindOf(bytes) == Kind::CallOverTexts) {
        // A message of only the kind byte starts the reader at its end, so the first read fails
        // and the request is rejected.
        TextReader in(bytes, std::min(textsStart, bytes.size()));
        TextsRequest request;
        request.handler = in.text();
        request.arguments = in.texts();
        // Subjects are read last and as views; the other fields are copied out.
        request.subjects = in.views();
        return in.atEnd() ? std::optional(request) : std::nullopt;
    }
    if (kindOf(bytes) != Kind::Call)
        return std::nullopt;
    QDataStream in(bytes.sliced(1));
    Request request;
    in >> request.handler;
    request.arguments = readDescriptor(in, 0);
    // Arguments must be a list; a lone scalar is rejected.
    if (!request.arguments || !request.arguments->isList())
        return std::nullopt;
    return request;
}

namespace {

QByteArray encodeFailure(const ScriptErrorInfo& errorInfo)
{
    QByteArray bytes = kindByte(Kind::Failure);
    QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    // Without error information, which is the case when a result could not be written, the failure
    // carries a fixed runtime-error message.
    const ValueMap info = errorInfo.value_or(
        ValueMap{{ScriptError::messageKey, QStringLiteral("The handler's result cannot be returned.")},
                 {ScriptError::numberKey, Number::fromInt(ScriptError::runtimeError)}});
    // Failure layout after the kind byte: qint32 number, message, brief message.
    out << qint32(info.value(ScriptError::numberKey).intValue()) << textAt(info, ScriptError::messageKey)
        << textAt(info, ScriptError::briefMessageKey);
    return bytes;
}

// The error information of a failure reply; nothing when the bytes do not read as one.
std::optional<ValueMap> decodeFailure(const QByteArray& bytes)
{
    QDataStream in(bytes.sliced(1));
    qint32 number = 0;
    QString message, brief;
    in >> number >> message >> brief;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    // An empty brief message is replaced by the full message.
    return ValueMap{{ScriptError::messageKey, message},
                    {ScriptError::briefMessageKey, brief.isEmpty() ? message : brief},
                    {ScriptError::numberKey, Number::fromInt(number)}};
}

} // namespace

QByteArray encodeReply(const Reply& reply)
{
    if (!reply.errorInfo && reply.result) {
        QByteArray bytes = kindByte(Kind::Result);
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        // If writing stops partway, the partly filled bytes are dropped and a failure is sent
        // instead.
        if (writeDescriptor(out, *reply.result, 0))
            return bytes;
    }
    return encodeFailure(reply.errorInfo);
}

QByteArray encodeReply(const TextsReply& reply)
{
    if (reply.errorInfo)
        return encodeFailure(reply.errorInfo);
    QByteArray bytes = kindByte(Kind::TextAnswers);
    // Layout: answer count, then per answer a failed byte (non-zero means failed) and its text.
    appendNumber(bytes, quint32(reply.answers.size()));
    for (const TextAnswer& answer : reply.answers) {
        bytes.append(char(answer.failed));
        appendText(bytes, answer.text);
    }
    return bytes;
}

std::optional<Reply> decodeReply(const QByteArray& bytes)
{
    Reply reply;
    if (kindOf(bytes) == Kind::Result) {
        QDataStream in(bytes.sliced(1));
        reply.result = readDescriptor(in, 0);
        // A result that did not read back makes the whole reply unreadable, rather than a reply
        // with no result.
        return reply.result ? std::optional(reply) : std::nullopt;
    }
    // decodeFailure runs only for Failure messages; its result is stored in the reply and also
    // tested.
    if (kindOf(bytes) != Kind::Failure || !(reply.errorInfo = decodeFailure(bytes)))
        return std::nullopt;
    return reply;
}

std::optional<TextsReply> decodeTextsReply(const QByteArray& bytes)
{
    TextsReply reply;
    if (kindOf(bytes) == Kind::Failure)
        return (reply.errorInfo = decodeFailure(bytes)) ? std::optional(reply) : std::nullopt;
    if (kindOf(bytes) != Kind::TextAnswers)
        return std::nullopt;
    TextReader in(bytes, 1);
    const quint32 count = in.number();
    // Each answer takes at least 5 bytes (flag and count), so a lying count cannot reserve more
    // than the message could hold.
    reply.answers.reserve(std::min<qsizetype>(count, bytes.size() / qsizetype(1 + sizeof(quint32))));
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        const bool failed = in.byte() != 0;
        reply.answers.append({in.text(), failed});
    }
    // Both a short read and leftover bytes reject the reply.
    return in.atEnd() && quint32(reply.answers.size()) == count ? std::optional(reply) : std::nullopt;
}

QByteArray framed(const QByteArray& payload)
{
    // An empty payload still gives a 4-byte frame, so an empty result only ever means the payload
    // was too long.
    if (quint64(payload.size()) > maximumFrame)
        return {};
    QByteArray frame;
    frame.reserve(qsizetype(sizeof(quint32)) + payload.size());
    appendNumber(frame, quint32(payload.size()));
    frame += payload;
    return frame;
}

std::optional<QByteArray> takeFrame(QByteArray& bytes, bool& broken)
{
    quint32 length = 0;
    if (bytes.size() < qsizetype(sizeof length))
        return std::nullopt;
    std::memcpy(&length, bytes.constData(), sizeof length);
    // broken is written only once 4 bytes are buffered; with fewer it keeps its previous value.
    broken = length > maximumFrame;
    // A length of 10 needs 14 bytes buffered before the frame is taken.
    if (broken || quint64(bytes.size()) < sizeof length + quint64(length))
        return std::nullopt;
    QByteArray payload = bytes.sliced(sizeof length, length);
    // The taken frame is removed, so the next call starts at the following frame.
    bytes.remove(0, qsizetype(sizeof length + length));
    return payload;
}

bool writeFrame(int fd, const QByteArray& payload)
{
    const QByteArray frame = framed(payload);
    if (frame.isEmpty())
        return false;
    const char* bytes = frame.constData();
    std::size_t left = std::size_t(frame.size());
    while (left > 0) {
        const ssize_t sent = writeSome(fd, bytes, left);
        // An interrupted send is retried with the same remaining bytes.
        if (sent < 0 && errno == EINTR)
            continue;
        // A send that moves nothing is treated as the descriptor being closed.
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
    // The length is checked against maximumFrame before the payload buffer is allocated.
    if (!readFully(fd, reinterpret_cast<char*>(&length), sizeof length) || length > maximumFrame)
        return std::nullopt;
    QByteArray payload(qsizetype(length), Qt::Uninitialized);
    if (!readFully(fd, payload.data(), length))
        return std::nullopt;
    return payload;
}

} // namespace ConfinedProtocol
