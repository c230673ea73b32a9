/*
 * Tests VOK_UserDefaults against QSettings INI stores that the fixture points into a fresh
 * temporary directory before each test. A read takes the user's value first, then the system-wide
 * value, then a fallback registered for the run. The tests cover stored kinds surviving a reload
 * from file, values that are refused, the country code taken from a city preference or the time
 * zone, reading plist files, logging failed reads and touching the bundle's modification date.
 */
#include "support/VOK_UserDefaults.h"

#include "platform/PropertyList.h"
#include "platform/SystemLog.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets empty user and system stores of its own. Fallbacks last for the whole run,
// so each test registers keys of its own.
class UserDefaults : public ::testing::Test {
protected:
    // Runs before each test. dir is a new QTemporaryDir for every test and is deleted along with
    // the fixture.
    void SetUp() override { useStores(dir.filePath(u"user"_s), dir.filePath(u"system"_s)); }

    // setPath is process-wide and applies to QSettings objects created later, which is why the
    // stores can be moved mid-test.
    static void useStores(const QString& user, const QString& system)
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, user);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, system);
    }
    static void writeSystemWide(const QString& key, const QString& text)
    {
        // Uses the same organization and application name as the user store, so it lands in
        // system/Nominex/Nominex.ini.
        QSettings(QSettings::IniFormat, QSettings::SystemScope, u"Nominex"_s, u"Nominex"_s).setValue(key, text);
    }
    // Uses EXPECT rather than ASSERT because the helper returns a value. QFile flushes and closes
    // when it goes out of scope on return.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir;
};

} // namespace

// registerDefault takes the value first and the key second. Writing an empty Value removes the
// user's entry, so the fallback 5 answers again.
TEST_F(UserDefaults, RegisteredFallbacksAnswerUntilAValueIsWritten)
{
    VOK_UserDefaults::registerDefault(Value::fromInt(5), u"x"_s);
    VOK_UserDefaults::registerDefault(u"other"_s, u"x2"_s);
    EXPECT_EQ(VOK_UserDefaults::readDefault(u"x"_s), Value::fromInt(5));
    EXPECT_TRUE(VOK_UserDefaults::defaultExists(u"x"_s).boolValue());
    EXPECT_EQ(VOK_UserDefaults::readDefault(u"x2"_s), Value(u"other"_s));

    VOK_UserDefaults::writeDefault(Value::fromInt(7), u"x"_s);
    EXPECT_EQ(VOK_UserDefaults::readDefault(u"x"_s), Value::fromInt(7));
    VOK_UserDefaults::writeDefault(Value(), u"x"_s);
    EXPECT_EQ(VOK_UserDefaults::readDefault(u"x"_s), Value::fromInt(5));
}

// defaultExists answers with a number, not a bool kind, and reading an unknown key gives absent.
TEST_F(UserDefaults, AnUnknownKeyDoesNotExist)
{
    const Value exists = VOK_UserDefaults::defaultExists(u"never.seen"_s);
    EXPECT_TRUE(exists.isNumber());
    EXPECT_FALSE(exists.boolValue());
    EXPECT_TRUE(VOK_UserDefaults::readDefault(u"never.seen"_s).isAbsent());
}

// Covers a comma, a leading "@", numbers, bool, date, list and map with raw bytes. Each must come
// back with its kind after the file is reread.
TEST_F(UserDefaults, StoredValuesKeepTheirKindsInTheFile)
{
    const Value values[] = {u"plain, with a comma"_s, u"@at"_s, Value::fromInt(7), Value::fromBool(true),
                            Date{12.5}, ValueList{u"a"_s, Number::fromDouble(1.5)},
                            ValueMap{{u"k"_s, QByteArray("\x01", 1)}}};
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i)
        VOK_UserDefaults::writeDefault(values[i], u"kind%1"_s.arg(i));
    // Forces the writes to disk before the file is copied.
    VOK_UserDefaults::synchronizeDefaults();

    // Read from a copy of the file in a fresh place, as a later run would read it.
    const QString later = dir.filePath(u"later"_s);
    ASSERT_TRUE(QDir().mkpath(later + u"/Nominex"_s));
    ASSERT_TRUE(QFile::copy(dir.filePath(u"user/Nominex/Nominex.ini"_s), later + u"/Nominex/Nominex.ini"_s));
    // Later reads must come from the copied file at its new path.
    useStores(later, dir.filePath(u"system"_s));
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i)
        EXPECT_EQ(VOK_UserDefaults::readDefault(u"kind%1"_s.arg(i)), values[i]) << i;
}

// Null and URL writes are refused and leave the earlier text in place.
TEST_F(UserDefaults, ValuesAPropertyListCannotHoldAreNotStored)
{
    VOK_UserDefaults::writeDefault(u"kept"_s, u"odd"_s);
    VOK_UserDefaults::writeDefault(Value::null(), u"odd"_s);
    VOK_UserDefaults::writeDefault(QUrl(u"file:///tmp"_s), u"odd"_s);
    EXPECT_EQ(VOK_UserDefaults::readDefault(u"odd"_s), Value(u"kept"_s));
}

