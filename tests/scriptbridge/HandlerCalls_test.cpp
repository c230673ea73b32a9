/*
 * Tests calling Perl handlers through VOK_runScriptSubroutine and the handler-call event behind
 * it. The handlers count their calls in $calls, so a test can tell whether a handler ran; SetUp
 * loads a fresh script for each test. Results convert to values of their kind. Failures become
 * error pairs, with the details in a ScriptErrorInfo, and VOK_HandleASError builds those pairs
 * from the details.
 */
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/Exception.h"
#include "tests/QtPrinters.h"
#include "tests/scriptbridge/ScriptFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace VOK_ScriptSubroutines;

namespace {

// Both spellings of get_data exist so a test can see which one a mixed-case name reaches.
const QByteArray handlers = R"PERL(
use strict;
my $calls = 0;
sub get_data { $calls++; return 'lower' }
sub Get_Data { $calls++; return 'Mixed' }
sub calls { return $calls }
sub arguments { $calls++; return [map { defined $_ ? $_ : 'undef' } @_] }
sub count { return scalar @_ }
sub a_text { return 'text' }
sub an_integer { return 42 }
sub a_date { return Nominex::Date->new(1117622096) }
sub texts { return ['one', 'two'] }
sub fail { die "went wrong\n" }
)PERL";

class HandlerCalls : public ScriptFixture {
protected:
    void SetUp() override { perl = script(handlers); }
    std::unique_ptr<CompiledScript> perl;
};

} // namespace

TEST_F(HandlerCalls, TheNameGoesOutLowerCased)
{
    // Get_Data reaches the lower-case get_data, and ARGUMENTS likewise reaches arguments.
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"Get_Data"_s), Value(u"lower"_s));
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"ARGUMENTS"_s, u"x"_s), Value(ValueList{u"x"_s}));
}

TEST_F(HandlerCalls, ArgumentsArriveOnePerPositionUpToTheFirstAbsentOne)
{
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"count"_s), Value(Number::fromInt(0)));
    // The absent Value ends the argument list, so the "b" after it is dropped.
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"arguments"_s, {Value(u"a"_s), Value(), Value(u"b"_s)}),
              Value(ValueList{u"a"_s}));
    // A null value, unlike an absent one, keeps its place and arrives as undef.
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"arguments"_s, ValueList{u"a"_s, Value::null(), Number::fromInt(3)}),
              Value(ValueList{u"a"_s, u"undef"_s, Number::fromInt(3)}));
    // One list argument stays one argument.
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"count"_s, Value(ValueList{u"a"_s, u"b"_s})), Value(Number::fromInt(1)));
}

TEST_F(HandlerCalls, AnAbsentSingleParameterRaisesBeforeAnythingIsSent)
{
    try {
        // In the single-argument form, an absent value throws invalidArgument instead of calling
        // with no argument.
        VOK_runScriptSubroutine(*perl, u"arguments"_s, Value());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), Exception::invalidArgument);
        EXPECT_EQ(e.reason(), u"Parameter cannot be nil."_s);
    }
    // A boxed struct cannot be sent either, and throws.
    EXPECT_THROW(VOK_runScriptSubroutine(*perl, u"arguments"_s, BoxedStruct{"{?=i}", {}}), Exception);
    // calls is 0, so neither refused call reached the script.
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"calls"_s), Value(Number::fromInt(0)));
}

TEST_F(HandlerCalls, ResultsComeBackAsValuesOfTheirKind)
{
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"a_text"_s), Value(u"text"_s));
    const Value integer = VOK_runScriptSubroutine(*perl, u"an_integer"_s);
    ASSERT_TRUE(integer.number());
    // A Perl integer comes back as a number of type 'i', not as text.
    EXPECT_EQ(integer.number()->objCType(), 'i');
    EXPECT_EQ(integer.intValue(), 42);
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"a_date"_s), Value(Date::fromUnixSeconds(1117622096)));
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"texts"_s), Value(ValueList{u"one"_s, u"two"_s}));
}

TEST_F(HandlerCalls, AFailingHandlerGivesTheErrorPair)
{
    ScriptErrorInfo info;
    // The pair holds the runtime error number and the die message without its trailing newline.
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"fail"_s, &info),
              Value(ValueList{Number::fromInt(ScriptError::runtimeError), u"went wrong"_s}));
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)[ScriptError::briefMessageKey], Value(u"went wrong"_s));

    // A handler that does not exist gives eventNotHandled, with a message naming it.
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"missing"_s, u"x"_s, &info),
              Value(ValueList{Number::fromInt(ScriptError::eventNotHandled),
                              u"The script doesn't understand the “missing” message."_s}));
    VOK_runScriptSubroutine(*perl, u"a_text"_s, &info);
    // A successful call clears the info left by the earlier failure.
    EXPECT_FALSE(info);
}

TEST_F(HandlerCalls, TheResultDescriptorUnconverted)
{
    ScriptErrorInfo info;
    // The name is lower-cased here too, and the result descriptor comes back unconverted.
    const DescriptorRef result =
        VOK_ExecuteWithoutTranslationSubroutine(*perl, u"AN_INTEGER"_s, info, Descriptor::listDescriptor().shared());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Descriptor::withInt32(42));
    // A failure gives a null descriptor and fills info.
    EXPECT_FALSE(VOK_ExecuteWithoutTranslationSubroutine(*perl, u"fail"_s, info, Descriptor::listDescriptor().shared()));
    EXPECT_TRUE(info);
}

TEST(HandlerCallEvent, AddressesThisProcess)
{
    // The event targets this process by a four-byte process ID, and carries the name and the
    // argument list as parameters.
    const Descriptor event = handlerCallEvent(u"Name"_s, Descriptor::listDescriptor().shared());
    EXPECT_EQ(event.eventClass(), fourCharCode("ascr"));
    EXPECT_EQ(event.eventID(), fourCharCode("psbr"));
    EXPECT_EQ(event.returnID(), -1);
    EXPECT_EQ(event.transactionID(), 0);
    ASSERT_TRUE(event.targetDescriptor());
    EXPECT_EQ(event.targetDescriptor()->descriptorType(), DescType::processID);
    EXPECT_EQ(event.targetDescriptor()->data().size(), 4);
    EXPECT_EQ(event.paramDescriptorForKeyword(DescKeyword::subroutineName)->stringValue(), u"Name"_s);
    EXPECT_TRUE(event.paramDescriptorForKeyword(DescKeyword::directObject)->isList());
}

TEST(HandleASError, PairsFromErrorInformation)
{
    using namespace ScriptError;
    const struct {
        ScriptErrorInfo info;
        Value expected;
    } cases[] = {
        {ValueMap{{messageKey, u"full"_s}, {briefMessageKey, u"brief"_s}, {numberKey, Number::fromInt(5)}},
         ValueList{Number::fromInt(5), u"full"_s}},
        {ValueMap{{briefMessageKey, u"brief"_s}}, ValueList{Number::fromInt(0), u"brief"_s}},
        {ValueMap{{u"other"_s, u"x"_s}}, ValueList{Number::fromInt(0), u"Unidentified AppleScript error."_s}},
        {std::nullopt, Value(u""_s)},
    };
    // The full message wins over the brief one; a missing number becomes 0, a missing message
    // becomes the fixed text, and no info at all gives the empty text.
    for (const auto& c : cases)
        EXPECT_EQ(VOK_HandleASError(c.info), c.expected);
}
