/*
 * Tests the engine's file-changing operations against real files in a TempFolder: renaming,
 * setting type and creator codes, setting dates, and filling missing dates in records. Results are
 * read back through fileAttributesAtPath and the file_attribute_additions accessors, so each check
 * sees what the file system stored rather than what the engine returned. Untouched takes a
 * snapshot of the attributes that a code change must leave alone, and compares it whole before and
 * after.
 */
#include "tests/items/ItemsFixture.h"

#include "items/file_attribute_additions.h"
#include "platform/CalendarFormat.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/FinderInfo.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace attrs = file_attribute_additions;

namespace {

// Takes the parsed value directly, so every text passed here must be one that dateWithString
// accepts.
Date at(const char* text)
{
    return dateWithString(QString::fromLatin1(text)).value();
}

std::optional<ValueMap> attributesOf(const QString& path)
{
    return fileAttributesAtPath(path, false);
}

// What a Finder code change must leave alone.
struct Untouched {
    std::optional<QString> owner;
    quint32 permissions;
    std::optional<Date> creation;
    std::optional<Date> modification;
    quint16 flags;

    // Captures the owner, permission bits, both dates and the FinderInfo flags of the file. The
    // defaulted == compares every field, so a change to any one of them fails the comparison.
    explicit Untouched(const QString& path)
    {
        const auto a = attributesOf(path);
        owner = attrs::owner(a);
        permissions = attrs::posixPermissions(a);
        creation = attrs::creationDate(a);
        modification = attrs::modificationDate(a);
        flags = FinderInfo::read(path, true)->flags;
    }
    friend bool operator==(const Untouched&, const Untouched&) = default;
};

} // namespace

// A successful rename moves the content once, and a second rename from the vanished source fails.
// A target that already exists, whether a file or a folder, is refused without touching either
// side, while a folder can itself be renamed.
TEST(RenameFile, MovesOnceAndNeverReplaces)
{
    TestEngine app;
    TempFolder dir;
    dir.file(u"a.txt"_qs, "A");
    dir.file(u"taken.txt"_qs, "T");
    dir.folder(u"folder"_qs);
    EXPECT_TRUE(app->renameFile(dir.at(u"a.txt"_qs), dir.at(u"b.txt"_qs)));
    EXPECT_EQ(dir.content(u"b.txt"_qs), "A");
    EXPECT_FALSE(app->renameFile(dir.at(u"a.txt"_qs), dir.at(u"b.txt"_qs)));

    for (const QString& target : {u"taken.txt"_qs, u"folder"_qs})
        EXPECT_FALSE(app->renameFile(dir.at(u"b.txt"_qs), dir.at(target)));
    EXPECT_EQ(dir.content(u"b.txt"_qs), "A");
    EXPECT_EQ(dir.content(u"taken.txt"_qs), "T");
    EXPECT_TRUE(app->renameFile(dir.at(u"folder"_qs), dir.at(u"renamed folder"_qs)));
}

TEST(FinderCodes, WrittenAndReadBackWithEverythingElseKept)
{
    TestEngine app;
    TempFolder dir;
    const QString file = dir.file(u"doc"_qs, "x");
    // Mode, modification time and a flag are set to non-default values first, so the snapshot
    // would notice a write that resets any of them.
    chmod(textToFileName(file).constData(), 0640);
    setModificationTime(file, at("2005-06-01 12:00:00 +0000"));
    setFinderFlags(file, FinderInfo::isInvisible);
    const Untouched before(file);

    EXPECT_TRUE(app->setFileType(file, u"TEXT"_qs));
    EXPECT_TRUE(app->setCreatorCode(file, u"ttxt"_qs));
    EXPECT_EQ(attrs::hfsTypeCode(attributesOf(file)), 0x54455854u);
    EXPECT_EQ(attrs::hfsCreatorCode(attributesOf(file)), 0x74747874u);
    EXPECT_EQ(Untouched(file), before);

    // An empty text clears only the type code; the creator code set earlier stays.
    EXPECT_TRUE(app->setFileType(file, u""_qs));
    EXPECT_EQ(attrs::hfsTypeCode(attributesOf(file)), 0u);
    EXPECT_EQ(attrs::hfsCreatorCode(attributesOf(file)), 0x74747874u);
    EXPECT_EQ(Untouched(file), before);
}

