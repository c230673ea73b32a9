// VOK_ScriptSubroutines: values to descriptors and back, and calls of compiled scripts' handlers.
#pragma once

#include "platform/CompiledScript.h"
#include "platform/Descriptor.h"
#include "platform/Number.h"
#include "platform/ScriptRunner.h"
#include "platform/Value.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

/// The conversions and handler calls of the script bridge. Conversions raise `Exception`
/// (named "UnsupportedAEDescriptorConversion" or the platform's invalid-argument error) for
/// what they cannot convert; handler calls never raise for a failing script.
namespace VOK_ScriptSubroutines {

/// The name of the exception raised for a value or descriptor that has no conversion.
inline const QString unsupportedConversion = QStringLiteral("UnsupportedAEDescriptorConversion");

// ---- Conversion registry ----------------------------------------------------------------

/// A routine that turns one descriptor into a value.
using ConversionRoutine = Value (*)(const DescriptorRef& descriptor);

/// The value the descriptor's registered routine makes of it; the descriptor itself (the same
/// object) when its type has no routine. Exceptions of the routine pass through.
Value objCObjectValue(const DescriptorRef& descriptor);

/// Binds `routine` to each of `types` in order, up to a 0 after the first; the first is always
/// bound. A type bound before is bound anew (the last registration wins).
void registerConversionSubroutine(ConversionRoutine routine, std::initializer_list<FourCharCode> types);

/// A descriptor for any value: its kind's own conversion, a list of the members of a
/// collection, or else Unicode text of its description. A descriptor value is returned as is.
DescriptorRef aeDescriptorValue(const Value& value);
/// A number's descriptor, chosen by its type encoding: "c" 'bool'; "s" 'shor'; "i", "l" 'long';
/// unsigned up to 32 bits 'magn'; "q", "Q" and "d" 'doub'; "f" 'sing'.
DescriptorRef aeDescriptorValue(const Number& number);

// ---- Descriptor to value, by kind (the routines of the built-in rows) --------------------

/// The descriptor's text; the absent value when it cannot be had as text.
Value stringWithAEDesc(const DescriptorRef& descriptor);
/// A number: Booleans as "c", 'shor' "s", 'long' "i", 'magn' "I", 'sing' and every wider float
/// "f"; other types through 'doub', else raises "UnsupportedAEDescriptorConversion".
Value numberWithAEDesc(const DescriptorRef& descriptor);
/// An array of the list's items, each converted by objCObjectValue.
Value arrayWithAEDesc(const DescriptorRef& descriptor);
/// A dictionary of the record's fields: user fields under their texts, keyword fields under
/// Descriptor::keywordKey of the keyword.
Value dictionaryWithAEDesc(const DescriptorRef& descriptor);
/// The date of an 'ldt ' descriptor.
Value dateWithAEDesc(const DescriptorRef& descriptor);
/// The null value, whatever the descriptor holds.
Value nullWithAEDesc(const DescriptorRef& descriptor);

// ---- Typed descriptors ------------------------------------------------------------------

Descriptor descriptorWithInt16(std::int16_t value);
Descriptor descriptorWithUnsignedInt32(std::uint32_t value);
Descriptor descriptorWithFloat32(float value);
Descriptor descriptorWithFloat64(double value);
Descriptor descriptorWithLongDateTime(LongDateTime value);
/// Each accessor coerces to its type and reads its width of bytes; 0 when that fails.
std::int16_t int16Value(const Descriptor& descriptor);
std::uint32_t unsignedInt32Value(const Descriptor& descriptor);
float float32Value(const Descriptor& descriptor);
double float64Value(const Descriptor& descriptor);
LongDateTime longDateTimeValue(const Descriptor& descriptor);

// ---- Number byte-count routines -----------------------------------------------------------

/// A descriptor of `receiver` from `byteCount` bytes at `bytes` read as a signed integer.
DescriptorRef VOK_DescriptorValueWithSignedIntP(const Number& receiver, const void* bytes, std::int32_t byteCount);
/// The same, read as an unsigned integer.
DescriptorRef VOK_DescriptorValueWithUnsignedIntP(const Number& receiver, const void* bytes, std::int32_t byteCount);
/// The same, read as a float; raises the invalid-argument error for 5 to 7 bytes.
DescriptorRef VOK_DescriptorValueWithFloatP(const Number& receiver, const void* bytes, std::int32_t byteCount);
/// A number of the signed integer of 1, 2, 4 or 8 bytes at `bytes`; raises for other counts.
Number VOK_NumberWithSignedIntP(const void* bytes, std::int32_t byteCount);
/// A number of the unsigned integer of 1, 2, 4 or 8 bytes at `bytes`; raises for other counts.
Number VOK_NumberWithUnsignedIntP(const void* bytes, std::int32_t byteCount);
/// A single-precision number of the float of 4 or 8 bytes at `bytes`; raises for other counts.
Number VOK_NumberWithFloatP(const void* bytes, std::int32_t byteCount);

// ---- Handler calls ------------------------------------------------------------------------

/// Calls handler `name` of `script` with no arguments. Returns the handler's result converted
/// by objCObjectValue, the absent value for no result, or, when the script reports an error,
/// the error pair (number, message); `errorInfo`, when given, then receives the information.
Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name,
                              ScriptErrorInfo* errorInfo = nullptr);
/// The same with one argument; an absent argument raises the invalid-argument error with the
/// reason "Parameter cannot be nil." before anything is sent.
Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name, const Value& parameter,
                              ScriptErrorInfo* errorInfo = nullptr);
/// The same with the arguments up to, not including, the first absent one.
Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name,
                              std::initializer_list<Value> parameters, ScriptErrorInfo* errorInfo = nullptr);
/// The same with an array of arguments, each sent as one positional argument.
Value VOK_runScriptSubroutine(const ScriptRunner& script, const QString& name, const ValueList& parametersFromArray,
                              ScriptErrorInfo* errorInfo = nullptr);

/// The handler-call event to this process: class 'ascr', ID 'psbr', a 'kpid' target of our
/// process identifier, return ID -1, transaction ID 0; 'snam' the handler name as given,
/// '----' the parameters.
Descriptor handlerCallEvent(const QString& handlerName, const DescriptorRef& parameters);

/// Sends the handler-call event (name lower-cased, `parametersDesc` as the direct parameter)
/// and returns the result descriptor unconverted; null, with `errorInfo` filled, on failure.
DescriptorRef VOK_ExecuteWithoutTranslationSubroutine(const ScriptRunner& script, const QString& name,
                                                      ScriptErrorInfo& errorInfo, const DescriptorRef& parametersDesc);

/// The error pair (number, message) of error information; the empty text without any.
Value VOK_HandleASError(const ScriptErrorInfo& errorInfo);

} // namespace VOK_ScriptSubroutines
