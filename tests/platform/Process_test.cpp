/*
 * Runs real programs through runProcess to check that standard output and standard error come back
 * joined in the order written, that arguments reach the program unchanged, that the program gets
 * an empty input, and that a program that cannot start raises invalidArgument.
 */
#include "platform/Process.h"

#include "platform/Exception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RunProcess, JoinsBothStreamsInTheOrderWritten)
{
    const QByteArray output = runProcess(u"/bin/sh"_qs, {u"-c"_qs, u"echo one; echo two >&2; echo three"_qs});
    EXPECT_EQ(output, "one\ntwo\nthree\n");
}

TEST(RunProcess, PassesArgumentsWithoutAShell)
{
    // Shell substitution, a glob and quoting all have to reach echo as literal text.
    const QString tricky = u"$(touch pwned); *; 'a b'"_qs;
    EXPECT_EQ(runProcess(u"/bin/echo"_qs, {tricky, u"x"_qs}), tricky.toUtf8() + " x\n");
}

TEST(RunProcess, GivesTheToolAnEmptyInput)
{
    EXPECT_EQ(runProcess(u"/bin/cat"_qs, {}), QByteArray());
}

TEST(RunProcess, RaisesWhenTheToolCannotStart)
{
    QTemporaryDir dir;
    // An empty program name, a path that does not exist and a folder each fail to start.
    for (const QString& program : {QString(), dir.filePath(u"missing"_qs), dir.path()}) {
        try {
            runProcess(program, {});
            ADD_FAILURE() << "started " << program.toStdString();
        } catch (const Exception& error) {
            EXPECT_EQ(error.name(), Exception::invalidArgument);
        }
    }
}
