/*
 * Checks parsePropertyList on XML and binary lists, binaryPropertyList on values it can and cannot
 * hold, and the file helpers dictionaryWithContentsOfFile, readPropertyListFile and
 * productVersion. Each parse returns a value together with an errorDescription. On success the
 * description is empty. On failure the value is absent and the description is not. Round-trip
 * tests write a value, parse it back and compare, with dates checked at both ends of the 32-bit
 * span and to the microsecond. The PropertyListFiles fixture writes bytes into a temporary folder
 * that lasts for one test.
 */
#include "platform/PropertyList.h"
#include "platform/SystemVersion.h"

#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Wraps body in the XML declaration, the doctype and the plist element, so each test spells out
// only its top value.
QByteArray xmlPlist(const QByteArray& body)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">")
           + body + QByteArrayLiteral("</plist>\n");
}

// {name: "Nominex", count: -3, ratio: 0.5, on: true, items: ["a", 2], blob: <00 01>,
//  when: 2001-01-02 00:00:00 GMT} in the binary form.
const QByteArray binaryFixture = QByteArray::fromHex(
    "62706c6973743030d70102030405060708090a0d0e0f1054626c6f6255636f756e74556974656d73546e616d65526f6e"
    "55726174696f547768656e42000113fffffffffffffffda20b0c51611002574e6f6d696e657809233fe0000000000000"
    "3340f518000000000008171c22282d30363b3e474a4c4e56576000000000000001010000000000000011000000000000"
    "00000000000000000069");

// write returns the path even when opening fails; the EXPECT only records that failure.
class PropertyListFiles : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST(PropertyList, ReadsXmlIntoValues)
{
    const auto parsed = parsePropertyList(xmlPlist(
        "<dict><key>CFBundleName</key><string>Caf\xc3\xa9 &amp; Co</string>"
        "<key>LSEnvironment</key><dict><key>MinimumSystemVersion</key><string>4.11</string></dict>"
        "<key>n</key><integer>-42</integer><key>r</key><real>2.5</real><key>t</key><true/>"
        "<key>list</key><array><string>x</string><false/></array></dict>"));
    ASSERT_TRUE(parsed.errorDescription.isEmpty()) << parsed.errorDescription.toStdString();
    const Value& top = parsed.value;
    // The UTF-8 bytes and the &amp; entity come back as one decoded string.
    EXPECT_EQ(top[u"CFBundleName"_s].text(), u"Café & Co"_s);
    EXPECT_EQ(top[u"LSEnvironment"_s][u"MinimumSystemVersion"_s].text(), u"4.11"_s);
    EXPECT_EQ(top[u"n"_s].number()->longLongValue(), -42);
    EXPECT_EQ(top[u"r"_s].number()->doubleValue(), 2.5);
    EXPECT_TRUE(top[u"t"_s].boolValue());
    ASSERT_EQ(top[u"list"_s].array().size(), 2);
    EXPECT_FALSE(top[u"list"_s].array()[1].boolValue());
}

TEST(PropertyList, ReadsTheBinaryForm)
{
    const auto parsed = parsePropertyList(binaryFixture);
    ASSERT_TRUE(parsed.errorDescription.isEmpty());
    const Value& top = parsed.value;
    EXPECT_EQ(top[u"name"_s].text(), u"Nominex"_s);
    EXPECT_EQ(top[u"count"_s].intValue(), -3);
    EXPECT_EQ(top[u"ratio"_s].number()->doubleValue(), 0.5);
    EXPECT_TRUE(top[u"on"_s].boolValue());
    EXPECT_EQ(top[u"items"_s].array(), (ValueList{u"a"_s, Number::fromLongLong(2)}));
    EXPECT_EQ(top[u"blob"_s].data(), QByteArray("\x00\x01", 2));
    // Date holds seconds counted from the 2001 reference date, so 86400 is exactly one day after
    // it.
    EXPECT_EQ(top[u"when"_s].date(), Date{86400});
}

TEST(PropertyList, BrokenDataGivesAnAbsentValueAndADescription)
{
    // chopped(9) drops the trailing "</plist>\n" of nine characters, so that XML ends inside the
    // integer element; the last input is the binary fixture cut in half.
    const QByteArray broken[] = {QByteArray(), QByteArrayLiteral("hello, world"),
                                 xmlPlist("<dict><key>a</key><integer>5</inte").chopped(9),
                                 binaryFixture.left(binaryFixture.size() / 2)};
    for (const QByteArray& data : broken) {
        const auto parsed = parsePropertyList(data);
        EXPECT_TRUE(parsed.value.isAbsent()) << data.toStdString();
        EXPECT_FALSE(parsed.errorDescription.isEmpty()) << data.toStdString();
    }
}

