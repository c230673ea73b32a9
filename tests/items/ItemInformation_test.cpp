/*
 * Tests how the engine reads facts about items: whether a path counts as a folder, how a path
 * splits into name and container, and what getFileInfo and getFolderInfo report. Dates outside the
 * kept range are clamped to date1904 or date2040, and the 1970 epoch instant maps to date1970.
 * Creation dates can also come from a script handler given to TestEngine, or from the exiftime
 * tool through getEXIFDate, whose output is parsed strictly. stubTool builds fake tools so that
 * parsing sees controlled output.
 */
#include "tests/items/ItemsFixture.h"

#include "items/file_attribute_additions.h"
#include "platform/CalendarFormat.h"
#include "platform/Exception.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/FinderInfo.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <tuple>

namespace {

Date at(const char* text)
{
    return dateWithString(QString::fromLatin1(text)).value();
}

// Gives the creation date as the file system reports it, or nothing where the file system keeps
// none.
std::optional<Date> ownCreationDate(const QString& path)
{
    return file_attribute_additions::creationDate(fileAttributesAtPath(path, false));
}

// A tool that prints `output` whatever it is asked.
QString stubTool(const TempFolder& folder, const QByteArray& output)
{
    // The output is pasted between single quotes in the script, so it must hold no quote of its
    // own. printf '%s' adds no newline beyond those the output contains.
    const QString path = folder.file(u"tool"_qs, "#!/bin/sh\nprintf '%s' '" + output + "'\n");
    // Owner read and execute only, which is enough for the shell to run the script.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// Names ending in .app or .Framework, and folders with the hasBundle flag, count as packages
// rather than folders. A folder inside a framework, an invisible folder, and a folder named like a
// file are still folders. Links, plain files and missing paths are not folders, and a trailing
// slash on a real folder is accepted.
TEST(IsFolder, PackagesAndLinksAreNotFolders)
{
    TestEngine app;
    TempFolder dir;
    const QString bundleBit = dir.folder(u"Bundled"_qs);
    setFinderFlags(bundleBit, FinderInfo::hasBundle);
    const QString invisible = dir.folder(u"Invisible"_qs);
    setFinderFlags(invisible, FinderInfo::isInvisible);
    const struct {
        QString path;
        bool folder;
    } cases[] = {
        {dir.folder(u"Photos"_qs), true},
        {dir.folder(u"notes.txt"_qs), true},
        {dir.folder(u"Viewer.app"_qs), false},
        {dir.folder(u"Tool.Framework/Versions"_qs), true},
        {dir.at(u"Tool.Framework"_qs), false},
        {bundleBit, false},
        {invisible, true},
        {dir.link(u"to-folder"_qs, dir.at(u"Photos"_qs)), false},
        {dir.file(u"Photos.app"_qs), false},
        {dir.at(u"missing"_qs), false},
        {dir.path() + u'/', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app->isFolder(c.path), c.folder) << c.path.toStdString();
}

// The name is the last component, ignoring a trailing slash. The container keeps its trailing
// slash, and for a path ending in a slash the container is the path itself. A bare name has an
// empty container, and a newline is kept as an ordinary character.
TEST(ItemNames, NameAndContainer)
{
    const struct {
        QString path;
        QString name;
        QString container;
    } cases[] = {
        {u"/Users/ann/Photos/x.jpg"_qs, u"x.jpg"_qs, u"/Users/ann/Photos/"_qs},
        {u"/Users/ann/Photos/"_qs, u"Photos"_qs, u"/Users/ann/Photos/"_qs},
        {u"x.jpg"_qs, u"x.jpg"_qs, u""_qs},
        {u"/a/two\nlines"_qs, u"two\nlines"_qs, u"/a/"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VOKApplication::containerAndItemName(c.path), (ItemNameAndContainer{c.name, c.container}));
        EXPECT_EQ(VOKApplication::itemName(c.path), c.name);
    }
}

// The extension is only the text after the last dot ("gz" for archive.tar.gz), and it is empty for
// a name without a dot. The creation date falls back to date1904 where the file system has no
// birth time.
TEST(GetFileInfo, ReadsExtensionTypeCodeDatesAndSize)
{
    TestEngine app;
    TempFolder dir;
    const QString archive = dir.file(u"archive.tar.gz"_qs, "12345");
    ASSERT_TRUE(app->setFileType(archive, u"TEXT"_qs));
    setModificationTime(archive, at("2005-06-01 12:00:00 +0000"));

    const FileInformation info = app->getFileInfo(archive);
    EXPECT_EQ(info.the_extension, u"gz"_qs);
    EXPECT_EQ(info.type_code, 0x54455854);
    EXPECT_EQ(info.modification, at("2005-06-01 12:00:00 +0000"));
    EXPECT_EQ(info.file_size, 5);
    if (const auto birth = ownCreationDate(archive))
        EXPECT_EQ(info.creation, *birth);
    else
        EXPECT_EQ(info.creation, app->date1904);

    // The dictionary holds exactly these five keys, in this order.
    const ValueMap dictionary = info.toDictionary();
    EXPECT_EQ(dictionary.keys(), (QStringList{u"creation"_qs, u"file_size"_qs, u"modification"_qs, u"the_extension"_qs,
                                              u"type_code"_qs}));
    // type_code is stored as an int-typed number, not a wider one.
    EXPECT_EQ(dictionary[u"type_code"_qs].number()->objCType(), 'i');
    EXPECT_EQ(app->getFileInfo(dir.file(u"README"_qs)).the_extension, u""_qs);
}

// Each modification time is written and then read back. Anything before date1904 becomes date1904
// and anything after date2040 becomes date2040. The instant 1970-01-01 00:00:00 +0000 becomes
// date1970, but one second later is kept as it is.
TEST(GetFileInfo, ClampsDatesToTheKeptRange)
{
    TestEngine app;
    TempFolder dir;
    const QString file = dir.file(u"f"_qs);
    const struct {
        Date modification;
        Date expected;
    } cases[] = {
        {at("1850-03-01 00:00:00 +0000"), app->date1904},
        {app->date1904, app->date1904},
        {at("1970-01-01 00:00:00 +0000"), app->date1970},
        {at("1970-01-01 00:00:01 +0000"), at("1970-01-01 00:00:01 +0000")},
        {at("2005-06-01 12:00:00 +0000"), at("2005-06-01 12:00:00 +0000")},
        {app->date2040, app->date2040},
        {at("2050-01-01 00:00:00 +0000"), app->date2040},
    };
    for (const auto& c : cases) {
        setModificationTime(file, c.modification);
        EXPECT_EQ(app->getFileInfo(file).modification, c.expected) << dateDescription(c.modification).toStdString();
    }
}

// A missing file still reports the extension taken from its name, with zero type and size and
// date1904 for both dates.
TEST(GetFileInfo, NothingThereGivesTheDefaults)
{
    TestEngine app;
    TempFolder dir;
    const FileInformation info = app->getFileInfo(dir.at(u"missing.jpg"_qs));
    EXPECT_EQ(info, (FileInformation{u"jpg"_qs, 0, app->date1904, app->date1904, 0}));
}

TEST(GetFileInfo, SizesKeepAll64Bits)
{
    TestEngine app;
    TempFolder dir;
    const QString file = dir.file(u"sparse"_qs);
    // Sparse files: the sizes that a 32-bit field would wrap or read as negative.
    for (const qint64 size : {3LL << 30, 5LL << 30, (1LL << 42) + 7}) {
        // truncate sets the length without writing data. 3 << 30 is past the signed 32-bit
        // maximum, 5 << 30 is past the unsigned one, and (1 << 42) + 7 checks that the low bits
        // survive too.
        ASSERT_EQ(truncate(textToFileName(file).constData(), size), 0);
        const FileInformation info = app->getFileInfo(file);
        EXPECT_EQ(info.file_size, size);
        EXPECT_EQ(info.toDictionary()[u"file_size"_qs].number()->longLongValue(), size);
    }
}

TEST(GetFileInfo, TakesTheCreationDateFromTheExifScriptWhenAsked)
{
    // The handler answers by path: a date before the kept range for "old", an error for "broken",
    // a non-date for "text", and the 2005 date for anything else. Both dates are filled in as Unix
    // seconds.
    const QString handler = QStringLiteral(
        "return Nominex::Date->new(%1) if $path =~ /old/; die 'no EXIF' if $path =~ /broken/;"
        "return 'a text' if $path =~ /text/; return Nominex::Date->new(%2);")
        .arg(qint64(at("1890-05-01 00:00:00 +0000").unixSeconds()))
        .arg(qint64(at("2005-06-01 12:34:56 +0000").unixSeconds()));
    TestEngine app(handler);
    TempFolder dir;
    const QByteArray jpegStart("\xFF\xD8\xFF\xE0");
    const QString photo = dir.file(u"photo.jpg"_qs, jpegStart);
    const QString old = dir.file(u"old.jpg"_qs, jpegStart);
    const QString broken = dir.file(u"broken.jpg"_qs, jpegStart);
    const QString text = dir.file(u"text.jpg"_qs, jpegStart);
    // Taken while EXIF use is off, to compare with the value after it is switched off again.
    const Date own = app->getFileInfo(photo).creation;

    app->setUseEXIFDate(true);
    EXPECT_EQ(app->getFileInfo(photo).creation, at("2005-06-01 12:34:56 +0000"));
    // A script date before the kept range is clamped like any other date.
    EXPECT_EQ(app->getFileInfo(old).creation, app->date1904);
    // A script that fails or returns no date falls back to the file's own creation date, or to
    // date1904 where there is none.
    for (const QString& noDate : {broken, text})
        EXPECT_EQ(app->getFileInfo(noDate).creation, ownCreationDate(noDate).value_or(app->date1904));

    app->setUseEXIFDate(false);
    EXPECT_EQ(app->getFileInfo(photo).creation, own);
}

// The reader is asked about a file by what it holds, never by its name, and about the images of
// a listing in a few large calls rather than one call per file.
TEST(ParseItems, AsksTheExifReaderOnlyAboutImagesAndInBatches)
{
    const QString handler = QStringLiteral("return Nominex::Date->new(%1);")
                                .arg(qint64(at("2005-06-01 12:34:56 +0000").unixSeconds()));
    TestEngine app(handler);
    TempFolder dir;
    const QString folder = dir.folder(u"shots"_qs);
    // The image field says whether the content, regardless of name, should be treated as an image;
    // for example, text.jpg is not an image, while tiff has no extension at all.
    const struct {
        const char* name;
        QByteArray content;
        bool image;
    } files[] = {
        {"jpeg.dat", "\xFF\xD8\xFF\xE1", true},
        {"tiff", QByteArray("MM\0*\0\0\0\x08", 8), true},
        {"heic.bin", QByteArray("\0\0\0\x18" "ftypheic", 12), true},
        {"webp.img", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
        {"text.jpg", "not an image", false},
        {"empty.jpg", "", false},
        {"riff.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), false},
    };
    for (const auto& f : files)
        dir.file(u"shots/"_qs + QString::fromUtf8(f.name), f.content);
    // Three hundred plain files plus the seven above give the 307 rows expected, enough that one
    // call per file would show in the batch sizes.
    for (int i = 0; i < 300; ++i)
        dir.file(u"shots/data%1.dat"_qs.arg(i), "plain data");
    app->setUseEXIFDate(true);

    // The folder is listed with every flag off and serves as its own chosen folder.
    const auto rows = app->parseItems(ItemList{{folder}, {}, {}, false, false, false, false, false, folder});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 307);
    for (const auto& f : files) {
        const auto row = std::find_if(rows->begin(), rows->end(),
                                      [&](const ItemRecord& r) { return r.original == QString::fromUtf8(f.name); });
        ASSERT_NE(row, rows->end()) << f.name;
        // Only image rows receive the script's date.
        EXPECT_EQ(row->creation == at("2005-06-01 12:34:56 +0000"), f.image) << f.name;
    }
    // exif_batch_sizes reports the size of each call the script saw; a single call holding the
    // four images is expected.
    const Value batches = VOK_ScriptSubroutines::VOK_runScriptSubroutine(*app->exif_info, u"exif_batch_sizes"_qs);
    EXPECT_EQ(batches, Value(ValueList{Number::fromInt(4)}));
}

// tmpfs keeps a folder's time up to the end of 64-bit nanoseconds; the local time of such a
// time does not exist. Where the file system can hold one, it is clamped as a file's is.
TEST(GetFolderInfo, FarFolderTimesAreClampedAsAFilesAre)
{
    TestEngine app;
    QTemporaryDir shm(u"/dev/shm/nominex-XXXXXX"_qs);
    if (!shm.isValid())
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    const QString folder = shm.filePath(u"far"_qs);
    ASSERT_TRUE(QDir().mkdir(folder));
    // Two times far past 2040 and one far before 1904, in seconds. Each must clamp, and the
    // creation date must still land in the kept range.
    for (const qint64 unixSeconds : {9223372036850000LL, 9223372036854LL * 1000, -9223372036LL * 1000}) {
        // UTIME_OMIT leaves the access time unchanged, so only the modification time is set.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(unixSeconds), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, textToFileName(folder).constData(), times, 0), 0);
        const FolderInformation info = app->getFolderInfo(folder);
        EXPECT_EQ(info.modification, unixSeconds > 0 ? app->date2040 : app->date1904) << unixSeconds;
        EXPECT_GE(info.creation, app->date1904);
        EXPECT_LE(info.creation, app->date2040);
    }
}

// date1970GMT comes back as date1970 for a folder too. A missing folder gives date1904 for both
// dates.
TEST(GetFolderInfo, DatesAreClampedAsAFilesAre)
{
    TestEngine app;
    TempFolder dir;
    const QString folder = dir.folder(u"sub"_qs);
    const struct {
        Date modification;
        Date expected;
    } cases[] = {
        {app->date1970GMT, app->date1970},
        // ext4 keeps no time before 1901 nor after 2446, so the dates are ones it can hold.
        {at("1903-01-01 00:00:00 +0000"), app->date1904},
        {at("2005-06-01 12:00:00 +0000"), at("2005-06-01 12:00:00 +0000")},
        {at("2400-01-01 00:00:00 +0000"), app->date2040},
    };
    for (const auto& c : cases) {
        setModificationTime(folder, c.modification);
        EXPECT_EQ(app->getFolderInfo(folder).modification, c.expected) << dateDescription(c.modification).toStdString();
    }
    EXPECT_EQ(app->getFolderInfo(dir.at(u"missing"_qs)), (FolderInformation{app->date1904, app->date1904}));
}

// Runs the real tool at EXIFTIME_PATH on a generated JPEG. The capture time is read as local time
// in localTimeZone, so 12:34:56 at +0200 is 10:34:56 at +0000, and test() gives the same result. A
// blank date field, a JPEG without a date and a missing file all give no date.
TEST(ExifDate, ReadsTheCaptureDateWithTheBundledTool)
{
    TestEngine app;
    TempFolder dir;
    app->exiftime = QStringLiteral(EXIFTIME_PATH);
    app->localTimeZone = u"+0200"_qs;
    const QString photo = dir.file(u"photo.jpg"_qs, tinyJpeg("2005:06:01 12:34:56"));
    EXPECT_EQ(app->getEXIFDate(photo), at("2005-06-01 10:34:56 +0000"));
    EXPECT_EQ(app->test(photo), at("2005-06-01 10:34:56 +0000"));
    for (const QString& noDate : {dir.file(u"blank.jpg"_qs, tinyJpeg("    :  :     :  :  ")),
                                  dir.file(u"plain.jpg"_qs, "\xff\xd8\xff\xd9"), dir.at(u"missing.jpg"_qs)})
        EXPECT_FALSE(app->getEXIFDate(noDate)) << noDate.toStdString();
}

// run returns standard output, whether standard error stayed empty, and the exit code. -tc prints
// one "Image Created" line and exits 0. A file with no usable date prints nothing, writes an
// explanation to standard error and exits 1. An unknown option exits 2.
TEST(ExiftimeTool, PrintsTheDateLineOrNothingAndSaysWhy)
{
    TempFolder dir;
    const auto run = [](const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral(EXIFTIME_PATH), arguments);
        tool.waitForFinished();
        return std::tuple(tool.readAllStandardOutput(), tool.readAllStandardError().isEmpty(), tool.exitCode());
    };
    const QString photo = dir.file(u"photo.jpg"_qs, tinyJpeg("2005:06:01 12:34:56"));
    EXPECT_EQ(run({u"-tc"_qs, photo}), std::tuple(QByteArray("Image Created: 2005-06-01 12:34:56\n"), true, 0));
    for (const QString& noDate : {dir.file(u"blank.jpg"_qs, tinyJpeg("0000:00:00 00:00:00")),
                                  dir.file(u"text.jpg"_qs, "not an image"), dir.at(u"missing.jpg"_qs)})
        EXPECT_EQ(run({u"-tc"_qs, noDate}), std::tuple(QByteArray(), false, 1)) << noDate.toStdString();
    EXPECT_EQ(run({u"-x"_qs, photo}), std::tuple(QByteArray(), false, 2));
}

// Only a single line with a dashed date is accepted. A dash, a colon-separated date, a trailing
// extra line or no output at all each give no date.
TEST(ExifDate, OutputOfAnotherFormGivesNoDate)
{
    TestEngine app;
    app->localTimeZone = u"+0200"_qs;
    for (const QByteArray& output : {QByteArray("Image Created: -\n"), QByteArray("Image Created: 2005:06:01 12:34:56\n"),
                                     QByteArray("Image Created: 2005-06-01 12:34:56\nsecond line\n"), QByteArray()}) {
        // A fresh folder per output, so each stub is written to a new path.
        TempFolder dir;
        app->exiftime = stubTool(dir, output);
        EXPECT_FALSE(app->getEXIFDate(u"/any.jpg"_qs)) << output.toStdString();
    }
}

// An unset tool path and a file without execute permission both make getEXIFDate throw instead of
// returning no date.
TEST(ExifDate, AToolThatCannotStartRaises)
{
    TestEngine app;
    TempFolder dir;
    for (const std::optional<QString>& tool : {std::optional<QString>(), std::optional(dir.file(u"not-executable"_qs))}) {
        app->exiftime = tool;
        EXPECT_THROW(app->getEXIFDate(u"/any.jpg"_qs), Exception);
    }
}

// Standard output and standard error come back joined into one text, here with the out line before
// the err line.
TEST(RunCommand, GivesBothStreamsAsText)
{
    EXPECT_EQ(VOKApplication::runCommand(u"/bin/sh"_qs, {u"-c"_qs, u"echo out; echo err >&2"_qs}), u"out\nerr\n"_qs);
}
