// The process-wide table that maps a descriptor type to the routine that makes a value of it.
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <QHash>

namespace VOK_ScriptSubroutines {

namespace {

using SubroutineDict = QHash<FourCharCode, ConversionRoutine>;

// Created on first use and kept to the end of the process; main thread only, so no lock.
SubroutineDict* subroutineDict = nullptr;

void VOK_SetUpSubroutineDict()
{
    static SubroutineDict table;
    // Installed before the rows below, so that registering them does not start the set-up again.
    subroutineDict = &table;
    using namespace DescType;
    registerConversionSubroutine(stringWithAEDesc, {unicodeText, plainText, utf8Text, cString, 0});
    registerConversionSubroutine(numberWithAEDesc,
                                 {boolean, trueValue, falseValue, sInt16, sInt32, uInt32, sInt64, float32, float64, float128, 0});
    registerConversionSubroutine(arrayWithAEDesc, {list, 0});
    registerConversionSubroutine(dictionaryWithAEDesc, {record, 0});
    registerConversionSubroutine(dateWithAEDesc, {longDateTime, 0});
    registerConversionSubroutine(nullWithAEDesc, {null, 0});
}

SubroutineDict& table()
{
    if (!subroutineDict)
        VOK_SetUpSubroutineDict();
    return *subroutineDict;
}

} // namespace

void registerConversionSubroutine(ConversionRoutine routine, std::initializer_list<FourCharCode> types)
{
    SubroutineDict& dict = table();
    for (auto it = types.begin(); it != types.end() && (it == types.begin() || *it != 0); ++it)
        dict.insert(*it, routine);
}

Value objCObjectValue(const DescriptorRef& descriptor)
{
    if (!descriptor)
        return {};
    const ConversionRoutine routine = table().value(descriptor->descriptorType());
    return routine ? routine(descriptor) : Value(descriptor);
}

} // namespace VOK_ScriptSubroutines
