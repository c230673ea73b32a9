/*
 * Loads Perl sources into CompiledScript objects and calls them with subroutine-call Apple events,
 * checking how values convert on the way in and out and how failures are reported. The fixture
 * writes each source into a temporary directory and loads it with fromFile. Each event carries the
 * handler name under the subroutine-name keyword and the arguments as a list in the direct object.
 * call clears lastError before every event, so any error a test sees belongs to that call. The
 * shared handlers source has one small sub per behaviour, plus top-level state that shows the
 * set-up runs once per loaded script.
 */
#include "platform/CompiledScript.h"

#include "tests/Descriptors.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Each sub covers one conversion or failure. circular returns an array that holds itself, and loud
// returns an object whose stringification dies. quit calls exit, and numeric_text uses its text in
// arithmetic before returning it, so the value carries both a text and a number form.
const char handlers[] = R"PERL(
use strict;
use utf8;
my $calls = 0;
my $prefix = 'set up';
sub echo { return $_[0] }
sub count_arguments { return scalar @_ }
sub add { return $_[0] + $_[1] }
sub half { return $_[0] / 2 }
sub big { return 1 << 40 }
sub texts { return ['a', 'b'] }
sub fields { return { name => 'x', '«keyword 1886282093»' => 7 } }
sub date { return Nominex::Date->new(86400) }
sub year_of { return (gmtime $_[0]->epoch)[5] + 1900 }
sub kind_of { my $v = shift; return ref $v || (defined $v ? 'scalar' : 'undef') }
sub truth { return !!$_[0] }
sub numeric_text { my $n = '12'; my $x = $n + 1; return $n }
sub prefix { return $prefix }
sub counter { return ++$calls }
sub fail { die "broken handler\n" }
sub Mixed_Case { return 'mixed' }
sub quit { exit 3 }
sub circular { my $a = []; push @$a, $a; return $a }
sub nothing { return }
sub code { return sub { 1 } }
package Loud { use overload '""' => sub { die "never stringified\n" } }
sub loud { my $x = 1; return bless \$x, 'Loud' }
)PERL";

class CompiledScriptTest : public ::testing::Test {
protected:
    // Writes the bytes of source exactly as given, with no encoding step. Opening with WriteOnly
    // truncates the file, so writing a name again replaces what was there, and bad.scpt holds only
    // the latest case.
    QString write(const char* name, const char* source)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(source, qint64(std::strlen(source)));
        return path;
    }

    // A failed load is reported through EXPECT_TRUE, a nonfatal check, using the message key when
    // error info was filled. The pointer is returned either way.
    std::unique_ptr<CompiledScript> load(const char* source)
    {
        ScriptErrorInfo error;
        auto script = CompiledScript::fromFile(write("fixture.scpt", source), error);
        EXPECT_TRUE(script) << (error ? (*error)[ScriptError::messageKey].toString().toStdString() : "");
        return script;
    }

    // Appends each argument at index 0, which puts it at the end, so the order is kept. The target
    // is a 4-byte process ID of 1, with return ID -1 and transaction ID 0.
    static Descriptor event(const QString& name, const QList<Descriptor>& arguments)
    {
        Descriptor list = Descriptor::listDescriptor();
        for (const Descriptor& argument : arguments)
            list.insertDescriptor(argument.shared(), 0);
        const auto pid = std::int32_t(1);
        Descriptor e = Descriptor::appleEvent(fourCharCode("ascr"), fourCharCode("psbr"),
                                              Descriptor::withBytes(DescType::processID, &pid, 4).shared(), -1, 0);
        e.setParamDescriptor(Descriptor::withString(name).shared(), DescKeyword::subroutineName);
        e.setParamDescriptor(list.shared(), DescKeyword::directObject);
        return e;
    }

    // Resets lastError first so that an error left by an earlier call cannot pass for this one's.
    // The result is null when the handler fails.
    DescriptorRef call(const CompiledScript& script, const char* name, const QList<Descriptor>& arguments = {})
    {
        lastError.reset();
        return script.executeAppleEvent(event(QString::fromUtf8(name), arguments), lastError);
    }

    // Every script the fixture writes lives here, and the directory is removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
    // Filled by executeAppleEvent when a call fails and left empty when it succeeds.
    ScriptErrorInfo lastError;
};

Descriptor text(const QString& t) { return Descriptor::withString(t); }

} // namespace

