/*
 * Builds throw-away application bundles for engine tests. The constructor lays out the Scripts and
 * translations folders in a temporary directory, and the helpers then write, copy or link files
 * into them. bundle() wraps the folder in a Bundle on its first call. Each helper throws
 * std::runtime_error when its file operation fails, so a test stops during setup. A global gtest
 * environment fixes the process time zone before any test runs.
 */
#include "tests/engine/TestBundle.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace {

// Dates in these tests are written in a fixed zone with summer time, whatever the machine's.
class FixedTimeZone : public testing::Environment {
public:
    void SetUp() override
    {
        // Overwriting TZ replaces whatever the machine had set, and tzset makes the C time
        // functions read the new value.
        setenv("TZ", "Europe/Stockholm", 1);
        tzset();
    }
};

// gtest takes ownership of the environment and runs SetUp before the first test; the pointer
// exists so that registration happens during static initialization.
const auto* const fixedTimeZone = testing::AddGlobalTestEnvironment(new FixedTimeZone);

} // namespace

TestBundle::TestBundle()
{
    // mkpath also creates Nominex.app itself, the folder path() names.
    QDir(dir_.path()).mkpath(QStringLiteral("Nominex.app/Contents/Resources/Scripts"));
    QDir(dir_.path()).mkpath(QStringLiteral("Nominex.app/Contents/Resources/translations"));
}

void TestBundle::writeScript(const QString& name, const QString& source)
{
    QFile file(path() + QStringLiteral("/Contents/Resources/Scripts/") + name + QStringLiteral(".scpt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0)
        throw std::runtime_error("cannot write a test script");
}

void TestBundle::copyProjectScript(const QString& name)
{
    const QString source = QStringLiteral(NOMINEX_SOURCE_DIR "/bundle/Scripts/") + name + QStringLiteral(".scpt");
    const QString target = path() + QStringLiteral("/Contents/Resources/Scripts/") + name + QStringLiteral(".scpt");
    // QFile::copy does not overwrite an existing file, so any earlier copy under that name is
    // removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy a project script");
}

void TestBundle::addConfinedRunner()
{
    QDir(path()).mkpath(QStringLiteral("Contents/MacOS"));
    // The runner is a symbolic link to the built one, not a copy. QFile::link does not replace an
    // existing entry, so this works once per bundle.
    if (!QFile::link(QStringLiteral(NOMINEX_CONFINED_RUNNER), path() + QStringLiteral("/Contents/MacOS/nominex-confined")))
        throw std::runtime_error("cannot link the confined runner");
}

void TestBundle::addStringsTable(const QString& qmPath, const QString& table)
{
    const QString target = path() + QStringLiteral("/Contents/Resources/translations/") + table + QStringLiteral("_en.qm");
    // No earlier file is removed here, so each table can be added once.
    if (!QFile::copy(qmPath, target))
        throw std::runtime_error("cannot copy a strings table");
}

std::unique_ptr<TestBundle> TestBundle::standard()
{
    auto bundle = std::make_unique<TestBundle>();
    bundle->copyProjectScript(QStringLiteral("perl"));
    bundle->copyProjectScript(QStringLiteral("user_code"));
    bundle->copyProjectScript(QStringLiteral("metadata")); // loaded only by rules that read metadata
    bundle->addConfinedRunner();
    bundle->writeScript(QStringLiteral("exif_info"), QStringLiteral("sub init { return 1; }\n1;\n"));
    return bundle;
}

const Bundle& TestBundle::bundle()
{
    // Made on first use, after the test has put its resources in place.
    if (!bundle_)
        bundle_ = std::make_unique<Bundle>(path());
    // Files added after this first call are on disk but not in a Bundle that was already built.
    return *bundle_;
}

QString shippedUiTable()
{
    return QStringLiteral(TEST_TRANSLATIONS_DIR "/ui_en.qm");
}

QString translatedUiTable()
{
    return QStringLiteral(TEST_TRANSLATIONS_DIR "/ui_translated.qm");
}
