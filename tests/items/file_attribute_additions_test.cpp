/*
 * Tests the attribute readers: each one takes an Attributes that may hold a dictionary or none,
 * and answers zero, false or absent when a key is missing or holds the wrong kind of value. osType
 * packs a short text into a 32-bit code. The AttributesOnDisk tests read real files in a temporary
 * folder through fileAttributesAtPath and check kinds, size, dates, permissions, owner, link
 * following and the Finder type and creator codes.
 */
#include "items/file_attribute_additions.h"

#include "platform/FileAttributes.h"
#include "platform/FinderInfo.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace file_attribute_additions;
namespace Key = FileAttributeKey;

namespace {

TEST(AttributeReaders, EmptyOrMissingDictionaryGivesAbsentValues)
{
    // Both a dictionary with no keys and a default-constructed Attributes must read the same way,
    // so a reader cannot tell an empty result from no result.
    for (const Attributes& attributes : {Attributes(ValueMap{}), Attributes()}) {
        EXPECT_EQ(size(attributes), 0u);
        EXPECT_FALSE(owner(attributes));
        EXPECT_FALSE(creationDate(attributes));
        EXPECT_FALSE(isDirectory(attributes));
        // An empty wanted type does not match a dictionary that has no type, so isType is not a
        // plain string comparison of two missing values.
        EXPECT_FALSE(isType(attributes, QString()));
        EXPECT_FALSE(isType(attributes, FileType::Regular));
        EXPECT_EQ(hfsTypeCode(attributes), 0u);
    }
}

TEST(AttributeReaders, ValuesOfTheWrongKindReadAsAbsent)
{
    // Each key holds a value of a kind its reader does not take: strings where a number and a date
    // belong, numbers where the type and the owner name belong.
    const ValueMap attributes{
        {Key::Size, QStringLiteral("12")},
        {Key::Type, Value::fromInt(1)},
        {Key::CreationDate, QStringLiteral("2006-01-01")},
        {Key::OwnerAccountName, Value::fromInt(501)},
    };
    EXPECT_EQ(size(attributes), 0u);
    EXPECT_FALSE(type(attributes));
    // With the type stored as a number, every kind test answers false, isUnknownType included, so
    // unknown means a readable type that is none of the others.
    EXPECT_FALSE(isDirectory(attributes) || isFile(attributes) || isSymbolicLink(attributes) || isSocket(attributes)
                 || isCharacterSpecial(attributes) || isBlockSpecial(attributes) || isUnknownType(attributes));
    EXPECT_FALSE(creationDate(attributes));
    EXPECT_FALSE(owner(attributes));
}

TEST(AttributeReaders, SizesKeep64BitsAndFlagsReadAsNumbers)
{
    // 5 << 30 lies past 32 bits, so a size narrowed to 32 bits would fail. Flags are read as
    // numbers: 2 reads true and 0 false. isReadOnly answers from the Immutable key.
    const ValueMap attributes{
        {Key::Size, Number::fromUnsignedLongLong(5ull << 30)},
        {Key::ExtensionHidden, Value::fromInt(2)},
        {Key::Immutable, Value::fromBool(true)},
        {Key::AppendOnly, Value::fromInt(0)},
    };
    EXPECT_EQ(size(attributes), 5ull << 30);
    EXPECT_TRUE(isExtensionHidden(attributes));
    EXPECT_TRUE(isReadOnly(attributes));
    EXPECT_FALSE(isAppendOnly(attributes));
}

TEST(OsType, PacksFourCharactersMostSignificantFirst)
{
    const struct {
        const char* text;
        quint32 code;
    } cases[] = {{"TEXT", 0x54455854}, {"ab", 0x61622020}, {"", 0x20202020}, {"JPEGX", 0x4A504547}};
    for (const auto& c : cases)
        EXPECT_EQ(osType(QString::fromUtf8(c.text)), c.code) << c.text;
}

// Each test gets its own temporary folder; touch writes five bytes by default, which the size
// check relies on.
class AttributesOnDisk : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    void touch(const char* name, const QByteArray& content = "12345")
    {
        QFile f(path(name));
        // An ASSERT inside this helper returns only from touch, so the calling test goes on even
        // when the file could not be opened.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(AttributesOnDisk, FolderFileAndLinkHaveTheirKinds)
{
    touch("file.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The link target is relative, so it resolves against the link's own folder to the folder made
    // just above.
    ASSERT_EQ(symlink("folder", path("link").toLocal8Bit().constData()), 0);

    // The second argument chooses whether a final link is followed: false reads the link itself
    // and true reads its target, as the link checks below show.
    const auto folder = fileAttributesAtPath(path("folder"), false);
    EXPECT_TRUE(isDirectory(folder));
    EXPECT_FALSE(isFile(folder) || isSymbolicLink(folder));

    const auto file = fileAttributesAtPath(path("file.txt"), false);
    EXPECT_TRUE(isFile(file));
    EXPECT_EQ(size(file), 5u);
    EXPECT_TRUE(modificationDate(file));
    // The mode is changed after the first read, so a fresh read is taken. The exact 0640 shows
    // posixPermissions gives the permission bits without the file type bits.
    ASSERT_EQ(chmod(path("file.txt").toLocal8Bit().constData(), 0640), 0);
    EXPECT_EQ(posixPermissions(fileAttributesAtPath(path("file.txt"), false)), 0640u);
    EXPECT_TRUE(owner(file));

    EXPECT_TRUE(isSymbolicLink(fileAttributesAtPath(path("link"), false)));
    EXPECT_TRUE(isDirectory(fileAttributesAtPath(path("link"), true)));
    // A path that does not exist gives an empty result.
    EXPECT_FALSE(fileAttributesAtPath(path("missing"), false));
}

TEST_F(AttributesOnDisk, TypeAndCreatorComeFromFinderInformation)
{
    touch("photo.jpg");
    FinderInfo info;
    info.type = osType(QStringLiteral("JPEG"));
    info.creator = osType(QStringLiteral("8BIM"));
    // When the Finder information cannot be written, as on file systems without user extended
    // attributes, the test is skipped rather than failed.
    if (!info.write(path("photo.jpg")))
        GTEST_SKIP() << "this file system keeps no user extended attributes";
    const auto attributes = fileAttributesAtPath(path("photo.jpg"), false);
    EXPECT_EQ(hfsTypeCode(attributes), osType(QStringLiteral("JPEG")));
    EXPECT_EQ(hfsCreatorCode(attributes), osType(QStringLiteral("8BIM")));

    touch("plain.txt");
    // A file never given Finder information reads a type code of zero.
    EXPECT_EQ(hfsTypeCode(fileAttributesAtPath(path("plain.txt"), false)), 0u);
}

} // namespace