TEST_F(CompiledScriptTest, TextsCrossUnchangedIncludingLoneSurrogates)
{
    const auto script = load(handlers);
    // The third sample holds a lone low and a lone high surrogate. The fourth holds characters
    // Perl would interpolate or escape in source. The last is a null QString. Each must come back
    // unchanged as unicodeText.
    const QString samples[] = {u"plain"_s, u"Grüße, 日本 😀"_s, QString(u"bad\xDC80name\xD800"_s), u"$HOME @x \"q\" \\"_s, {}};
    for (const QString& sample : samples) {
        const DescriptorRef result = call(*script, "echo", {text(sample)});
        ASSERT_TRUE(result) << sample.toStdString();
        EXPECT_EQ(result->descriptorType(), DescType::unicodeText);
        EXPECT_EQ(result->stringValue(), sample);
    }
}

TEST_F(CompiledScriptTest, ValuesKeepTheirKindBothWays)
{
    const auto script = load(handlers);
    // 2 plus 40 comes back as the sInt32 descriptor 42, so integers that fit 32 bits keep that
    // type.
    EXPECT_EQ(*call(*script, "add", {Descriptor::withInt32(2), Descriptor::withInt32(40)}), Descriptor::withInt32(42));
    const double argument = 2.5;
    const double half = 1.25;
    // A float64 argument stays a double through the script: 2.5 halved returns as the 8-byte
    // float64 1.25.
    EXPECT_EQ(*call(*script, "half", {Descriptor::withBytes(DescType::float64, &argument, 8)}),
              Descriptor::withBytes(DescType::float64, &half, 8));
    // 1 << 40 needs more than 32 bits, so it returns as an 8-byte sInt64 rather than sInt32.
    const std::int64_t big = std::int64_t(1) << 40;
    EXPECT_EQ(*call(*script, "big"), Descriptor::withBytes(DescType::sInt64, &big, 8));
    // Perl truth of 5 returns as boolean true, and boolean false goes in and comes back false.
    EXPECT_EQ(*call(*script, "truth", {Descriptor::withInt32(5)}), Descriptor::withBoolean(true));
    EXPECT_EQ(*call(*script, "truth", {Descriptor::withBoolean(false)}), Descriptor::withBoolean(false));
    // Although numeric_text's value was used as a number, it returns as the text 12, not an
    // integer.
    EXPECT_EQ(call(*script, "numeric_text")->stringValue(), u"12"_s);
    // An empty return gives a null descriptor.
    EXPECT_EQ(call(*script, "nothing")->descriptorType(), DescType::null);
    // Null arrives as undef, an empty list as an ARRAY reference and an empty record as a HASH
    // reference.
    EXPECT_EQ(call(*script, "kind_of", {Descriptor::nullDescriptor()})->stringValue(), u"undef"_s);
    EXPECT_EQ(call(*script, "kind_of", {Descriptor::listDescriptor()})->stringValue(), u"ARRAY"_s);
    EXPECT_EQ(call(*script, "kind_of", {Descriptor::recordDescriptor()})->stringValue(), u"HASH"_s);
    // Other references go as the name of what they are.
    EXPECT_EQ(call(*script, "code")->stringValue(), u"CODE"_s);
    // loud's object would die if stringified, yet the result is its class name, so turning it into
    // a descriptor never stringifies it.
    EXPECT_EQ(call(*script, "loud")->stringValue(), u"Loud"_s);
}

TEST_F(CompiledScriptTest, ListsRecordsAndDates)
{
    const auto script = load(handlers);
    // The array reference from texts returns as a list of two, indexed from 1.
    const DescriptorRef list = call(*script, "texts");
    ASSERT_TRUE(list && list->isList());
    ASSERT_EQ(list->numberOfItems(), 2);
    EXPECT_EQ(list->descriptorAtIndex(2)->stringValue(), u"b"_s);

    // The keyword-form hash key becomes a record field under its keyword. The plain key goes into
    // the user-fields list as a key followed by its value, here name then x.
    const DescriptorRef record = call(*script, "fields");
    ASSERT_TRUE(record && record->isRecord());
    ASSERT_TRUE(record->descriptorForKeyword(fourCharCode("pnam")));
    EXPECT_EQ(*record->descriptorForKeyword(fourCharCode("pnam")), Descriptor::withInt32(7));
    const DescriptorRef user = record->descriptorForKeyword(DescKeyword::userFields);
    ASSERT_TRUE(user && user->numberOfItems() == 2);
    EXPECT_EQ(user->descriptorAtIndex(1)->stringValue(), u"name"_s);
    EXPECT_EQ(user->descriptorAtIndex(2)->stringValue(), u"x"_s);

    // A record goes in as a hash and comes back as the same record.
    EXPECT_EQ(*call(*script, "echo", {*record}), *record);

    // The date object built from 86400 seconds arrives as an 'ldt ' descriptor. Its count converts
    // back to the same absolute time as Date::fromUnixSeconds(86400).
    const DescriptorRef date = call(*script, "date");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->descriptorType(), DescType::longDateTime);
    EXPECT_EQ(absoluteTimeFromLongDateTime(*reinterpret_cast<const LongDateTime*>(date->data().constData())),
              Date::fromUnixSeconds(86400).seconds);
    // Echoing a date gives back the identical descriptor. year_of reads epoch 86400, one day past
    // the start of 1970, with gmtime and returns 1970.
    EXPECT_EQ(*call(*script, "echo", {*date}), *date);
    EXPECT_EQ(*call(*script, "year_of", {*date}), Descriptor::withInt32(1970));
}

