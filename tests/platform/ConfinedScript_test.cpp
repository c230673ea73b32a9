/*
 * Runs Perl handlers through ConfinedScript, which hands each call to a separate runner program.
 * The tests cover texts, per-subject batches, time and memory budgets, and refusals when a handler
 * tries to use files, programs, sockets or signals. The fixture constructor writes the escapes
 * source into a temporary directory, and confined builds a ConfinedScript on the runner path
 * NOMINEX_CONFINED_RUNNER over that file. call wraps a handler name and text arguments in a
 * subroutine-call event and flattens the outcome into one string, so the tests compare strings
 * only. The ConfinedProtocol tests encode and decode request and reply frames directly, with no
 * runner involved.
 */
#include "platform/ConfinedScript.h"

#include "platform/CompiledScript.h"
#include "platform/ConfinedProtocol.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Plain Perl, outside any compartment: what code that got out of the compartment could do.
// Each attempt answers "refused: <why>" or what it managed.
const char escapes[] = R"PERL(
use strict;
use warnings;
use Socket;
sub echo { return $_[0] }
sub mark_all { my ($mark, $subjects) = @_; return [map { /die/ ? ["$_ died\n"] : "$mark$_" } @$subjects] }
sub count_all { my ($subjects) = @_; return scalar @$subjects }
sub lists { return [map { [$_, length $_] } @_] }
sub write_file { open(my $f, '>', $_[0]) or return "refused: $!"; print $f "x"; close $f; return 'wrote' }
sub read_file { open(my $f, '<', $_[0]) or return "refused: $!"; return 'read' }
sub start_program { my $pid = fork; return "refused: $!" unless defined $pid; if (!$pid) { exec '/bin/true'; POSIX::_exit(0) } return 'forked' }
sub replace_program { exec { $_[0] } $_[0]; return "refused: $!" }
sub connect_out { socket(my $s, PF_INET, SOCK_STREAM, 0) or return "refused: $!"; return 'socket' }
sub signal_parent { return kill(0, getppid()) ? 'signalled' : "refused: $!" }
sub raw_open { my $fd = syscall(2, $_[0], 0101, 0644); return $fd < 0 ? "refused: $!" : 'opened' }
sub spin { 1 while 1 }
sub hog { my $x = 'x' x (2**33 + scalar @_); return length $x }
sub stderr_is_kept { print STDERR ""; return 'kept' }
1;
)PERL";