// Lists the library would abort on (a key holding U+0000 hands over a C string shorter than
// the key) or cut short: each is an error, never an abort. The control beside them is the
// same list with a key the library can hand over.
TEST(PropertyList, KeysHoldingNulAreRefusedBeforeTheLibraryReadsThem)
{
    // {"a\0": true}: a UTF-16 key, the 50 bytes a fuzzer found.
    const QByteArray utf16Key = QByteArray::fromHex(
        "62706c6973743030d10102620061000009080b100000000000000101000000000000000300000000000000000000000000000011");
    // {"a\0": true} with an ASCII key.
    const QByteArray asciiKey = QByteArray::fromHex(
        "62706c6973743030d1010252610009080b0e00000000000001010000000000000003000000000000000000000000000000"
        "0f");
    // The last case is the UTF-16 list with one byte changed, which its title says points the key
    // outside the objects.
    const struct {
        const char* what;
        QByteArray data;
    } refused[] = {
        {"UTF-16 key", utf16Key},
        {"ASCII key", asciiKey},
        {"XML key with a NUL byte", xmlPlist(QByteArray("<dict><key>a\0b</key><true/></dict>", 34))},
        {"key reference past the objects", QByteArray(utf16Key).replace(9, 1, "\x07")},
    };
    for (const auto& c : refused) {
        const auto parsed = parsePropertyList(c.data);
        EXPECT_TRUE(parsed.value.isAbsent()) << c.what;
        EXPECT_FALSE(parsed.errorDescription.isEmpty()) << c.what;
    }
    // Rewriting two bytes of the UTF-16 list turns the key into "ab", as the expected value shows,
    // and that list must parse without an error.
    const auto control = parsePropertyList(QByteArray(utf16Key).replace(14, 2, QByteArray("\0b", 2)));
    EXPECT_TRUE(control.errorDescription.isEmpty()) << control.errorDescription.toStdString();
    // Value compares by content, so the map must hold exactly this one key with true.
    EXPECT_EQ(control.value, Value(ValueMap{{u"ab"_s, Value::fromBool(true)}}));
}

TEST(PropertyList, BinaryFormRoundTripsEveryKindItCanHold)
{
    // Holds one entry for each kind the binary writer accepts, including a negative date with a
    // fraction and a map nested inside a list.
    const Value value = ValueMap{{u"text"_s, u"Ünïcode"_s},
                                 {u"int"_s, Number::fromInt(-7)},
                                 {u"big"_s, Number::fromLongLong(1LL << 40)},
                                 {u"real"_s, Number::fromDouble(0.25)},
                                 {u"flag"_s, Value::fromBool(true)},
                                 {u"when"_s, Date{-86400.5}},
                                 {u"data"_s, QByteArray("\x00\xff", 2)},
                                 {u"list"_s, ValueList{u"a"_s, ValueMap{{u"k"_s, Value::fromBool(false)}}}}};
    const auto data = binaryPropertyList(value);
    ASSERT_TRUE(data);
    const Value back = parsePropertyList(*data).value;
    EXPECT_EQ(back, value);
    // The flag comes back as a Number with the 'c' encoding, which Number::fromBool also gives, so
    // the equality above holds for it.
    EXPECT_EQ(back[u"flag"_s].number()->objCType(), 'c');
}

TEST(PropertyList, ValuesAPropertyListCannotHoldAreNotWritten)
{
    // Built by joining pieces so that U+0000 sits inside the string instead of ending it.
    const QString withNul = u"a"_s + QChar(u'\0') + u"b"_s;
    const struct {
        const char* what;
        Value value;
    } cases[] = {
        {"absent", Value()},
        {"null", Value::null()},
        {"URL", Value(QUrl(u"file:///tmp"_s))},
        {"null inside a list", Value(ValueList{u"a"_s, Value::null()})},
        {"boxed structure", Value(BoxedStruct::point(1, 2))},
        {"text holding U+0000", Value(withNul)},
        {"key holding U+0000", Value(ValueMap{{withNul, Value::fromBool(true)}})},
        // The library keeps 32-bit seconds from 2001: 1932-12-13 20:45:52 GMT is its first.
        {"a fraction before the first date", Date{-2147483648.5}},
        {"long before it", Date{-3e9}},
        {"after the last", Date{2147483648.0}},
        {"not a number", Date{std::numeric_limits<double>::quiet_NaN()}},
        {"infinity", Date{std::numeric_limits<double>::infinity()}},
    };
    // For each of these, the result tests false and no bytes are written.
    for (const auto& c : cases)
        EXPECT_FALSE(binaryPropertyList(c.value)) << c.what;
}