// A date reaches a script as whole seconds since 1970, counted in integers: exact everywhere,
// and saturated where a 'ldt ' count near its lowest has no such count.
TEST_F(CompiledScriptTest, DatesAtTheEndsOfTheirCountReachScriptsWhole)
{
    const auto script = load("sub epoch_of { return $_[0]->epoch }\n");
    constexpr LongDateTime lowest = std::numeric_limits<LongDateTime>::min();
    constexpr LongDateTime highest = std::numeric_limits<LongDateTime>::max();
    // Subtracting this from an 'ldt ' count gives seconds since 1970, as the expected epochs below
    // show.
    constexpr std::int64_t since1904 = 2082844800;
    // Subtracting since1904 from the lowest count, or from one below lowest + since1904, would
    // fall under the int64 range, so both saturate at lowest. lowest + since1904 gives lowest
    // exactly. highest - 1 needs more bits than a double's integers, so its exact result shows the
    // conversion stays in integers.
    const struct {
        const char* what;
        LongDateTime ldt;
        std::int64_t epoch;
    } cases[] = {
        {"the lowest count", lowest, lowest},
        {"just short of a whole epoch", lowest + since1904 - 1, lowest},
        {"the lowest whole epoch", lowest + since1904, lowest},
        {"past 32 bits", LongDateTime(1) << 40, (std::int64_t(1) << 40) - since1904},
        {"beyond a double's integers", highest - 1, highest - 1 - since1904},
    };
    for (const auto& c : cases) {
        const DescriptorRef epoch = call(*script, "epoch_of", {scalar(DescType::longDateTime, c.ldt)});
        ASSERT_TRUE(epoch) << c.what;
        EXPECT_EQ(*epoch, scalar(DescType::sInt64, c.epoch)) << c.what;
    }
}

TEST_F(CompiledScriptTest, HandlerNamesMatchWithoutRegardToCase)
{
    const auto script = load(handlers);
    // Mixed_Case is found by its lower-case name, and echo by its upper-case one.
    EXPECT_EQ(call(*script, "mixed_case")->stringValue(), u"mixed"_s);
    EXPECT_EQ(call(*script, "ECHO", {text(u"x"_s)})->stringValue(), u"x"_s);
    // A null argument still counts: it arrives as undef, so the sub sees three arguments.
    EXPECT_EQ(*call(*script, "count_arguments", {text(u"a"_s), Descriptor::nullDescriptor(), text(u"c"_s)}),
              Descriptor::withInt32(3));
}

TEST_F(CompiledScriptTest, TopLevelRunsOnceAndStateLivesWithTheScript)
{
    const auto script = load(handlers);
    // prefix was set by the top level during loading, so that code ran before any handler was
    // called.
    EXPECT_EQ(call(*script, "prefix")->stringValue(), u"set up"_s);
    EXPECT_EQ(*call(*script, "counter"), Descriptor::withInt32(1));
    EXPECT_EQ(*call(*script, "counter"), Descriptor::withInt32(2));
    // Another script has an interpreter of its own.
    const auto other = load(handlers);
    EXPECT_EQ(*call(*other, "counter"), Descriptor::withInt32(1));
    // The first script's counter goes on to 3, untouched by the call to the other script.
    EXPECT_EQ(*call(*script, "counter"), Descriptor::withInt32(3));
}

