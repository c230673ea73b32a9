/*
 * Checks how VOKApplication loads the bundle's perl and exif_info scripts from a TestBundle. By
 * default the constructor loads perl and then exif_info, and throws an Exception that names the
 * first script that fails to load. A failing init does not stop creation. With
 * ScriptLoading::OnFirstUse, each script is loaded only by the first call that needs it, and
 * exif_info's init still runs once. The file also checks the state and reference values that the
 * constructor prepares, and that a window connected to an engine no longer reaches it once the
 * engine is destroyed.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"
#include "platform/CalendarFormat.h"
#include "platform/Exception.h"
#include "platform/NotificationCenter.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The closing brace is missing, so the script cannot compile.
const QString unloadable = u"sub broken {\n"_s;
const QString quietInit = u"sub init { 1 }\n1;\n"_s;

// Constructs the application inside a try block and returns the Exception as "name: reason", or
// "(created)" if the constructor returns normally.
QString creationError(TestBundle& bundle)
{
    try {
        VOKApplication app(bundle.bundle());
    } catch (const Exception& e) {
        return e.name() + u": "_s + e.reason();
    }
    return u"(created)"_s;
}

TEST(CreationTest, AnUnloadablePerlScriptStopsCreationBeforeExifInfoIsLookedAt)
{
    TestBundle bundle;
    bundle.writeScript(u"perl"_s, unloadable);
    // exif_info.scpt is absent: had it been looked at, the error would name it.
    EXPECT_EQ(creationError(bundle), u"NSGenericException: Error loading \"perl.scpt\"."_s);
}

TEST(CreationTest, AnUnloadableExifInfoScriptStopsCreationAfterPerl)
{
    TestBundle bundle;
    // The project's real perl script loads, so the broken exif_info is the first script to fail.
    bundle.copyProjectScript(u"perl"_s);
    bundle.writeScript(u"exif_info"_s, unloadable);
    EXPECT_EQ(creationError(bundle), u"NSGenericException: Error loading \"exif_info.scpt\"."_s);
}

// A missing script throws NSInvalidArgumentException, whereas a script that does not compile
// throws NSGenericException.
TEST(CreationTest, AnAbsentScriptStopsCreationWithAnInvalidArgument)
{
    TestBundle bundle;
    bundle.copyProjectScript(u"perl"_s);
    EXPECT_TRUE(creationError(bundle).startsWith(u"NSInvalidArgumentException: "_s));
}

TEST(CreationTest, AFailingInitDoesNotStopCreation)
{
    TestBundle bundle;
    bundle.copyProjectScript(u"perl"_s);
    // init dies with a message, but the constructor still returns.
    bundle.writeScript(u"exif_info"_s, u"sub init { die \"no exif\\n\" }\n1;\n"_s);
    EXPECT_EQ(creationError(bundle), u"(created)"_s);
}

TEST(CreationTest, ExifInfoReceivesInitOnce)
{
    TestBundle bundle;
    bundle.copyProjectScript(u"perl"_s);
    // The script counts its init calls, and inits() reports the count after construction.
    bundle.writeScript(u"exif_info"_s, u"my $inits = 0;\nsub init { $inits++; 1 }\nsub inits { $inits }\n1;\n"_s);
    VOKApplication app(bundle.bundle());
    EXPECT_EQ(VOK_ScriptSubroutines::VOK_runScriptSubroutine(*app.exif_info, u"inits"_s).intValue(), 1);
}

// Works like creationError for any call: it returns "name: reason" for an Exception or "(no
// error)".
QString callError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.name() + u": "_s + e.reason();
    }
    return u"(no error)"_s;
}

// A file that starts as a JPEG image does, in `dir`.
QString jpegStart(const QTemporaryDir& dir)
{
    QFile photo(dir.filePath(u"photo.jpg"_s));
    if (!photo.open(QIODevice::WriteOnly) || photo.write("\xFF\xD8\xFF\xE0") != 4)
        ADD_FAILURE() << "cannot write " << photo.fileName().toStdString();
    return photo.fileName();
}

TEST(CreationTest, ScriptsLoadedOnFirstUseStopOnlyTheCallThatNeedsABrokenOne)
{
    TestBundle bundle;
    bundle.writeScript(u"perl"_s, unloadable);
    // exif_info.scpt is absent.
    VOKApplication app(bundle.bundle(), ScriptLoading::OnFirstUse);
    // With loading on first use, the constructor leaves perl unloaded and does not fail on the
    // broken script.
    EXPECT_FALSE(app.perl);
    // Changing case needs no script.
    EXPECT_EQ(app.changeCase(u"crème"_s, CaseChange::Upper), u"CRÈME"_s);
    // Stripping diacritics needs perl, so this call is the first to load it and throws the loading
    // error.
    EXPECT_EQ(callError([&] { app.stripDiacitics(u"crème"_s); }), u"NSGenericException: Error loading \"perl.scpt\"."_s);

    QTemporaryDir dir;
    const QString photo = jpegStart(dir);
    EXPECT_EQ(callError([&] { app.getFileInfo(photo); }), u"(no error)"_s); // EXIF dates are off
    app.setUseEXIFDate(true);
    // Once EXIF dates are on, getFileInfo needs the missing exif_info, which throws
    // NSInvalidArgumentException.
    EXPECT_TRUE(callError([&] { app.getFileInfo(photo); }).startsWith(u"NSInvalidArgumentException: "_s));
}

TEST(CreationTest, ScriptsLoadedOnFirstUseStartExifInfoOnceBeforeItsFirstCall)
{
    TestBundle bundle;
    bundle.copyProjectScript(u"perl"_s);
    // The capture date of every image tells whether "init" ran exactly once before the call.
    bundle.writeScript(u"exif_info"_s, u"my $inits = 0;\nsub init { $inits++; 1 }\nsub inits { $inits }\n"
                                       u"sub get_exif_image_created_dates { [map { $inits == 1 ? Nominex::Date->new(1e9) : '' } @_] }\n1;\n"_s);
    VOKApplication app(bundle.bundle(), ScriptLoading::OnFirstUse);
    EXPECT_FALSE(app.exif_info);
    app.setUseEXIFDate(true);
    QTemporaryDir dir;
    const QString photo = jpegStart(dir);
    EXPECT_EQ(app.getFileInfo(photo).creation, Date::fromUnixSeconds(1e9));
    // The second call must not run init again, or the date would be ''.
    EXPECT_EQ(app.getFileInfo(photo).creation, Date::fromUnixSeconds(1e9));
    ASSERT_TRUE(app.exif_info);
    EXPECT_EQ(VOK_ScriptSubroutines::VOK_runScriptSubroutine(*app.exif_info, u"inits"_s).intValue(), 1);
    // This is the first call that needs perl, and it loads the project script.
    EXPECT_EQ(app.stripDiacitics(u"Cr\u00e8me"_s), Value(u"Creme"_s));
}

TEST(CreationTest, PreparesTheStateAndReferenceValues)
{
    auto bundle = TestBundle::standard();
    VOKApplication app(bundle->bundle());
    EXPECT_TRUE(app.stopProgressBool);
    EXPECT_TRUE(app.duplicate_check_list.list().isEmpty());
    EXPECT_TRUE(app.display_realtime_preview);
    EXPECT_FALSE(app.use_exif_date);
    EXPECT_FALSE(app._prefix);
    EXPECT_EQ(app._prefix_start_num, 0);
    EXPECT_EQ(dateDescription(app.date1904), u"1904-01-01 00:00:00 +0100"_s);
    EXPECT_EQ(dateDescription(app.date1970), u"1970-01-01 00:00:00 +0100"_s);
    EXPECT_EQ(app.date1970GMT.unixSeconds(), 0.0);
    EXPECT_EQ(app.date2040.unixSeconds(), 2212118895.0); // 2040-02-06 05:28:15 GMT
    // The zone is a sign followed by four digits, as in "+0100".
    EXPECT_TRUE(QRegularExpression(u"^[+-]\\d{4}$"_s).match(app.localTimeZone).hasMatch()) << app.localTimeZone.toStdString();
    EXPECT_FALSE(app.exiftime); // the test bundle has no tool
    EXPECT_EQ(app.sentenceEndings, QStringList{u"sentenceEndings"_s});
    const QString tokens[] = {app.YYYY_MM_DD_localized, app.YY_MM_DD_localized, app.MM_DD_YYYY_localized,
                              app.MM_DD_YY_localized,   app.MM_DD_localized,    app.YYYY_DD_MM_localized,
                              app.YY_DD_MM_localized,   app.DD_MM_YYYY_localized, app.DD_MM_YY_localized,
                              app.DD_MM_localized};
    const QStringList keys = {u"«YYYY-MM-DD»"_s, u"«YY-MM-DD»"_s, u"«MM-DD-YYYY»"_s, u"«MM-DD-YY»"_s, u"«MM-DD»"_s,
                              u"«YYYY-DD-MM»"_s, u"«YY-DD-MM»"_s, u"«DD-MM-YYYY»"_s, u"«DD-MM-YY»"_s, u"«DD-MM»"_s};
    // The localized tokens must keep this order, one for each of the ten date formats.
    EXPECT_EQ(QStringList(std::begin(tokens), std::end(tokens)), keys);
}

TEST(CreationTest, ADestroyedEngineHearsNoMoreEdits)
{
    auto bundle = TestBundle::standard();
    EngineWindow window;
    {
        // The app is destroyed at the end of this block while the window outlives it.
        VOKApplication app(bundle->bundle());
        window.connect(app);
    }
    EngineWindow::edit(window.prefix, u"p"_s); // would reach a dead object if still registered
    // The preview stays empty because no engine answered the edit.
    EXPECT_EQ(window.preview_name.stringValue(), QString());
}

} // namespace
