/*
 * Checks that the shared workspace's openURL hands an absolute URL, percent-encoded, to its opener
 * program as the single argument, and refuses anything else. RecordingOpener swaps the opener for
 * a shell script for as long as it lives, and the tests read back what that script was started
 * with.
 */
#include "platform/Workspace.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// An opener that writes its arguments, one a line, to a file of the test's folder.
class RecordingOpener {
public:
    RecordingOpener()
    {
        QFile script(dir_.filePath(u"opener"_qs));
        script.open(QIODevice::WriteOnly);
        // The script writes to a temporary name and then renames it, so arguments() never reads a
        // half-written file.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                     "mv \"$0.args.tmp\" \"$0.args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Workspace::sharedWorkspace().opener = script.fileName();
    }
    // Puts the opener back to xdg-open when the test ends.
    ~RecordingOpener() { Workspace::sharedWorkspace().opener = u"xdg-open"_qs; }

    // The arguments the opener was started with; waits for the detached process to finish.
    QByteArray arguments() const
    {
        QFile file(dir_.filePath(u"opener.args"_qs));
        // Polls at most 500 times at 10 ms, about five seconds, for the detached opener to finish.
        for (int i = 0; i < 500 && !file.exists(); ++i)
            QThread::msleep(10);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not started)");
    }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST(Workspace, HandsAnAbsoluteUrlToTheOpenerAsItsOnlyArgument)
{
    RecordingOpener opener;
    ASSERT_TRUE(Workspace::sharedWorkspace().openURL(QUrl(u"https://example.org/a b?q=1;x"_qs)));
    // The space is percent-encoded while the query and the semicolon stay; a single line means a
    // single argument.
    EXPECT_EQ(opener.arguments(), "https://example.org/a%20b?q=1;x\n");
}

TEST(Workspace, RefusesWhatIsNotAnAbsoluteUrl)
{
    RecordingOpener opener;
    // An option-like word, a relative name, a malformed host and an empty URL must each be
    // refused.
    for (const QString& text : {u"--help"_qs, u"notes.txt"_qs, u"http://[bad"_qs, QString()})
        EXPECT_FALSE(Workspace::sharedWorkspace().openURL(QUrl(text, QUrl::StrictMode))) << text.toStdString();
}
