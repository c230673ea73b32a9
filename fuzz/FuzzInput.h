// FuzzInput: a fuzzer's bytes taken apart into the typed values a harness hands on.
#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

/// Reads a fuzz input from the front: fixed-size values first, then the rest as text or
/// arguments. Past the end every value reads as zero bytes, so any input is a valid one.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}

    /// The next byte; 0 once the bytes are used up.
    std::uint8_t takeByte() { return takeValue<std::uint8_t>(); }

    /// The next sizeof(T) bytes as a T, in the machine's byte order; zero bytes past the end.
    template <typename T>
    T takeValue()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        char raw[sizeof(T)] = {};
        const qsizetype count = std::min<qsizetype>(sizeof(T), bytes_.size() - position_);
        std::memcpy(raw, bytes_.constData() + position_, std::size_t(count));
        position_ += count;
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    /// Everything not taken yet.
    QByteArray takeRest()
    {
        const QByteArray rest = bytes_.mid(position_);
        position_ = bytes_.size();
        return rest;
    }

    /// Everything not taken yet, cut into pieces at each `separator` (the pieces hold no separator).
    QList<QByteArray> takePieces(char separator) { return takeRest().split(separator); }

private:
    QByteArray bytes_;
    qsizetype position_ = 0;
};
