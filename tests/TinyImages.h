// Tiny images for tests: a JPEG of a few bytes whose EXIF data records a capture date.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace tiny_image_detail {

inline QByteArray littleEndian16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray littleEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// One entry of a TIFF directory: tag, type, count and value (or offset of the value).
inline QByteArray ifdEntry(quint16 tag, quint16 type, quint32 count, quint32 value)
{
    return littleEndian16(tag) + littleEndian16(type) + littleEndian32(count) + littleEndian32(value);
}

} // namespace tiny_image_detail

/// A JPEG of a few bytes whose EXIF data records `exifDate` ("YYYY:MM:DD HH:MM:SS") as the
/// capture date.
inline QByteArray tinyJpeg(const QByteArray& exifDate)
{
    using namespace tiny_image_detail;
    constexpr quint16 exifIfdPointer = 0x8769;
    constexpr quint16 dateTimeOriginal = 0x9003;
    constexpr quint16 longType = 4;
    constexpr quint16 asciiType = 2;
    const QByteArray date = exifDate + '\0';
    // TIFF header, then IFD0 at 8 pointing to the Exif IFD at 26, whose one entry points to
    // the date text at 44.
    const QByteArray tiff = QByteArray("II*\0", 4) + littleEndian32(8)
        + littleEndian16(1) + ifdEntry(exifIfdPointer, longType, 1, 26) + littleEndian32(0)
        + littleEndian16(1) + ifdEntry(dateTimeOriginal, asciiType, quint32(date.size()), 44) + littleEndian32(0)
        + date;
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray length(2, '\0');
    qToBigEndian(quint16(app1.size() + 2), length.data());
    return QByteArray("\xff\xd8\xff\xe1") + length + app1 + QByteArray("\xff\xd9");
}
