// Property lists, binary and XML, as the settings file and the bundle give them: reading any
// bytes ends in a value or an error, and a value read writes back to a list that reads again.
#include "fuzz/FuzzCheck.h"
#include "platform/PropertyList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ParsedPropertyList parsed = parsePropertyList(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    fuzzCheck(parsed.value.isAbsent() != parsed.errorDescription.isEmpty(),
              "a property list gives either a value or an error");
    if (parsed.value.isAbsent())
        return 0;
    const std::optional<QByteArray> written = binaryPropertyList(parsed.value);
    if (!written)
        return 0;
    const ParsedPropertyList reread = parsePropertyList(*written);
    fuzzCheck(!reread.value.isAbsent(), "a property list written back reads again");
    // Bytes, not values, are compared: a NaN real is not equal to itself.
    fuzzCheck(binaryPropertyList(reread.value) == written, "writing a list read back gives the same bytes");
    return 0;
}