// Texts that are not exactly a valid code (three characters, five, or the last one non-ASCII) are
// refused and leave the earlier type in place.
TEST(FinderCodes, TextsThatAreNoCodeChangeNothing)
{
    TestEngine app;
    TempFolder dir;
    const QString file = dir.file(u"doc"_qs);
    ASSERT_TRUE(app->setFileType(file, u"TEXT"_qs));
    for (const QString& code : {u"TEX"_qs, u"JPEGX"_qs, u"TEXŦ"_qs})
        EXPECT_FALSE(app->setFileType(file, code)) << code.toStdString();
    EXPECT_EQ(attrs::hfsTypeCode(attributesOf(file)), 0x54455854u);
    // A missing path makes the call fail, and the call does not create the file.
    EXPECT_FALSE(app->setFileType(dir.at(u"missing"_qs), u"TEXT"_qs));
    EXPECT_FALSE(dir.exists(u"missing"_qs));
}

// A code set through a link lands on the link's target, as read from the target's own attributes.
TEST(FinderCodes, ALinkPassesTheCodeToItsTarget)
{
    TestEngine app;
    TempFolder dir;
    const QString target = dir.file(u"target"_qs);
    EXPECT_TRUE(app->setCreatorCode(dir.link(u"link"_qs, target), u"ABCD"_qs));
    EXPECT_EQ(attrs::hfsCreatorCode(attributesOf(target)), 0x41424344u);
}

TEST(DateSetters, ModificationDateFromADateOrItsText)
{
    TestEngine app;
    TempFolder dir;
    const QString file = dir.file(u"f"_qs);
    // A text with an offset is read as that instant: 03:04:05 at +0100 is 02:04:05 at +0000.
    EXPECT_TRUE(app->setModificationDate(file, Value(u"2006-01-02 03:04:05 +0100"_qs)));
    EXPECT_EQ(attrs::modificationDate(attributesOf(file)), at("2006-01-02 02:04:05 +0000"));
    // A quarter-second fraction checks that sub-second precision survives both the write and the
    // read back.
    const Date withFraction{at("2007-03-04 05:06:07 +0000").seconds + 0.25};
    EXPECT_TRUE(app->setModificationDate(file, Value(withFraction)));
    EXPECT_EQ(attrs::modificationDate(attributesOf(file)), withFraction);

    // A date without a time, a word, a number and an empty Value are all refused, and each leaves
    // the previously set date unchanged.
    for (const Value& unreadable : {Value(u"2006-01-02"_qs), Value(u"tomorrow"_qs), Value::fromInt(5), Value()})
        EXPECT_FALSE(app->setModificationDate(file, unreadable));
    EXPECT_EQ(attrs::modificationDate(attributesOf(file)), withFraction);
    EXPECT_FALSE(app->setModificationDate(dir.at(u"missing"_qs), Value(withFraction)));
}

// On this platform setCreationDate reports failure, and the creation date read beforehand stays as
// it was.
TEST(DateSetters, CreationDateCannotBeSetOnLinux)
{
    TestEngine app;
    TempFolder dir;
    const QString file = dir.file(u"f"_qs);
    const auto before = attrs::creationDate(attributesOf(file));
    EXPECT_FALSE(app->setCreationDate(file, Value(u"2006-01-02 03:04:05 +0100"_qs)));
    EXPECT_EQ(attrs::creationDate(attributesOf(file)), before);
}

// An empty list stays empty. A record missing one date gets date1904 for it, while every other key
// passes through, including unknown ones such as extra. An empty map gets date1904 for both dates,
// and the ItemRecords overload fills in the same way.
TEST(CleanData, FillsMissingDatesAndKeepsTheRest)
{
    TestEngine app;
    EXPECT_EQ(app->cleanData(ValueList()), ValueList());
    const Date given = at("2005-06-01 12:00:00 +0000");
    const ValueMap record{{u"original"_qs, u"a.jpg"_qs}, {u"creation"_qs, given}, {u"extra"_qs, Value::fromInt(1)}};
    const ValueList cleaned = app->cleanData(ValueList{record, ValueMap{}});
    ValueMap expected = record;
    expected.insert(u"modification"_qs, app->date1904);
    EXPECT_EQ(cleaned, (ValueList{expected, ValueMap{{u"creation"_qs, app->date1904}, {u"modification"_qs, app->date1904}}}));

    ItemRecord typed;
    typed.creation = given;
    const ItemRecords completed = app->cleanData(ItemRecords{typed});
    EXPECT_EQ(completed.front().creation, given);
    EXPECT_EQ(completed.front().modification, app->date1904);
}
