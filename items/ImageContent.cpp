#include "items/ImageContent.h"

#include "platform/FileNames.h"

#include <QByteArray>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes a kind of file holds at a position.
struct Mark {
    qsizetype offset = 0;
    QByteArray bytes;
};

// The kinds of file that can hold a capture date, each known by one or two marks.
struct Signature {
    Mark first;
    Mark second;
};

using namespace Qt::StringLiterals;

const Signature signatures[] = {
    {{0, "\xFF\xD8\xFF"_ba}, {}},                     // JPEG
    {{0, "II*\0"_ba}, {}},                            // TIFF, and the raw formats built on it
    {{0, "MM\0*"_ba}, {}},                            //   (DNG, CR2, NEF, ARW, PEF, SRW ...)
    {{0, "IIRO"_ba}, {}},                             // Olympus ORF
    {{0, "IIRS"_ba}, {}},
    {{0, "MMOR"_ba}, {}},
    {{0, "IIU\0"_ba}, {}},                            // Panasonic RW2
    {{0, "II\x1A\0\0\0HEAPCCDR"_ba}, {}},             // Canon CRW
    {{0, "FUJIFILMCCD-RAW"_ba}, {}},                  // Fujifilm RAF
    {{0, "\0MRM"_ba}, {}},                            // Minolta MRW
    {{0, "FOVb"_ba}, {}},                             // Sigma X3F
    {{0, "\x89PNG\r\n\x1A\n"_ba}, {}},                // PNG
    {{0, "RIFF"_ba}, {8, "WEBP"_ba}},                 // WebP
    {{4, "ftyp"_ba}, {}},                             // ISO media: HEIC, AVIF, CR3, MP4, MOV
    {{4, "moov"_ba}, {}},                             // QuickTime without a file-type box
    {{4, "mdat"_ba}, {}},
    {{4, "wide"_ba}, {}},
    {{0, "\xFF\x0A"_ba}, {}},                         // JPEG XL codestream
    {{0, "\0\0\0\x0CJXL \r\n\x87\n"_ba}, {}},         // JPEG XL container
    {{0, "8BPS"_ba}, {}},                             // Photoshop
};

bool holds(QByteArrayView bytes, const Mark& mark)
{
    return bytes.size() >= mark.offset + mark.bytes.size()
        && bytes.sliced(mark.offset, mark.bytes.size()) == mark.bytes;
}

} // namespace

bool mayHoldCaptureDate(QByteArrayView leadingBytes)
{
    return std::any_of(std::begin(signatures), std::end(signatures), [leadingBytes](const Signature& s) {
        return holds(leadingBytes, s.first) && holds(leadingBytes, s.second);
    });
}

bool fileMayHoldCaptureDate(const QString& path)
{
    // Non-blocking, so that opening a named pipe does not wait for a writer.
    const int fd = open(textToFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    char bytes[imageSignatureLength];
    const ssize_t count = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? read(fd, bytes, sizeof bytes) : -1;
    close(fd);
    return count > 0 && mayHoldCaptureDate(QByteArrayView(bytes, count));
}
