/*
 * Tests how the launcher hands over to the main program. mainProgramArguments puts the main
 * program's path in place of argument zero and keeps the rest. The AssembledBundle tests then copy
 * the built launcher, Info.plist and translation tables into a temporary bundle and run them. They
 * check exit statuses, output, the alert texts when no display is set, finding the bundle through
 * a link, and the failures when the main program is missing or the launcher lies outside a bundle.
 */
#include "launcher/MainProgram.h"

#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MainProgram, ArgumentZeroBecomesTheMainProgramsPath)
{
    // Arguments with a space and empty arguments stay separate entries as given. With a count of 0
    // and a null list, the result still holds the path.
    const char* argv[] = {"nominex", "a b", "", "--x"};
    EXPECT_EQ(mainProgramArguments("/opt/Nominex.app/Contents/MacOS/nominex.real", 4, argv),
              (QList<QByteArray>{"/opt/Nominex.app/Contents/MacOS/nominex.real", "a b", "", "--x"}));
    EXPECT_EQ(mainProgramArguments("/p", 0, nullptr), QList<QByteArray>{"/p"});
}

namespace {

// The path of the built bundle comes from the build as a macro, like the other NOMINEX_ paths used
// below.
const QString builtBundle = QStringLiteral(NOMINEX_BUILT_BUNDLE);

struct LauncherRun {
    int exitStatus = -1;
    QString out;
    QString err;
};

// A copy of the built bundle's launcher, information and strings tables in a temporary folder,
// with a stand-in main program that prints what it was given.
class AssembledBundle : public ::testing::Test {
protected:
    // Folders are made before the copies because QFile::copy does not create missing folders. The
    // printing program is installed under the main program's name.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(macos()));
        ASSERT_TRUE(QDir().mkpath(contents() + u"/Resources/translations"_s));
        ASSERT_TRUE(QFile::copy(builtBundle + u"/Contents/Info.plist"_s, contents() + u"/Info.plist"_s));
        ASSERT_TRUE(QFile::copy(QStringLiteral(NOMINEX_LAUNCHER), launcher()));
        const QDir tables(builtBundle + u"/Contents/Resources/translations"_s);
        for (const QString& table : tables.entryList({u"*.qm"_s}, QDir::Files))
            ASSERT_TRUE(QFile::copy(tables.filePath(table), contents() + u"/Resources/translations/"_s + table));
        ASSERT_TRUE(QFile::copy(QStringLiteral(NOMINEX_PRINT_ARGUMENTS), mainProgram()));
    }

    QString contents() const { return root.filePath(u"Nominex.app/Contents"_s); }
    QString macos() const { return contents() + u"/MacOS"_s; }
    QString launcher() const { return macos() + u"/nominex"_s; }
    QString mainProgram() const { return macos() + u"/nominex.real"_s; }

    // Only the literal text "<string>4.11</string>" is replaced, so the built Info.plist must hold
    // its minimum in exactly that form; otherwise the file is written back unchanged.
    void setMinimumVersion(const QString& version)
    {
        QFile plist(contents() + u"/Info.plist"_s);
        ASSERT_TRUE(plist.open(QIODevice::ReadWrite));
        const QByteArray text =
            plist.readAll().replace("<string>4.11</string>", QByteArray("<string>" + version.toUtf8() + "</string>"));
        plist.resize(0);
        plist.write(text);
    }

    // NOMINEX_BUNDLE is removed so the bundle is found from the program's own path. The display
    // variables are removed so the alert goes to standard error. NOMINEX_TEST_MARK shows whether
    // the environment reaches the main program.
    static LauncherRun run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {u"NOMINEX_BUNDLE"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s})
            environment.remove(name);
        environment.insert(u"NOMINEX_TEST_MARK"_s, u"inherited"_s);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(AssembledBundle, LauncherBecomesTheMainProgramWithItsArguments)
{
    const LauncherRun result = run(launcher(), {u"a b"_s, u""_s, u"ünï"_s});
    // Status 7 is the printing program's own, so the launcher passes on the main program's exit
    // status. The first output line shows argument zero replaced by the main program's path.
    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_EQ(result.out, mainProgram() + u"\na b\n\nünï\nmark=inherited\n"_s);
    EXPECT_EQ(result.err, QString());
}

TEST_F(AssembledBundle, ALinkToTheLauncherFindsTheBundleThroughItsTarget)
{
    const QString link = root.filePath(u"nominex"_s);
    // The link lies outside the bundle, so only its target can lead the launcher to the bundle.
    ASSERT_TRUE(QFile::link(launcher(), link));
    const LauncherRun result = run(link, {u"-x"_s});
    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_EQ(result.out, mainProgram() + u"\n-x\nmark=inherited\n"_s);
}

TEST_F(AssembledBundle, TooOldASystemGetsTheAlertTextsOnStandardErrorWithoutADisplay)
{
    // No running version reaches 99999.1. The alert ends with status 0, writes nothing to standard
    // output, and writes the message and the informative text to standard error, one a line.
    setMinimumVersion(u"99999.1"_s);
    const LauncherRun result = run(launcher(), {});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, QString());
    EXPECT_EQ(result.err, u"Nominex requires Mac OS X 99999.1 or later.\nPlease install Mac OS X 99999.1 or later.\n"_s);
}

TEST_F(AssembledBundle, MainProgramStopsWhenABundleScriptCannotBeLoaded)
{
    // The real main program replaces the printing one, and a script that cannot be parsed is
    // written where the main program looks for it.
    ASSERT_TRUE(QFile::remove(mainProgram()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NOMINEX_MAIN_PROGRAM), mainProgram()));
    ASSERT_TRUE(QDir().mkpath(contents() + u"/Resources/Scripts"_s));
    QFile script(contents() + u"/Resources/Scripts/perl.scpt"_s);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("sub execute_perl { (");
    script.close();

    const LauncherRun result = run(launcher(), {});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(result.err.contains(u"NSGenericException: Error loading \"perl.scpt\".\n"_s)) << result.err.toStdString();
}

TEST_F(AssembledBundle, WithoutTheMainProgramTheLauncherFailsQuietly)
{
    // Without the program to start, the launcher ends with status 1 and prints nothing on either
    // stream.
    ASSERT_TRUE(QFile::remove(mainProgram()));
    const LauncherRun result = run(launcher(), {});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out + result.err, QString());
}

TEST_F(AssembledBundle, OutsideABundleTheLauncherSaysSo)
{
    QTemporaryDir elsewhere;
    const QString loose = elsewhere.filePath(u"tavlor"_s);
    // The copy lies in no bundle, and the error names the path the launcher was run as.
    ASSERT_TRUE(QFile::copy(launcher(), loose));
    const LauncherRun result = run(loose, {});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, u"ERROR: "_s + loose + u" must be run from inside a .app wrapper\n"_s);
}
