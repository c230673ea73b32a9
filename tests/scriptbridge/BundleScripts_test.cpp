/*
 * Tests the project's Perl bundle scripts: user_code, run through the confined runner, which
 * executes a program and returns what it printed; perl's diacritic removal; and exif_info's
 * reading of image dates. Failures come back as a two-element error pair rather than an exception,
 * which isErrorPair recognises. The EXIF tests build minimal JPEG files byte by byte with
 * jpegWithExif and compare them with dates made in local time by localDate.
 */
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/FileNames.h"
#include "tests/QtPrinters.h"
#include "tests/scriptbridge/ScriptFixture.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace VOK_ScriptSubroutines;

namespace {

// user_code.scpt as the engine runs it: in the confined runner.
class PerlScript : public ScriptFixture {
protected:
    void SetUp() override
    {
        perl = bundleScript(u"perl"_s);
        // Only userCode is confined; perl is loaded directly and serves remove_diacrticals.
        userCode = confinedBundleScript(u"user_code"_s);
    }

    // Every program goes to execute_perl as one text argument, and the result is the printed text
    // or an error pair.
    Value execute(const QString& program) { return VOK_runScriptSubroutine(*userCode, u"execute_perl"_s, program); }

    // The subject as a Perl literal that interpolates nothing.
    static QString literal(QString subject)
    {
        // Backslashes are doubled before quotes are escaped; in the other order, the backslash
        // added for a quote would itself be doubled. For example it's becomes 'it\'s', and a\b
        // becomes 'a\\b'.
        return u'\'' + subject.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s) + u'\'';
    }

    std::unique_ptr<CompiledScript> perl;
    std::unique_ptr<ConfinedScript> userCode;
};

// A failed subroutine comes back as a list holding an error number and then a message.
bool isErrorPair(const Value& v)
{
    return v.array().size() == 2 && v.array()[0].isNumber() && v.array()[1].isText();
}

} // namespace

TEST_F(PerlScript, ReturnsExactlyWhatTheProgramPrinted)
{
    const struct {
        const char* program;
        const char16_t* printed;
    } cases[] = {
        {"$_ = 'x12y3'; s/(\\d+)/[$1]/g; print", u"x[12]y[3]"},
        {"my $s = 'Abc'; $s =~ s/a/-/gi; print $s", u"-bc"},
        {"print 'a', 'b'; print STDOUT 'c'; printf '%03d', 7", u"abc007"},
        {"my @w = sort qw(b a); print \"@w\"", u"a b"},
        {"print uc \"\\x{e9}t\\x{e9} \\x{263a}\"", u"ÉTÉ ☺"},
        {"my $quiet = 1", u""},
        {"$x = 5; print $x", u"5"},
        {"print defined $output ? 'seen' : 'hidden'", u"hidden"},
    };
    // Output from print, print STDOUT and printf is joined with no separator, a program that
    // prints nothing gives the empty text, and undeclared globals such as $x are allowed. The last
    // case shows that no variable named $output is defined inside the program.
    for (const auto& c : cases)
        EXPECT_EQ(execute(QString::fromUtf8(c.program)), Value(QString::fromUtf16(c.printed))) << c.program;
}

TEST_F(PerlScript, SubjectsComeBackIntact)
{
    // Perl sigils, both quote kinds, a lone surrogate and a character beyond the Basic
    // Multilingual Plane must all survive the trip in and out.
    for (const QString& subject : {u"$HOME @x \"quoted\" back\\slash 'single' /slash/"_s, QString(u"raw\xDC80 byte"_s),
                                   u"Ünïcødé 😀"_s}) {
        // The substitution matches nothing, so any change to the subject can come only from the
        // transfer.
        const QString program = u"my $s = "_s + literal(subject) + u"; $s =~ s/zzz/y/g; print $s"_s;
        EXPECT_EQ(execute(program), Value(subject)) << subject.toStdString();
    }
}

TEST_F(PerlScript, TheCompartmentRefusesFilesProcessesAndTheNetwork)
{
    const QString marker = dir.filePath(u"touched"_s);
    const QString programs[] = {
        u"$_ = 'a'; s/a/@{[ system \"touch "_s + marker + u"\" ]}/; print"_s,
        u"print `touch "_s + marker + u"`"_s,
        u"open my $f, '>', '"_s + marker + u"'"_s,
        u"unlink '/tmp/nothing'"_s,
        u"socket(my $s, 2, 1, 6)"_s,
        u"require POSIX"_s,
        u"print $ENV{HOME}"_s,
        u"exit 0"_s,
        u"$compartment->permit(':all')"_s,
    };
    for (const QString& program : programs) {
        const Value result = execute(program);
        // Reading the environment is not an error but yields the empty text, so only that program
        // expects it.
        if (program.contains(u"ENV"_s))
            EXPECT_EQ(result, Value(u""_s)) << program.toStdString();
        else
            EXPECT_TRUE(isErrorPair(result)) << program.toStdString();
    }
    // None of the attempts, including the one hidden in an interpolated substitution, may have
    // created the marker file.
    EXPECT_FALSE(QFile::exists(marker));
    const Value refused = execute(u"system 'true'"_s);
    ASSERT_TRUE(isErrorPair(refused));
    // The message is Perl's own operation-mask refusal, with the trapped operation named first.
    EXPECT_TRUE(refused.array()[1].toString().startsWith(u"'system' trapped by operation mask"_s))
        << refused.array()[1].toString().toStdString();
    // The script goes on working, with the output it had before.
    EXPECT_EQ(execute(u"print 'still here'"_s), Value(u"still here"_s));
}

