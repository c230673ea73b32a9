// Descriptors: scalars of every type with any bytes, gathered in a list and a record, go
// through every coercion, into values, and through a Perl handler and back.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/CompiledScript.h"
#include "platform/Descriptor.h"
#include "platform/Exception.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <array>
#include <cstdint>

namespace {

using namespace VOK_ScriptSubroutines;

// Every type the platform knows by name, and one code it does not.
constexpr std::array<FourCharCode, 20> scalarTypes = {
    DescType::unicodeText, DescType::plainText, DescType::utf8Text,  DescType::cString,    DescType::boolean,
    DescType::trueValue,   DescType::falseValue, DescType::sInt16,   DescType::sInt32,     DescType::uInt32,
    DescType::sInt64,      DescType::float32,   DescType::float64,   DescType::float128,   DescType::longDateTime,
    DescType::null,        DescType::processID, DescType::enumerated, DescType::appleEvent, fourCharCode("????"),
};

// The next scalar of the input: a type, a length and that many bytes.
Descriptor takeScalar(FuzzInput& input)
{
    const FourCharCode type = scalarTypes[input.takeByte() % scalarTypes.size()];
    QByteArray bytes;
    for (int length = input.takeByte() % 24; length > 0; --length)
        bytes.append(char(input.takeByte()));
    return Descriptor::withData(type, bytes);
}

void checkCoercions(const Descriptor& scalar)
{
    const auto own = scalar.coerceToDescriptorType(scalar.descriptorType());
    fuzzCheck(own && *own == scalar, "coercing to the own type gives an equal descriptor");
    for (const FourCharCode type : scalarTypes) {
        if (const auto coerced = scalar.coerceToDescriptorType(type))
            fuzzCheck(coerced->descriptorType() == type, "a coercion gives the type asked for");
    }
    scalar.booleanValue();
    scalar.int32Value();
    if (const auto text = scalar.stringValue())
        Descriptor::keywordFromKey(*text);
    fuzzCheck(Descriptor::keywordFromKey(Descriptor::keywordKey(scalar.descriptorType())) == scalar.descriptorType(),
              "a keyword's key stands for the keyword");
}

// A value made of the descriptor, or nothing when the bridge refuses it with its exception.
void convertToValue(const DescriptorRef& descriptor)
{
    try {
        objCObjectValue(descriptor);
    } catch (const Exception&) {
    }
}

const CompiledScript& echoScript()
{
    static const auto script = CompiledScript::fromSource(QStringLiteral("sub echo { return [@_]; }\n1;\n"));
    return *script;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    Descriptor list = Descriptor::listDescriptor();
    Descriptor record = Descriptor::recordDescriptor();
    for (int count = input.takeByte() % 8; count > 0; --count) {
        const Descriptor scalar = takeScalar(input);
        checkCoercions(scalar);
        list.insertDescriptor(scalar.shared(), 0);
        record.setDescriptor(scalar.shared(), input.takeValue<FourCharCode>());
        convertToValue(scalar.shared());
    }
    convertToValue(list.shared());
    convertToValue(record.shared());
    list.insertDescriptor(record.shared(), 0);

    ScriptErrorInfo error;
    const DescriptorRef echoed = VOK_ExecuteWithoutTranslationSubroutine(echoScript(), QStringLiteral("echo"), error,
                                                                         list.shared());
    fuzzCheck(!error, "a handler takes every descriptor it is given");
    convertToValue(echoed);
    longDateTimeFromAbsoluteTime(input.takeValue<double>());
    absoluteTimeFromLongDateTime(input.takeValue<LongDateTime>());
    return 0;
}