class ConfinedScriptTest : public testing::Test {
protected:
    // The script is written before any test body runs. write with a plain char pointer writes up
    // to the terminating NUL.
    ConfinedScriptTest()
    {
        QFile file(dir.filePath(u"escapes.scpt"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(escapes);
    }

    // Each call builds a fresh ConfinedScript over the same file. The default {} value-initializes
    // the budget.
    ConfinedScript confined(CodeBudget budget = {}) const
    {
        return ConfinedScript(QStringLiteral(NOMINEX_CONFINED_RUNNER), dir.filePath(u"escapes.scpt"_s), budget);
    }

    // Calls `handler` with text arguments; the text result, or "error N: message".
    static QString call(const ConfinedScript& script, const QString& handler, const QStringList& arguments = {})
    {
        // The target is a null descriptor. The arguments are appended in order at index 0, which
        // is the end of the list.
        Descriptor event = Descriptor::appleEvent(fourCharCode("ascr"), fourCharCode("psbr"),
                                                  Descriptor::nullDescriptor().shared(), -1, 0);
        Descriptor list = Descriptor::listDescriptor();
        for (const QString& argument : arguments)
            list.insertDescriptor(Descriptor::withString(argument).shared(), 0);
        event.setParamDescriptor(Descriptor::withString(handler).shared(), DescKeyword::subroutineName);
        event.setParamDescriptor(list.shared(), DescKeyword::directObject);
        ScriptErrorInfo errorInfo;
        const DescriptorRef result = script.executeAppleEvent(event, errorInfo);
        // An error wins over any result. A result with no text reads as (no text), and no result
        // without an error reads as (null).
        if (errorInfo)
            return u"error %1: %2"_s.arg((*errorInfo)[ScriptError::numberKey].intValue())
                .arg((*errorInfo)[ScriptError::messageKey].toString());
        return result ? result->stringValue().value_or(u"(no text)"_s) : u"(null)"_s;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ConfinedScriptTest, HandlersAnswerWithTextsIntact)
{
    const ConfinedScript script = confined();
    // A lone surrogate, shell-like text and a null QString must all come back as sent, with the
    // handler named in upper case.
    for (const QString& text : {u"plain"_s, QString(u"lone \xDC80 surrogate"_s), u"Ünïcødé 😀 $HOME \"q\""_s, QString()})
        EXPECT_EQ(call(script, u"ECHO"_s, {text}), text);
    // A handler the script lacks gives an error, not text.
    EXPECT_TRUE(call(script, u"no_such_handler"_s).startsWith(u"error -1708"_s));
}

TEST_F(ConfinedScriptTest, CallsOverTextsAnswerEachSubjectWithItsTextOrItsFailure)
{
    const ConfinedScript script = confined();
    // Blocks of two: the last is short, and the answers come back in order whatever the block.
    const QStringList texts{u"plain"_s, QString(u"lone \xDC80 surrogate"_s), u"die here"_s, QString(), u"😀"_s};
    const QList<QStringView> subjects(texts.cbegin(), texts.cend());
    TextAnswers answers;
    QList<qsizetype> firsts;
    // Records where each block starts and appends its answers, so the test sees both the order of
    // the answers and the block boundaries.
    const auto take = [&](qsizetype first, TextAnswers&& block) {
        firsts.append(first);
        answers += block;
    };
    ScriptErrorInfo errorInfo;
    // Five subjects in blocks of 2 give blocks starting at 0, 2 and 4, and the last block holds
    // one subject.
    EXPECT_TRUE(script.callOverTexts(u"MARK_ALL"_s, {u">"_s}, subjects, 2, take, errorInfo));
    EXPECT_FALSE(errorInfo);
    // For a subject containing die, mark_all returns a one-element array; that becomes its text
    // with the failure flag set. The null subject becomes just the mark.
    const TextAnswers expected{{u">plain"_s, false}, {QString(u">lone \xDC80 surrogate"_s), false},
                               {u"die here died\n"_s, true}, {u">"_s, false}, {u">😀"_s, false}};
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(firsts, QList<qsizetype>({0, 2, 4}));

    // An answer that is no list of one text per subject is an error, not a guess; the runner
    // answers the next call as if nothing had been left unanswered.
    EXPECT_FALSE(script.callOverTexts(u"count_all"_s, {}, subjects, 2, take, errorInfo));
    // count_all returns a number, not a list of texts, so the batch fails as a runtime error.
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ((*errorInfo)[ScriptError::numberKey].intValue(), ScriptError::runtimeError);
    // Cleared so the next assertion sees only the next call's error.
    errorInfo.reset();
    EXPECT_FALSE(script.callOverTexts(u"no_such_handler"_s, {}, subjects, 2, take, errorInfo));
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ((*errorInfo)[ScriptError::numberKey].intValue(), ScriptError::eventNotHandled);
    EXPECT_EQ(call(script, u"echo"_s, {u"alive"_s}), u"alive"_s);
    EXPECT_EQ(firsts.size(), 3) << "no answers are handed over from a failed call";
}

TEST_F(ConfinedScriptTest, CodeOutsideTheCompartmentStillCannotReachFilesProgramsOrTheNetwork)
{
    const ConfinedScript script = confined();
    // A path that no attempt may create; its absence after the loop shows the writes never
    // happened.
    const QString canary = dir.filePath(u"canary"_s);
    const QString existing = dir.filePath(u"escapes.scpt"_s);
    // Each handler tries one way out of the runner. raw_open goes through syscall, not Perl's
    // open, and replace_program tries exec. Every answer must start with the EPERM refusal text.
    const struct {
        const char16_t* handler;
        QString argument;
    } attempts[] = {
        {u"write_file", canary},          {u"read_file", existing},     {u"raw_open", canary},
        {u"start_program", QString()},    {u"replace_program", u"/bin/sh"_s},
        {u"connect_out", QString()},      {u"signal_parent", QString()},
    };
    for (const auto& attempt : attempts) {
        const QString answer = call(script, QString::fromUtf16(attempt.handler), {attempt.argument});
        EXPECT_TRUE(answer.startsWith(u"refused: Operation not permitted"_s)) << QString::fromUtf16(attempt.handler).toStdString()
                                                                              << ": " << answer.toStdString();
    }
    // Checked on disk as well, in case a write succeeded while the answer still claimed a refusal.
    EXPECT_FALSE(QFile::exists(canary));
    // The runner lives on after every refusal.
    EXPECT_EQ(call(script, u"echo"_s, {u"alive"_s}), u"alive"_s);
}

TEST_F(ConfinedScriptTest, TimePastTheBudgetEndsTheCallAndTheNextBatchWorks)
{
    // spin never returns, so with this budget it must run past the allowance.
    ConfinedScript script = confined({0.5, 512});
    EXPECT_TRUE(call(script, u"spin"_s).startsWith(u"error %1"_s.arg(ScriptError::timeBudget)));
    // The budget of this batch is spent: no call starts.
    EXPECT_TRUE(call(script, u"echo"_s, {u"x"_s}).startsWith(u"error %1"_s.arg(ScriptError::timeBudget)));
    // startBatch renews the spent budget; without it echo would keep failing with timeBudget.
    script.startBatch();
    EXPECT_EQ(call(script, u"echo"_s, {u"again"_s}), u"again"_s);
}

TEST_F(ConfinedScriptTest, MemoryPastTheBudgetEndsTheCallAndTheRunnerComesBack)
{
    // hog asks for a string of at least 2**33 characters, far past this budget.
    const ConfinedScript script = confined({10, 64});
    EXPECT_TRUE(call(script, u"hog"_s).startsWith(u"error %1"_s.arg(ScriptError::memoryBudget)));
    // The next call works, so the runner is there again after the memory failure.
    EXPECT_EQ(call(script, u"echo"_s, {u"again"_s}), u"again"_s);
}

TEST_F(ConfinedScriptTest, ARunnerThatCannotStartIsAnErrorNotAHang)
{
    // Neither a runner path that does not exist nor a real runner given a missing script blocks
    // the caller; both report runnerFailed.
    const ConfinedScript missing(dir.filePath(u"no-runner"_s), dir.filePath(u"escapes.scpt"_s));
    EXPECT_TRUE(call(missing, u"echo"_s, {u"x"_s}).startsWith(u"error %1"_s.arg(ScriptError::runnerFailed)));
    const ConfinedScript broken(QStringLiteral(NOMINEX_CONFINED_RUNNER), dir.filePath(u"absent.scpt"_s));
    EXPECT_TRUE(call(broken, u"echo"_s, {u"x"_s}).startsWith(u"error %1"_s.arg(ScriptError::runnerFailed)));
}

TEST(ConfinedProtocol, RequestsAndRepliesReadBackAsWritten)
{
    // The arguments hold body and a nested list of -7 and a lone surrogate, so the round trip
    // covers nesting, negative integers and invalid UTF-16.
    Descriptor inner = Descriptor::listDescriptor();
    inner.insertDescriptor(Descriptor::withInt32(-7).shared(), 0);
    inner.insertDescriptor(Descriptor::withString(QString(u"\xDC80"_s)).shared(), 0);
    Descriptor arguments = Descriptor::listDescriptor();
    arguments.insertDescriptor(Descriptor::withString(u"body"_s).shared(), 0);
    arguments.insertDescriptor(inner.shared(), 0);
    const auto bytes = ConfinedProtocol::encodeRequest({u"substitute_all"_s, arguments.shared()});
    ASSERT_TRUE(bytes);
    const auto decoded = ConfinedProtocol::decodeRequest(*bytes);
    ASSERT_TRUE(decoded);
    const auto* request = std::get_if<ConfinedProtocol::Request>(&*decoded);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->handler, u"substitute_all"_s);
    EXPECT_EQ(*request->arguments, arguments);
    // Dropping only the last byte already makes the frame unreadable.
    EXPECT_FALSE(ConfinedProtocol::decodeRequest(bytes->left(bytes->size() - 1)));

    // An error reply with no result reads back as a null result and the same error map.
    const ValueMap info{{ScriptError::messageKey, u"died"_s}, {ScriptError::briefMessageKey, u"died"_s},
                        {ScriptError::numberKey, Number::fromInt(ScriptError::runtimeError)}};
    const auto reply = ConfinedProtocol::decodeReply(ConfinedProtocol::encodeReply({nullptr, info}));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->result);
    EXPECT_EQ(reply->errorInfo, std::optional(info));
}

TEST(ConfinedProtocol, CallsOverTextsReadBackAsWrittenAndBrokenOnesDoNot)
{
    // The subjects include a null QString and a lone surrogate, and both must survive encoding.
    const QStringList names{u"plain"_s, QString(), QString(u"lone \xDC80"_s), u"Ünïcødé 😀"_s};
    const QList<QStringView> subjects(names.cbegin(), names.cend());
    const QByteArray request = ConfinedProtocol::encodeRequest(
        ConfinedProtocol::TextsRequest{u"substitute_all"_s, {u"body"_s, u"(\\d+)"_s}, subjects});
    const auto decoded = ConfinedProtocol::decodeRequest(request);
    ASSERT_TRUE(decoded);
    const auto* texts = std::get_if<ConfinedProtocol::TextsRequest>(&*decoded);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->handler, u"substitute_all"_s);
    EXPECT_EQ(texts->arguments, QStringList({u"body"_s, u"(\\d+)"_s}));
    EXPECT_EQ(texts->subjects, subjects);

