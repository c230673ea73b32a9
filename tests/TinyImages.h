// Tiny files for tests: JPEGs of a few bytes with EXIF data, an MP3 with ID3 tags.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <utility>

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

inline QByteArray bigEndian16(quint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
}

constexpr quint16 asciiType = 2;
constexpr quint16 shortType = 3;
constexpr quint16 longType = 4;

// One field of a TIFF directory: a text (ASCII) or a number (SHORT, LONG).
struct TiffField {
    quint16 tag;
    quint16 type;
    QByteArray text;
    quint32 number = 0;
};

inline qsizetype directorySize(qsizetype fields)
{
    return 2 + 12 * fields + 4;
}

// A directory of `fields`; a text longer than four bytes goes to the end of `data`, which
// starts at offset `dataAt` of the TIFF data.
inline QByteArray tiffDirectory(const QList<TiffField>& fields, quint32 dataAt, QByteArray& data)
{
    QByteArray directory = littleEndian16(quint16(fields.size()));
    for (const TiffField& field : fields) {
        if (field.type != asciiType) {
            directory += ifdEntry(field.tag, field.type, 1, field.number);
            continue;
        }
        const QByteArray text = field.text + '\0';
        if (text.size() <= 4) {
            directory += littleEndian16(field.tag) + littleEndian16(asciiType) + littleEndian32(quint32(text.size()))
                + text.leftJustified(4, '\0');
            continue;
        }
        directory += ifdEntry(field.tag, asciiType, quint32(text.size()), dataAt + quint32(data.size()));
        data += text;
    }
    return directory + littleEndian32(0);
}

// A JPEG segment: its marker, length and content.
inline QByteArray jpegSegment(char marker, const QByteArray& content)
{
    return QByteArray("\xff", 1) + marker + bigEndian16(quint16(content.size() + 2)) + content;
}

// An ID3v2.3 text frame, its text in UTF-8.
inline QByteArray id3TextFrame(const char* id, const QByteArray& text)
{
    const QByteArray content = QByteArray("\x03", 1) + text;
    QByteArray size(4, '\0');
    qToBigEndian(quint32(content.size()), size.data());
    return QByteArray(id, 4) + size + QByteArray(2, '\0') + content;
}

} // namespace tiny_image_detail

/// What a tiny JPEG records; an empty text or a 0 leaves its tag out.
struct TinyJpegTags {
    QByteArray captureDate{}; ///< EXIF DateTimeOriginal, "YYYY:MM:DD HH:MM:SS"
    QByteArray make{};        ///< EXIF Make
    QByteArray model{};       ///< EXIF Model
    QByteArray artist{};      ///< EXIF Artist
    QByteArray lensModel{};   ///< EXIF LensModel
    quint16 iso = 0;        ///< EXIF ISO
    quint16 width = 0;      ///< with `height`, the size of the image's frame (ImageWidth, ImageHeight)
    quint16 height = 0;
};

/// A JPEG of a few bytes that records `tags`: in its EXIF data (IFD0 and the Exif IFD), and the
/// size in a frame header.
inline QByteArray tinyJpeg(const TinyJpegTags& tags)
{
    using namespace tiny_image_detail;
    QList<TiffField> main;
    QList<TiffField> exif;
    const auto addText = [](QList<TiffField>& fields, quint16 tag, const QByteArray& text) {
        if (!text.isEmpty())
            fields.append({tag, asciiType, text});
    };
    addText(main, 0x010f, tags.make);
    addText(main, 0x0110, tags.model);
    addText(main, 0x013b, tags.artist);
    if (tags.iso)
        exif.append({0x8827, shortType, {}, tags.iso});
    addText(exif, 0x9003, tags.captureDate);
    addText(exif, 0xa434, tags.lensModel);
    // The TIFF header, IFD0 at 8 (pointing to the Exif IFD right after it), then the texts.
    constexpr quint32 mainAt = 8;
    const auto exifAt = quint32(mainAt + directorySize(main.size() + (exif.isEmpty() ? 0 : 1)));
    if (!exif.isEmpty())
        main.append({0x8769, longType, {}, exifAt});
    const auto dataAt = quint32(exifAt + (exif.isEmpty() ? 0 : directorySize(exif.size())));
    QByteArray data;
    QByteArray tiff = QByteArray("II*\0", 4) + littleEndian32(mainAt) + tiffDirectory(main, dataAt, data);
    if (!exif.isEmpty())
        tiff += tiffDirectory(exif, dataAt, data);
    QByteArray jpeg = QByteArray("\xff\xd8", 2) + jpegSegment('\xe1', QByteArray("Exif\0\0", 6) + tiff + data);
    if (tags.width && tags.height) // baseline frame: 8 bits, the size, one component
        jpeg += jpegSegment('\xc0', QByteArray("\x08", 1) + bigEndian16(tags.height) + bigEndian16(tags.width)
                                        + QByteArray("\x01\x01\x11\x00", 4));
    return jpeg + QByteArray("\xff\xd9", 2);
}

/// A JPEG of a few bytes whose EXIF data records `exifDate` ("YYYY:MM:DD HH:MM:SS") as the
/// capture date.
inline QByteArray tinyJpeg(const QByteArray& exifDate)
{
    return tinyJpeg(TinyJpegTags{.captureDate = exifDate});
}

/// What a tiny MP3 records in its ID3v2 tag; an empty text leaves its frame out.
struct TinyMp3Tags {
    QByteArray title{};  ///< TIT2
    QByteArray artist{}; ///< TPE1
    QByteArray album{};  ///< TALB
    QByteArray track{};  ///< TRCK, such as "3/12"
};

/// An MP3 of a few kilobytes: an ID3v2.3 tag of `tags`, then ten silent frames (128 kbit/s,
/// 44.1 kHz) from which a reader can tell its duration.
inline QByteArray tinyMp3(const TinyMp3Tags& tags)
{
    using namespace tiny_image_detail;
    QByteArray frames;
    const std::pair<const char*, QByteArray> texts[] = {
        {"TIT2", tags.title}, {"TPE1", tags.artist}, {"TALB", tags.album}, {"TRCK", tags.track}};
    for (const auto& [id, text] : texts)
        if (!text.isEmpty())
            frames += id3TextFrame(id, text);
    // The tag's size in four bytes of seven bits each.
    const auto size = quint32(frames.size());
    const char syncSafe[] = {char((size >> 21) & 0x7f), char((size >> 14) & 0x7f), char((size >> 7) & 0x7f),
                             char(size & 0x7f)};
    const QByteArray audioFrame = QByteArray("\xff\xfb\x90\x00", 4) + QByteArray(413, '\0');
    return QByteArray("ID3\x03\x00\x00", 6) + QByteArray(syncSafe, 4) + frames + audioFrame.repeated(10);
}
