// The byte-size formatter of the size column: any number shows as a text that reads back, and
// any text reads as a size or fails without harm.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "items/KLOByteFormatter.h"
#include "platform/FileNames.h"

#include <array>
#include <cstdint>

namespace {

using NumberMaker = Number (*)(FuzzInput&);

// Sizes arrive as every width the platform makes numbers in.
const std::array<NumberMaker, 6> numberMakers = {
    [](FuzzInput& in) { return Number::fromInt(in.takeValue<std::int32_t>()); },
    [](FuzzInput& in) { return Number::fromUnsignedInt(in.takeValue<std::uint32_t>()); },
    [](FuzzInput& in) { return Number::fromLongLong(in.takeValue<std::int64_t>()); },
    [](FuzzInput& in) { return Number::fromUnsignedLongLong(in.takeValue<std::uint64_t>()); },
    [](FuzzInput& in) { return Number::fromFloat(in.takeValue<float>()); },
    [](FuzzInput& in) { return Number::fromDouble(in.takeValue<double>()); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const KLOByteFormatter formatter;
    const Number number = numberMakers[input.takeByte() % numberMakers.size()](input);
    const QString shown = formatter.stringForObjectValue(Value(number));
    Value readBack;
    fuzzCheck(formatter.getObjectValue(&readBack, shown, nullptr), "a size as shown reads back");
    fuzzCheck(readBack.isNumber(), "a size read back is a number");

    const QString text = fileNameToText(input.takeRest());
    Value read;
    QString error;
    if (!formatter.getObjectValue(&read, text, &error))
        return 0;
    fuzzCheck(read.isNumber(), "a text read as a size gives a number");
    formatter.stringForObjectValue(read);
    return 0;
}
