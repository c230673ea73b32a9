/*
 * Checks that a bundle script which fails to compile stops only the runs that need it.
 * BundleWithBrokenScript builds, in a temporary folder, a copy of the built bundle made of links
 * to each of its files except one script, which it writes as text that does not compile. The test
 * points a CliFixture at that bundle, runs one batch that does not use the script and one that
 * does, and compares exit statuses, the error line and the names left on disk.
 */
#include "tests/QtPrinters.h"
#include "tests/cli/CliRunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The program's bundle with one script that does not compile: every other file is a link to
// the built bundle's.
class BundleWithBrokenScript {
public:
    explicit BundleWithBrokenScript(const QString& script)
    {
        // NOMINEX_CLI gives the built program's path; the bundle's root is taken as two folders
        // above the folder holding it.
        const QDir built(QDir::cleanPath(QFileInfo(QStringLiteral(NOMINEX_CLI)).absoluteDir().filePath(u"../.."_s)));
        // Relative path of the script to break, in the form relativeFilePath gives for the built
        // bundle's files.
        const QString broken = u"Contents/Resources/Scripts/"_s + script + u".scpt"_s;
        // Walks each file under the built bundle, at any depth.
        for (QDirIterator it(built.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString relative = built.relativeFilePath(it.next());
            const QString copy = path() + u'/' + relative;
            // The link and the broken script can only be made once their parent folders exist in
            // the copy.
            QDir().mkpath(QFileInfo(copy).path());
            // The script to break is not linked, so the write below makes a new file in the copy
            // instead of writing through a link into the built bundle.
            if (relative != broken)
                QFile::link(it.filePath(), copy);
        }
        QFile file(path() + u'/' + broken);
        // ADD_FAILURE records a non-fatal failure, since fatal assertions cannot be used in a
        // constructor.
        if (!file.open(QIODevice::WriteOnly) || file.write("sub broken {\n") < 0)
            ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
    }

    // The copy lives under this folder inside the temporary directory; the fixture is pointed at
    // this path.
    QString path() const { return dir_.filePath(u"Nominex.app"_s); }

private:
    // Owns the temporary folder, removed with everything in it when the object goes away; as a
    // member it exists before the constructor body fills it.
    QTemporaryDir dir_;
};

TEST(ScriptLoading, ABrokenBundleScriptStopsOnlyTheJobsThatNeedIt)
{
    CliFixture fixture;
    // A name with a diacritic, so that stripping diacritics would have work to do.
    fixture.makeFile(u"Crème.txt"_s);
    const BundleWithBrokenScript bundle(u"perl"_s);
    fixture.setBundle(bundle.path());

    // A plain prefix does not need the broken script, so this batch succeeds and renames the file.
    const CliRun plain = fixture.run({u"--apply"_s, u"--prefix"_s, u"x_"_s, u"."_s});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(fixture.names(), QStringList{u"x_Crème.txt"_s});

    // Stripping diacritics needs the broken script: the run fails with one error line naming the
    // script, and the name from the first batch stays as it was.
    const CliRun stripping = fixture.run({u"--apply"_s, u"--strip-diacritics"_s, u"."_s});
    EXPECT_EQ(stripping.exitCode, 1);
    EXPECT_EQ(stripping.err, u"nominex-cli: Error loading \"perl.scpt\".\n"_s);
    EXPECT_EQ(fixture.names(), QStringList{u"x_Crème.txt"_s});
}

} // namespace