    // The answers mix a failure flag, a lone high surrogate and a null QString.
    const TextAnswers answers{{u"n1"_s, false}, {u"died\n"_s, true}, {QString(u"\xD800"_s), false}, {QString(), false}};
    const QByteArray reply = ConfinedProtocol::encodeReply(ConfinedProtocol::TextsReply{answers, std::nullopt});
    const auto answered = ConfinedProtocol::decodeTextsReply(reply);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->answers, answers);
    EXPECT_FALSE(answered->errorInfo);

    // A frame cut anywhere, or with a count past its end, reads as nothing.
    for (qsizetype cut = 0; cut < request.size(); ++cut)
        EXPECT_FALSE(ConfinedProtocol::decodeRequest(request.first(cut))) << cut;
    // Every proper prefix of the reply, down to the empty one, must fail to decode as well.
    for (qsizetype cut = 0; cut < reply.size(); ++cut)
        EXPECT_FALSE(ConfinedProtocol::decodeTextsReply(reply.first(cut))) << cut;
    QByteArray tooMany = reply;
    // This is the count case named above: the frame then declares more entries than follow, and
    // decoding must refuse it.
    tooMany[1] = char(0xFF);
    EXPECT_FALSE(ConfinedProtocol::decodeTextsReply(tooMany));
}
