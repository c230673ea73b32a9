/*
 * Tests VOK_ScriptCommand against a bundle built in the temporary folder. runScript with a path
 * returns the run handler's result, true when there is none, or the error information. The source
 * form returns the result or the command it was given, with the error recorded on that command.
 * VOK_runCompiledScript finds scripts only in the bundle's Scripts folder, and sends the handler
 * name unchanged with one text argument.
 */
#include "scriptbridge/VOK_ScriptCommand.h"

#include "platform/Bundle.h"
#include "platform/CompiledScript.h"
#include "tests/Descriptors.h"
#include "tests/QtPrinters.h"
#include "tests/scriptbridge/ScriptFixture.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray handlers = R"PERL(
sub get_data { return "lower @_" }
sub Get_Data { return "Mixed @_ " . scalar @_ }
sub fail { die "failed with @_\n" }
sub run { return 'ran' }
)PERL";

class ScriptCommandTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(u"Nominex.app/Contents/Resources/Scripts"_s);
        write(u"Nominex.app/Contents/Resources/Scripts/fixture.scpt"_s, handlers);
        // outside.scpt lies beside the bundle, so a relative name can try to climb out to it.
        write(u"outside.scpt"_s, handlers);
    }

    // bundle is declared before command, so it is constructed before command is built from it.
    Bundle bundle{dir.filePath(u"Nominex.app"_s)};
    VOK_ScriptCommand command{bundle};
    ScriptCommand original;
};

DescriptorRef resultOf(const VOK_ScriptCommand::Outcome& outcome)
{
    // An outcome holds either a result descriptor or a command; a command gives null here.
    const auto* result = std::get_if<DescriptorRef>(&outcome);
    return result ? *result : nullptr;
}

} // namespace

TEST_F(ScriptCommandTest, RunScriptGivesTheResultTrueOrTheErrorInformation)
{
    const Value ran = command.VOK_runScript(write(u"run.scpt"_s, handlers));
    ASSERT_TRUE(ran.descriptor());
    EXPECT_EQ(*ran.descriptor(), Descriptor::withString(u"ran"_s));
    // A script with no run handler still succeeds and gives true.
    EXPECT_EQ(command.VOK_runScript(write(u"quiet.scpt"_s, "my $x = 1;")), Value::fromBool(true));

    const Value missing = command.VOK_runScript(dir.filePath(u"missing.scpt"_s));
    EXPECT_EQ(missing[ScriptError::numberKey].intValue(), ScriptError::fileNotFound);
    const Value broken = command.VOK_runScript(write(u"broken.scpt"_s, "sub {"));
    EXPECT_EQ(broken[ScriptError::numberKey].intValue(), ScriptError::compileError);
    const Value failing = command.VOK_runScript(write(u"failing.scpt"_s, "sub run { die 'no' }"));
    EXPECT_EQ(failing[ScriptError::numberKey].intValue(), ScriptError::runtimeError);
}

TEST_F(ScriptCommandTest, RunSourceReportsErrorsOnTheCommandGiven)
{
    EXPECT_EQ(*resultOf(command.VOK_runScript(u"sub run { 6 * 7 }"_s, &original)), Descriptor::withInt32(42));
    // With no command to report on, a failure just gives no result.
    EXPECT_FALSE(resultOf(command.VOK_runScript(u"sub run { die 'x' }"_s, nullptr)));

    const auto outcome = command.VOK_runScript(u"sub run { die \"bad run\\n\" }"_s, &original);
    ASSERT_TRUE(std::holds_alternative<ScriptCommand*>(outcome));
    EXPECT_EQ(std::get<ScriptCommand*>(outcome), &original);
    EXPECT_EQ(original.scriptErrorNumber(), ScriptError::runtimeError);
    EXPECT_EQ(original.scriptErrorString(), u"bad run"_s);
}

TEST_F(ScriptCommandTest, CompiledScriptHandlersGetTheNameUnchangedAndOneText)
{
    // "p q" arrives as one argument, so scalar @_ is 1, and Get_Data reaches its own mixed-case
    // handler.
    EXPECT_EQ(*command.VOK_runCompiledScript(u"fixture"_s, u"Get_Data"_s, u"p q"_s),
              Descriptor::withString(u"Mixed p q 1"_s));
    EXPECT_EQ(*command.VOK_runCompiledScript(u"fixture"_s, u"get_data"_s, u"p"_s), Descriptor::withString(u"lower p"_s));
    EXPECT_FALSE(command.VOK_runCompiledScript(u"fixture"_s, u"fail"_s, u"p"_s));
    // Without a command, the failure leaves original untouched.
    EXPECT_EQ(original.scriptErrorNumber(), 0);

    const auto outcome = command.VOK_runCompiledScript(u"fixture"_s, u"fail"_s, u"p"_s, &original);
    EXPECT_EQ(std::get<ScriptCommand*>(outcome), &original);
    EXPECT_EQ(original.scriptErrorNumber(), ScriptError::runtimeError);
    EXPECT_EQ(original.scriptErrorString(), u"failed with p"_s);
}

TEST_F(ScriptCommandTest, OnlyTheBundlesOwnScriptsAreFound)
{
    // Four levels up from Nominex.app/Contents/Resources/Scripts is the temporary folder that
    // holds outside.scpt; that name must not be found, any more than an absent one.
    for (const QString& name : {u"absent"_s, u"../../../../outside"_s}) {
        const auto outcome = command.VOK_runCompiledScript(name, u"get_data"_s, u"p"_s, &original);
        EXPECT_FALSE(resultOf(outcome)) << name.toStdString();
    }
    // Not finding a script records no error on the command.
    EXPECT_EQ(original.scriptErrorNumber(), 0);
}