TEST_F(UserDefaults, TheUsersValueComesBeforeTheSystemsBeforeTheFallback)
{
    VOK_UserDefaults::registerDefault(u"fallback"_s, u"layered"_s);
    writeSystemWide(u"layered"_s, u"system"_s);
    EXPECT_EQ(VOK_UserDefaults::readDefault(u"layered"_s), Value(u"system"_s));
    VOK_UserDefaults::writeDefault(u"user"_s, u"layered"_s);
    EXPECT_EQ(VOK_UserDefaults::readDefault(u"layered"_s), Value(u"user"_s));
}

// Without the preference, the country follows the time zone in TZ, which is saved first and
// restored afterwards so later tests see it unchanged.
TEST_F(UserDefaults, CountryCodeComesFromTheLastSelectedCity)
{
    const QString key = u"com.apple.TimeZonePref.Last_Selected_City"_s;
    // Without the preference: the country of the system's time zone, or "US" for a zone of none.
    const std::optional<QByteArray> zone =
        qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
    // Stockholm maps to SE; UTC has no country and falls back to US.
    for (const auto& [tz, country] : {std::pair{"Europe/Stockholm", u"SE"_s}, std::pair{"UTC", u"US"_s}}) {
        qputenv("TZ", tz);
        EXPECT_EQ(VOK_UserDefaults::getUserCountryCode(), Value(country)) << tz;
    }
    zone ? qputenv("TZ", *zone) : qunsetenv("TZ");

    const struct {
        Value city;
        Value expected;
    } cases[] = {
        {ValueList{u"59.3"_s, u"18.0"_s, Value::fromInt(0), u"Europe/Oslo"_s, u"NO"_s, u"Oslo"_s}, u"NO"_s},
        {ValueList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, Value::fromInt(44)}, Value::fromInt(44)},
        {ValueList{u"59.3"_s, u"18.0"_s, Value::fromInt(0), u"Europe/Oslo"_s}, u"US"_s},
        {u"NO"_s, u"US"_s},
    };
    // The country is item 4 of the city list, returned as stored even when it is the number 44. A
    // shorter list or a plain string gives US.
    for (const auto& c : cases) {
        VOK_UserDefaults::writeDefault(c.city, key);
        EXPECT_EQ(VOK_UserDefaults::getUserCountryCode(), c.expected);
    }
}

// Reads a key from a top-level dictionary in XML or binary form. An array at the root gives
// absent.
TEST_F(UserDefaults, PlistValuesOfDictionariesOnly)
{
    const QString dictionary = writeFile(
        u"d.plist"_s, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key>"
                      "<string>Nominex</string></dict></plist>");
    const QString array = writeFile(u"a.plist"_s, *binaryPropertyList(ValueList{u"x"_s}));
    EXPECT_EQ(VOK_UserDefaults::getPlistValue(dictionary, u"CFBundleName"_s), Value(u"Nominex"_s));
    EXPECT_TRUE(VOK_UserDefaults::getPlistValue(dictionary, u"Missing"_s).isAbsent());
    EXPECT_TRUE(VOK_UserDefaults::getPlistValue(array, u"CFBundleName"_s).isAbsent());
}

// A missing file and a malformed file log one line each. A well-formed dictionary that lacks the
// key logs nothing, hence two lines.
TEST_F(UserDefaults, UnreadablePlistsAreLoggedOnceEach)
{
    QStringList lines;
    const SystemLogWriter previous = setSystemLogWriter([&lines](const QString& text) { lines.append(text); });
    EXPECT_TRUE(VOK_UserDefaults::getPlistValue(dir.filePath(u"none.plist"_s), u"a"_s).isAbsent());
    EXPECT_TRUE(VOK_UserDefaults::getPlistValue(writeFile(u"b.plist"_s, "<plist><dict>"), u"a"_s).isAbsent());
    EXPECT_TRUE(VOK_UserDefaults::getPlistValue(writeFile(u"c.plist"_s, "<plist><dict/></plist>"), u"a"_s).isAbsent());
    // Restored before the assertions, since a failed ASSERT returns and would leave the writer
    // capturing the destroyed list.
    setSystemLogWriter(previous);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(u"getPlistValue error: "_s) && line.size() > 21) << line.toStdString();
}

TEST_F(UserDefaults, TouchingTheBundleSetsOnlyItsModificationDate)
{
    const QString bundle = dir.filePath(u"Nominex.app"_s);
    ASSERT_TRUE(QDir().mkpath(bundle + u"/Contents"_s));
    // The first timespec is the access time and the second the modification time, both set to the
    // same old value.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, bundle.toUtf8().constData(), old, 0), 0);
    // NOMINEX_BUNDLE points touchBundleDate at the directory just made.
    qputenv("NOMINEX_BUNDLE", bundle.toUtf8());

    VOK_UserDefaults::touchBundleDate();
    struct stat after {};
    ASSERT_EQ(stat(bundle.toUtf8().constData(), &after), 0);
    EXPECT_GT(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(after.st_atim.tv_sec, 1000000000);
}
