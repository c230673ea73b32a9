/*
 * Builds the test harness around the real main window. A global test environment makes one
 * QApplication after pointing the XDG config and state homes into a temporary folder. Each fixture
 * then points QSettings at its own preferences folder before it makes the engine, the window and
 * the script layer, in that order. The layer gets references to the engine and the window, plus a
 * journal store over the fixture's journal folder, and it is destroyed first. Helpers make files,
 * list what is on disk and in the table, and wait for the layer's jobs by running the event loop
 * until jobFinished.
 */
#include "tests/app/WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One QApplication for the whole program, made after the preferences and journals have been
// pointed at a temporary folder, so no test touches the user's own.
class QtEnvironment : public ::testing::Environment {
public:
    // Both variables are set before the QApplication is constructed, and both point inside home_,
    // a QTemporaryDir that removes itself when the environment is destroyed.
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", (home_.path() + u"/config"_s).toUtf8());
        qputenv("XDG_STATE_HOME", (home_.path() + u"/state"_s).toUtf8());
        // QApplication keeps a reference to argc, so argc_ and argv_ are members that live as long
        // as the application.
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // The application goes here, while the temporary home it was pointed at still exists.
    void TearDown() override { application_.reset(); }

private:
    QTemporaryDir home_;
    int argc_ = 1;
    // A writable array rather than a literal, because argv entries are char*; argv_ ends in a null
    // pointer after its one entry.
    char name_[8] = "nominex";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// gtest takes ownership of the environment; the variable exists only so the call runs during
// static initialization.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Most of the window's tests need no script handler: a pattern search or diacritics removal
// is the engine's to test.
std::unique_ptr<TestBundle> bundleWithoutHandlers()
{
    auto bundle = std::make_unique<TestBundle>();
    // Both scripts are minimal Perl that ends in a true value; exif_info also defines an init that
    // returns 1.
    bundle->writeScript(u"perl"_s, u"1;\n"_s);
    bundle->writeScript(u"exif_info"_s, u"sub init { return 1; }\n1;\n"_s);
    return bundle;
}

} // namespace

WindowFixture::WindowFixture() : WindowFixture(bundleWithoutHandlers()) {}

WindowFixture::WindowFixture(std::unique_ptr<TestBundle> scripts) : bundle(std::move(scripts))
{
    // Native and INI formats are both redirected, before the window and layer exist, so whatever
    // they read or save lands in this fixture's preferences_ folder and nowhere else.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, preferences_.path());
    engine = std::make_unique<VOKApplication>(bundle->bundle());
    window = std::make_unique<MainWindow>();
    // The layer takes references to the engine and the window, so it is made last.
    layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
}

WindowFixture::~WindowFixture()
{
    // The script layer lets go of the engine's outlets before the window's controls go.
    layer.reset();
    // The engine and the bundle then go with the members, after the window.
    window.reset();
}

void WindowFixture::makeFiles(const QStringList& names)
{
    for (const QString& name : names) {
        // A name may hold a subfolder, as "sub/d.jpg" does, but that folder must already exist. A
        // failed open ends only this helper, not the calling test.
        QFile file(files_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is the name's UTF-8 bytes, so sizes are known: "new_b.txt" is 9 bytes.
        file.write(name.toUtf8());
    }
}

QString WindowFixture::makeLargeFolder(int count)
{
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
    // Replacing large_ deletes any folder made by an earlier call; XXXXXX is filled in by
    // QTemporaryDir.
    large_ = std::make_unique<QTemporaryDir>(base + u"/nominex-window-XXXXXX"_s);
    // Raw POSIX calls through openat on the open folder keep the creation of thousands of files
    // fast; the files are named file0.txt up to file<count-1>.txt.
    const int folder = ::open(QFile::encodeName(large_->path()).constData(), O_RDONLY | O_DIRECTORY);
    EXPECT_GE(folder, 0);
    for (int i = 0; i < count; ++i) {
        const int file = ::openat(folder, QByteArray("file" + QByteArray::number(i) + ".txt").constData(),
                                  O_CREAT | O_EXCL | O_WRONLY, 0644);
        EXPECT_GE(file, 0);
        ::close(file);
    }
    ::close(folder);
    return large_->path();
}

bool WindowFixture::awaitJob(bool started)
{
    if (!started)
        return false;
    // The spy records only emissions from here on, so this relies on jobFinished arriving from the
    // event loop, not during the call that started the job.
    QSignalSpy finished(layer.get(), &WindowScriptLayer::jobFinished);
    if (!finished.wait(60000)) {
        ADD_FAILURE() << "the window's job did not finish within a minute";
        return false;
    }
    // The first argument of the first emission, as a bool.
    return finished.constFirst().constFirst().toBool();
}

QStringList WindowFixture::namesOnDisk() const
{
    // Folders and hidden entries are included and "." and ".." are not, so a made subfolder such
    // as "sub" shows among the names.
    return QDir(files_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QStringList WindowFixture::originals() const
{
    QStringList names;
    // Records are in the table's current order, which a header sort changes.
    for (const ItemRecord& record : layer->table().records())
        names.append(record.original);
    return names;
}

QStringList WindowFixture::newNames() const
{
    QStringList names;
    for (const ItemRecord& record : layer->table().records())
        names.append(record.newName);
    return names;
}

QString WindowFixture::shown(int row, int column) const
{
    // The display-role text, as the view would show it.
    return layer->table().index(row, column).data().toString();
}