TEST_F(CompiledScriptTest, FailuresFillErrorInformation)
{
    const auto script = load(handlers);
    // Each case gives a handler, its error number and its exact message. die's trailing newline
    // does not appear in the message, and a missing handler gives eventNotHandled. exit becomes a
    // runtime error instead of ending the test process, and an array that contains itself is
    // refused as too deep.
    const struct {
        const char* handler;
        int number;
        const char* message;
    } cases[] = {
        {"fail", ScriptError::runtimeError, "broken handler"},
        {"no_such_handler", ScriptError::eventNotHandled, "The script doesn't understand the “no_such_handler” message."},
        {"quit", ScriptError::runtimeError, "A script cannot end the program."},
        {"circular", ScriptError::runtimeError, "The result of “circular” nests too deeply to be returned."},
    };
    for (const auto& c : cases) {
        // A failing call returns null and fills lastError.
        EXPECT_FALSE(call(*script, c.handler)) << c.handler;
        ASSERT_TRUE(lastError) << c.handler;
        EXPECT_EQ((*lastError)[ScriptError::numberKey].intValue(), c.number) << c.handler;
        EXPECT_EQ((*lastError)[ScriptError::messageKey].toString(), QString::fromUtf8(c.message)) << c.handler;
    }
    // The script is still usable afterwards.
    EXPECT_EQ(call(*script, "echo", {text(u"ok"_s)})->stringValue(), u"ok"_s);
}

TEST_F(CompiledScriptTest, LoadingReportsUnreadableAndUncompilableFiles)
{
    ScriptErrorInfo error;
    // A file that does not exist gives fileNotFound, not compileError.
    EXPECT_FALSE(CompiledScript::fromFile(dir.filePath(u"missing.scpt"_s), error));
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)[ScriptError::numberKey].intValue(), ScriptError::fileNotFound);

    // A program that does not compile, and one whose set-up dies, cannot be loaded.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"sub broken { return 1 +; }", "syntax error at bad.scpt line 1"},
        {"die 'cannot set up'", "cannot set up at bad.scpt line 1."},
    };
    // error is reset each time so the assertion sees only this case's error. Messages name the
    // file by its base name, and only their start is compared because Perl adds more text after
    // it.
    for (const auto& c : cases) {
        error.reset();
        EXPECT_FALSE(CompiledScript::fromFile(write("bad.scpt", c.source), error));
        ASSERT_TRUE(error) << c.source;
        EXPECT_EQ((*error)[ScriptError::numberKey].intValue(), ScriptError::compileError);
        EXPECT_TRUE((*error)[ScriptError::messageKey].toString().startsWith(QString::fromUtf8(c.message)))
            << (*error)[ScriptError::messageKey].toString().toStdString();
    }
}

TEST_F(CompiledScriptTest, EventsOtherThanHandlerCallsAreNotHandled)
{
    const auto script = load(handlers);
    // An 'aevt'/'odoc' event is not a subroutine call, so even a script full of handlers answers
    // eventNotHandled.
    const Descriptor other = Descriptor::appleEvent(fourCharCode("aevt"), fourCharCode("odoc"), nullptr, -1, 0);
    EXPECT_FALSE(script->executeAppleEvent(other, lastError));
    ASSERT_TRUE(lastError);
    EXPECT_EQ((*lastError)[ScriptError::numberKey].intValue(), ScriptError::eventNotHandled);
}

TEST_F(CompiledScriptTest, RunningTheWholeScriptCallsItsRunHandler)
{
    ScriptErrorInfo error;
    // handlers has no run sub. Running the whole script returns null and leaves error empty, so a
    // missing run handler is not an error.
    EXPECT_FALSE(load(handlers)->executeAndReturnError(error));
    EXPECT_FALSE(error);

    // fromSource takes the text with no file. length of é is 1 even without use utf8, so the
    // source reaches Perl as characters, and the result is é1.
    const auto source = CompiledScript::fromSource(u"my $x = 'é'; sub run { return $x . length $x }"_s);
    const DescriptorRef result = source->executeAndReturnError(error);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->stringValue(), u"é1"_s);

    // A dying run handler fills error. The brief message is the bare die text, while the full
    // message adds where it died, naming the source as script.
    EXPECT_FALSE(CompiledScript::fromSource(u"sub run { die 'stop' }"_s)->executeAndReturnError(error));
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)[ScriptError::briefMessageKey].toString(), u"stop"_s);
    EXPECT_EQ((*error)[ScriptError::messageKey].toString(), u"stop at script line 1."_s);
}