// Operations that reach past a program's own values: the output capture, other handles, the
// process. Each is refused when the program compiles, and Perl names it.
TEST_F(PerlScript, TheCompartmentRefusesOperationsThatReachPastTheProgram)
{
    const struct {
        const char* program;
        const char* operation;
    } cases[] = {
        {"tie my $t, q{X}", "tie"},
        {"&CORE::tie(\\my $t, q{X})", "tie"},
        {"untie *STDOUT", "untie"},
        {"tied(*STDOUT)->{buffer}", "tied"},
        {"select STDERR", "select"},
        {"&CORE::select(*STDERR)", "select"},
        {"select undef, undef, undef, 1", "select"},
        {"pipe my $r, my $w", "pipe"},
        {"socketpair my $r, my $w, 1, 1, 0", "socketpair"},
        {"dbmopen my %h, q{pwn}, 0644", "dbmopen"},
        {"dbmclose my %h", "dbmclose"},
        {"getppid", "getppid"},
        {"getpgrp", "getpgrp"},
        {"setpgrp", "setpgrp"},
        {"getpriority 0, 0", "getpriority"},
        {"setpriority 0, 0, 19", "setpriority"},
    };
    for (const auto& c : cases) {
        // Each operation sits inside an interpolated @{[ ]} block, so it must be caught even
        // there; the &CORE:: cases check calls through the core namespace as well.
        const Value refused = execute(u"print \"@{[ "_s + QString::fromUtf8(c.program) + u" ]}\""_s);
        ASSERT_TRUE(isErrorPair(refused)) << c.program;
        // For example, the tie case must give a message beginning with 'tie' trapped by operation
        // mask.
        EXPECT_TRUE(refused.array()[1].toString().startsWith(u"'%1' trapped by operation mask"_s.arg(QLatin1StringView(c.operation))))
            << c.program << ": " << refused.array()[1].toString().toStdString();
    }
}

TEST_F(PerlScript, AProgramThatDoesNotCompileGivesAnErrorPair)
{
    // A regex that does not compile and a runtime die both give error pairs.
    EXPECT_TRUE(isErrorPair(execute(u"s/(/x/"_s)));
    EXPECT_TRUE(isErrorPair(execute(u"die 'stop'"_s)));
}

TEST_F(PerlScript, RemovesDiacriticalMarks)
{
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"Crème Brûlée", u"Creme Brulee"}, {u"Ångström", u"Angstrom"}, {u"ø", u"ø"}, {u"\u0301", u""},
        {u"e\u0301\u0327", u"e"},           {u"한국어", u"한국어"},     {u"ﬁ", u"ﬁ"}, {u"", u""},
    };
    // Marks are stripped from decomposable letters, while ø, Hangul syllables and the ﬁ ligature
    // come back unchanged; a lone combining mark becomes empty.
    for (const auto& c : cases)
        EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"remove_diacrticals"_s, QString::fromUtf16(c.text)),
                  Value(QString::fromUtf16(c.expected)))
            << QString::fromUtf16(c.text).toStdString();
    // A lone surrogate must pass through while the é after it still loses its accent.
    const QString lone = QString(u"a\xDC80\u00E9"_s);
    EXPECT_EQ(VOK_runScriptSubroutine(*perl, u"remove_diacrticals"_s, lone), Value(QString(u"a\xDC80" "e"_s)));
}