TEST(PropertyList, DatesAtTheEndsOfTheLibrarysSpanRoundTrip)
{
    // -2147483648 is -2^31, the library's first second; 2147483647.25 lies inside its last second,
    // below the 2^31 that the previous test refuses.
    for (const Date date : {Date{-2147483648.0}, Date{-2147483647.5}, Date{2147483647.25}, Date{-86400.75}}) {
        const auto data = binaryPropertyList(ValueMap{{u"when"_s, date}});
        ASSERT_TRUE(data) << date.seconds;
        const auto back = parsePropertyList(*data).value[u"when"_s].date();
        ASSERT_TRUE(back) << date.seconds;
        // Compared within a microsecond, because the stored form does not hold every fraction
        // exactly.
        EXPECT_NEAR(back->seconds, date.seconds, 1e-6) << date.seconds;
    }
    // A fraction that rounds to a whole second carries into the seconds.
    const auto carried = binaryPropertyList(Date{10.9999999});
    ASSERT_TRUE(carried);
    // At microsecond precision, 10.9999999 becomes 11.000000, so the date reads back as a whole 11
    // seconds.
    EXPECT_EQ(parsePropertyList(*carried).value.date(), Date{11});
}

TEST(PropertyList, DatesKeepTheirMicrosecondsThroughEveryReadAndWrite)
{
    // The library stores seconds and microseconds as one double and reports the microseconds
    // truncated, so a date that lands a hair short of its microsecond must not lose it.
    const struct {
        const char* what;
        std::int64_t microseconds;
    } cases[] = {
        {"2001-01-07 17:48:47.070312", 582527'070312},
        {"a whole microsecond fraction early in 2001", 5'000004},
        {"the last microsecond before a second", 10'999999},
        {"before the reference date", -86400'070312},
        {"just after a whole second before the reference date", -2'999999},
        {"in the last second before the reference date", -250000},
        {"late in the library's span", 2147483646'999999},
    };
    for (const auto& c : cases) {
        // The microsecond count is turned into seconds only once; every later cycle starts from
        // the value that was read back.
        Value value = ValueMap{{u"when"_s, Date{double(c.microseconds) / 1e6}}};
        std::optional<QByteArray> first;
        for (int cycle = 0; cycle < 3; ++cycle) {
            const auto written = binaryPropertyList(value);
            ASSERT_TRUE(written) << c.what;
            // On cycle 0, first is empty, so value_or compares the bytes with themselves; on later
            // cycles each write must match the first write byte for byte.
            EXPECT_EQ(written, first.value_or(*written)) << c.what << ", cycle " << cycle;
            first = written;
            value = parsePropertyList(*written).value;
            const auto date = value[u"when"_s].date();
            ASSERT_TRUE(date) << c.what;
            // llround undoes the division and absorbs the error of the double, so a value a hair
            // short of its microsecond still counts as that microsecond.
            EXPECT_EQ(std::llround(date->seconds * 1e6), c.microseconds) << c.what << ", cycle " << cycle;
        }
    }
}

TEST_F(PropertyListFiles, ReadsFilesAndTakesOnlyDictionariesAsDictionaries)
{
    // The binary fixture holds a dictionary at its top, while the XML list holds an array.
    const QString dictionary = write(u"Info.plist"_s, binaryFixture);
    const QString array = write(u"list.plist"_s, xmlPlist("<array><string>a</string></array>"));
    EXPECT_EQ(dictionaryWithContentsOfFile(dictionary)[u"name"_s].text(), u"Nominex"_s);
    // dictionaryWithContentsOfFile gives absent for a top-level array, while readPropertyListFile
    // still returns the array.
    EXPECT_TRUE(dictionaryWithContentsOfFile(array).isAbsent());
    EXPECT_EQ(readPropertyListFile(array).value.array().size(), 1);

    // A file that does not exist reads like broken data: an absent value with a description.
    const auto missing = readPropertyListFile(dir.filePath(u"none.plist"_s));
    EXPECT_TRUE(missing.value.isAbsent());
    EXPECT_FALSE(missing.errorDescription.isEmpty());
}

TEST_F(PropertyListFiles, SystemVersionComesFromTheFileWhereItExists)
{
    const QString file = write(u"SystemVersion.plist"_s,
                               xmlPlist("<dict><key>ProductVersion</key><string>10.4.11</string></dict>"));
    EXPECT_EQ(productVersion(file), u"10.4.11"_s);
    // Unlike a missing file, an existing file that lacks the key or cannot be parsed gives no
    // version at all.
    EXPECT_EQ(productVersion(write(u"Empty.plist"_s, xmlPlist("<dict/>"))), std::nullopt);
    EXPECT_EQ(productVersion(write(u"Broken.plist"_s, "not a list")), std::nullopt);
}

TEST_F(PropertyListFiles, SystemVersionFallsBackToTheKernelRelease)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // When no file exists at the path, the version is the kernel release reported by uname.
    EXPECT_EQ(productVersion(dir.filePath(u"absent.plist"_s)), QString::fromUtf8(names.release));
}
