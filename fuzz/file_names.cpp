// The file-name codec: any bytes a file name can hold become a text and come back unchanged,
// and that text is one the codec writes back as it reads it.
#include "fuzz/FuzzCheck.h"
#include "platform/FileNames.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = fileNameToText(bytes);
    fuzzCheck(textToFileName(text) == bytes, "bytes -> text -> bytes gives the bytes back");
    fuzzCheck(fileNameToText(textToFileName(text)) == text, "text -> bytes -> text gives the text back");
    // Any text at all, read as UTF-16 from the same bytes, must at least encode and decode.
    const QString anyText = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    const QByteArray anyBytes = textToFileName(anyText);
    fuzzCheck(textToFileName(fileNameToText(anyBytes)) == anyBytes, "the bytes of any text round-trip");
    return 0;
}