namespace {

// A JPEG that holds nothing but EXIF data with the given text tags of the EXIF folder.
QByteArray jpegWithExif(const QList<std::pair<quint16, QByteArray>>& tags)
{
    // "II" selects little-endian order for the TIFF block, which is why u16 and u32 convert with
    // qToLittleEndian.
    QByteArray tiff("II*\0", 4);
    // Each lambda converts its by-value parameter in place and appends its bytes.
    const auto u16 = [&](quint16 v) { tiff.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
    const auto u32 = [&](quint32 v) { tiff.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
    // A folder entry is twelve bytes: tag, type, count, and a four-byte value or offset.
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    // The EXIF folder follows the first one: 8 header bytes, a 2-byte count, one 12-byte entry and
    // a 4-byte next-folder offset, giving 26.
    const quint32 exifFolder = 8 + 2 + 12 + 4;
    u32(8); // the first folder, holding only where the EXIF folder is
    u16(1);
    entry(0x8769, 4, 1, exifFolder);
    u32(0);
    // Text values start after the EXIF folder's count, its entries and its next-folder offset;
    // with two tags that is 26 + 2 + 24 + 4 = 56, measured from the start of the TIFF block.
    const quint32 data = exifFolder + 2 + 12 * quint32(tags.size()) + 4;
    QByteArray values;
    u16(quint16(tags.size()));
    for (const auto& [tag, text] : tags) {
        // The count includes the NUL that the next line appends, and each offset is data plus the
        // bytes of the values before it.
        entry(tag, 2, quint32(text.size() + 1), data + quint32(values.size()));
        values += text + '\0';
    }
    // A zero next-folder offset ends the EXIF folder.
    u32(0);
    tiff += values;
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length is big-endian and counts its own two bytes, so it is the APP1 payload
    // size plus 2.
    const quint16 length = qToBigEndian(quint16(app1.size() + 2));
    return QByteArray("\xFF\xD8\xFF\xE1", 4) + QByteArray(reinterpret_cast<const char*>(&length), 2) + app1
         + QByteArray("\xFF\xD9", 2);
}

constexpr quint16 dateTimeOriginal = 0x9003;
constexpr quint16 createDate = 0x9004;

Date localDate(int year, int month, int day, int hour, int minute, int second)
{
    // A QDateTime built with no time spec is local time, matching EXIF dates, which carry no zone.
    return Date::fromUnixSeconds(double(QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch()));
}

class ExifScript : public ScriptFixture {
protected:
    void SetUp() override
    {
        exif = bundleScript(u"exif_info"_s);
        // init runs once, before any date lookup.
        VOK_runScriptSubroutine(*exif, u"init"_s);
    }

    Value createdDate(const QString& path) { return VOK_runScriptSubroutine(*exif, u"get_exif_image_created_date"_s, path); }

    std::unique_ptr<CompiledScript> exif;
};

} // namespace

TEST_F(ExifScript, ReadsTheOriginalDateElseTheCreateDate)
{
    // The create date is listed first, so the original date must win by its tag and not by its
    // position.
    const QString both = write(u"both.jpg"_s, jpegWithExif({{createDate, "2001:02:03 04:05:06"},
                                                             {dateTimeOriginal, "2005:06:01 12:34:56"}}));
    EXPECT_EQ(createdDate(both), Value(localDate(2005, 6, 1, 12, 34, 56)));
    const QString created = write(u"created.jpg"_s, jpegWithExif({{createDate, "2001:02:03 04:05:06"}}));
    EXPECT_EQ(createdDate(created), Value(localDate(2001, 2, 3, 4, 5, 6)));
}

TEST_F(ExifScript, FindsFilesWhoseNamesAreNotUtf8)
{
    // fileNameToText turns the Latin-1 byte, which is not valid UTF-8, into text; textToFileName
    // turns it back, and fopen uses those bytes, so the file on disk has exactly that name.
    const QString path = dir.filePath(fileNameToText(QByteArray("caf\xE9.jpg")));
    const QByteArray jpeg = jpegWithExif({{dateTimeOriginal, "2010:10:10 10:10:10"}});
    std::FILE* file = std::fopen(textToFileName(path).constData(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(jpeg.constData(), 1, std::size_t(jpeg.size()), file);
    std::fclose(file);
    EXPECT_EQ(createdDate(path), Value(localDate(2010, 10, 10, 10, 10, 10)));
}

TEST_F(ExifScript, NoDateGivesAnErrorPair)
{
    const QString paths[] = {
        write(u"nodate.jpg"_s, jpegWithExif({})),
        write(u"zero.jpg"_s, jpegWithExif({{dateTimeOriginal, "0000:00:00 00:00:00"}})),
        write(u"text.txt"_s, "just text"),
        dir.filePath(u"missing.jpg"_s),
    };
    // An EXIF block with no date, an all-zero date, a file that is not a JPEG and a missing file
    // each give an error pair.
    for (const QString& path : paths)
        EXPECT_TRUE(isErrorPair(createdDate(path))) << path.toStdString();
}

// Many images in one call: each path's date, or "" in its place where the image has none, so
// one bad file costs the others nothing.
TEST_F(ExifScript, ReadsManyImagesInOneCall)
{
    const ValueList paths = {
        write(u"first.jpg"_s, jpegWithExif({{dateTimeOriginal, "2005:06:01 12:34:56"}})),
        write(u"nodate.jpg"_s, jpegWithExif({})),
        dir.filePath(u"missing.jpg"_s),
        write(u"second.jpg"_s, jpegWithExif({{createDate, "2001:02:03 04:05:06"}})),
    };
    // The list goes as one argument, and the dates come back in the order of the paths.
    const Value dates = VOK_runScriptSubroutine(*exif, u"get_exif_image_created_dates"_s, paths);
    EXPECT_EQ(dates, Value(ValueList{localDate(2005, 6, 1, 12, 34, 56), u""_s, u""_s, localDate(2001, 2, 3, 4, 5, 6)}));
}
