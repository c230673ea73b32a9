/*
 * Tests Bundle. locate finds the application bundle for a program's path: the bundle holding it,
 * else the nearest Nominex.app beside an ancestor folder, with links followed and NOMINEX_BUNDLE
 * taking precedence. Resource and executable lookups give a path only for files that exist.
 * localizedString falls back to the default or the key. The fixture builds a small bundle and a
 * build tree in a temporary folder.
 */
#include "tests/QtPrinters.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

class BundleTest : public testing::Test {
protected:
    BundleTest()
    {
        // The canonical path is used so that expected paths match the ones locate gives once links
        // in the temporary folder's path are resolved.
        root = QDir(dir.path()).canonicalPath();
        QDir(root).mkpath(u"Nominex.app/Contents/MacOS"_s);
        QDir(root).mkpath(u"Nominex.app/Contents/Resources/Scripts"_s);
        QDir(root).mkpath(u"build/tests/engine"_s);
        touch(u"Nominex.app/Contents/MacOS/tavlor"_s);
        touch(u"Nominex.app/Contents/Resources/exiftime"_s);
        touch(u"Nominex.app/Contents/Resources/Scripts/perl.scpt"_s);
        touch(u"build/tests/engine/engine_tests"_s);
        // The override is cleared so that a value left in the environment cannot change where the
        // bundle is found.
        unsetenv("NOMINEX_BUNDLE");
    }
    void touch(const QString& relative)
    {
        // The file is created empty. An ASSERT here returns only from touch, not from the test.
        QFile file(root + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(BundleTest, LocatesTheBundleOfAProgram)
{
    EXPECT_EQ(Bundle::locate(root + u"/Nominex.app/Contents/MacOS/tavlor"_s), root + u"/Nominex.app"_s);
    // A program elsewhere finds the nearest Nominex.app beside an ancestor folder, as in a build tree.
    QDir(root).mkpath(u"build/Nominex.app/Contents"_s);
    EXPECT_EQ(Bundle::locate(root + u"/build/tests/engine/engine_tests"_s), root + u"/build/Nominex.app"_s);
    // A program that does not exist gives an empty string.
    EXPECT_EQ(Bundle::locate(root + u"/no/such/program"_s), QString());
    // A link is followed to the program it names.
    QFile::link(root + u"/Nominex.app/Contents/MacOS/tavlor"_s, root + u"/nominex"_s);
    EXPECT_EQ(Bundle::locate(root + u"/nominex"_s), root + u"/Nominex.app"_s);
}

TEST_F(BundleTest, TheEnvironmentOverridesTheLocation)
{
    setenv("NOMINEX_BUNDLE", "/somewhere/Else.app/", 1);
    // The trailing slash is dropped, and the override wins even over the bundle that holds the
    // program.
    EXPECT_EQ(Bundle::locate(root + u"/Nominex.app/Contents/MacOS/tavlor"_s), u"/somewhere/Else.app"_s);
    unsetenv("NOMINEX_BUNDLE");
}

TEST_F(BundleTest, FindsOnlyResourcesThatExist)
{
    const Bundle bundle(root + u"/Nominex.app"_s);
    EXPECT_EQ(bundle.pathForResource(u"perl"_s, u"scpt"_s, u"Scripts"_s),
              root + u"/Nominex.app/Contents/Resources/Scripts/perl.scpt"_s);
    EXPECT_EQ(bundle.pathForResource(u"exiftime"_s, QString()), root + u"/Nominex.app/Contents/Resources/exiftime"_s);
    // Without the subfolder the lookup searches Resources itself, so a resource inside Scripts is
    // not found. An empty type finds a file with no extension.
    EXPECT_EQ(bundle.pathForResource(u"perl"_s, u"scpt"_s), std::nullopt);
    EXPECT_EQ(bundle.pathForResource(u"exif_info"_s, u"scpt"_s, u"Scripts"_s), std::nullopt);
    EXPECT_EQ(bundle.pathForAuxiliaryExecutable(u"tavlor"_s), root + u"/Nominex.app/Contents/MacOS/tavlor"_s);
    // Auxiliary executables are looked up in Contents/MacOS and, like resources, only when the
    // file exists.
    EXPECT_EQ(bundle.pathForAuxiliaryExecutable(u"nominex.real"_s), std::nullopt);
    // A bundle with an empty path finds no resources.
    EXPECT_EQ(Bundle(QString()).pathForResource(u"exiftime"_s, QString()), std::nullopt);
}

TEST_F(BundleTest, AStringWithoutTranslationIsTheDefaultOrTheKey)
{
    const Bundle bundle(root + u"/Nominex.app"_s);
    // The bundle holds no tables, so the default text is returned, or the key when the default is
    // empty.
    EXPECT_EQ(bundle.localizedString(u"«DD-MM»"_s, u"«DD-MM»"_s, u"ui"_s), u"«DD-MM»"_s);
    EXPECT_EQ(bundle.localizedString(u"key"_s, u"default"_s, u"ui"_s), u"default"_s);
    EXPECT_EQ(bundle.localizedString(u"key"_s, QString()), u"key"_s);
}

} // namespace
