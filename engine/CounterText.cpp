#include "engine/CounterText.h"

#include <array>

namespace {

// The decimal digits of `value`, sign included, at the end of `buffer`; their count.
qsizetype writeDecimal(std::array<char16_t, 11>& buffer, qint32 value)
{
    // Through the unsigned magnitude, so that the smallest qint32 has one too.
    quint32 magnitude = value < 0 ? 0u - quint32(value) : quint32(value);
    qsizetype start = qsizetype(buffer.size());
    do {
        buffer[size_t(--start)] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        buffer[size_t(--start)] = u'-';
    return qsizetype(buffer.size()) - start;
}

} // namespace

qsizetype decimalLength(qint32 value)
{
    std::array<char16_t, 11> buffer;
    return writeDecimal(buffer, value);
}

void appendZeroPadded(QString& text, qint32 value, qsizetype width)
{
    std::array<char16_t, 11> buffer;
    const qsizetype length = writeDecimal(buffer, value);
    if (width > length)
        text.resize(text.size() + width - length, u'0');
    text.append(QStringView(buffer.data() + buffer.size() - length, length));
}
