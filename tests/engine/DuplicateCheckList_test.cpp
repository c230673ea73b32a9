/*
 * Checks DuplicateCheckList, which remembers paths handed out so far as whole strings made by
 * joining a folder and a name. Lookups compare the joined path exactly, so any split of the same
 * path finds it. Where the folder's file system ignores case, a lookup ignores case too. The list
 * keeps insertion order, and clear empties both the lookup and the ordered list.
 * firstFreeNumberedName builds "stem n.ext" with the lowest n not yet handed out.
 */
#include "tests/QtPrinters.h"
#include "engine/DuplicateCheckList.h"
#include "tests/FatMount.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DuplicateCheckListTest, ComparesWholePathsHoweverTheySplit)
{
    DuplicateCheckList list;
    list.append(u"/p/"_s, u"ab.txt"_s);
    EXPECT_TRUE(list.contains(u"/p/ab.txt"_s));
    // "/p/a" joined with "b.txt" is "/p/ab.txt", so a different split of the same text matches.
    EXPECT_TRUE(list.contains(u"/p/a"_s, u"b.txt"_s));
    EXPECT_TRUE(list.contains(QString(), u"/p/ab.txt"_s));
    // Case, a dropped last letter and a trailing space each make a different path in this folder.
    EXPECT_FALSE(list.contains(u"/p/AB.txt"_s));
    EXPECT_FALSE(list.contains(u"/p/ab.tx"_s));
    EXPECT_FALSE(list.contains(u"/p/ab.txt "_s));
}

TEST(DuplicateCheckListTest, KeepsOrderAndFindsEveryEntryAsItGrows)
{
    DuplicateCheckList list;
    // The names spread over seven folders. The last, n = 4999, lands in folder 4999 % 7 = 1,
    // giving "/f1/n4999".
    for (int n = 0; n < 5000; ++n)
        list.append(u"/f%1/"_s.arg(n % 7), u"n%1"_s.arg(n));
    EXPECT_EQ(list.size(), 5000);
    EXPECT_EQ(list.list().first(), u"/f0/n0"_s);
    EXPECT_EQ(list.list().last(), u"/f1/n4999"_s);
    for (int n = 0; n < 5000; ++n)
        ASSERT_TRUE(list.contains(u"/f%1/n%2"_s.arg(n % 7).arg(n))) << n;
    EXPECT_FALSE(list.contains(u"/f1/n5000"_s));
    list.clear();
    EXPECT_FALSE(list.contains(u"/f0/n0"_s));
    EXPECT_TRUE(list.list().isEmpty());
}

TEST(DuplicateCheckListTest, RoomMadeAheadKeepsThePathsThereAndTheOrder)
{
    DuplicateCheckList list;
    list.append(u"/p/"_s, u"a"_s);
    list.append(u"/p/"_s, u"b"_s);
    // Reserving room after entries exist must not lose "/p/a" and "/p/b" or move them behind the
    // new ones.
    list.reserve(3000);
    for (int n = 0; n < 3000; ++n)
        list.append(u"/q/"_s, QString::number(n));
    EXPECT_TRUE(list.contains(u"/p/a"_s));
    EXPECT_TRUE(list.contains(u"/p/"_s, u"b"_s));
    EXPECT_TRUE(list.contains(u"/q/2999"_s));
    EXPECT_FALSE(list.contains(u"/q/3000"_s));
    EXPECT_EQ(list.list().mid(0, 3), (QStringList{u"/p/a"_s, u"/p/b"_s, u"/q/0"_s}));
}

TEST(DuplicateCheckListTest, InsertAddsOnlyPathsNotHandedOutWhateverTheirFolders)
{
    DuplicateCheckList list;
    const QString home = u"/p/Home/"_s;
    // insert returns true only when the joined path is new, and only then adds it.
    EXPECT_TRUE(list.insert(home, u"a.jpg"_s));
    EXPECT_TRUE(list.insert(u"/p/Trip/"_s, u"a.jpg"_s));
    EXPECT_TRUE(list.insert(home, u"b.jpg"_s));
    EXPECT_FALSE(list.insert(u"/p/Home/"_s, u"a.jpg"_s));
    // "/p/" joined with "Trip/a.jpg" is "/p/Trip/a.jpg", already handed out, so it is refused.
    EXPECT_FALSE(list.insert(u"/p/"_s, u"Trip/a.jpg"_s));
    EXPECT_FALSE(list.insert(QString(), u"/p/Home/b.jpg"_s));
    // "/p/Home" joined with "/c.jpg" gives the new path "/p/Home/c.jpg", which is later found
    // under the other split.
    EXPECT_TRUE(list.insert(u"/p/Home"_s, u"/c.jpg"_s));
    EXPECT_EQ(list.list(), (QStringList{u"/p/Home/a.jpg"_s, u"/p/Trip/a.jpg"_s, u"/p/Home/b.jpg"_s, u"/p/Home/c.jpg"_s}));
    EXPECT_TRUE(list.contains(home, u"c.jpg"_s));
}

TEST(DuplicateCheckListTest, FirstFreeNumberedNameSkipsNumbersHandedOut)
{
    DuplicateCheckList list;
    list.append(u"/p/"_s, u"x.txt"_s);
    // Numbering starts at 1 with a space between stem and number: "x" + " 1" + ".txt".
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, u"x"_s, u".txt"_s), u"x 1.txt"_s);
    list.append(u"/p/"_s, u"x 1.txt"_s);
    list.append(u"/p/"_s, u"x 2.txt"_s);
    list.append(u"/p/"_s, u"x 4.txt"_s);
    // 1, 2 and 4 are taken, so the lowest free number, 3, is chosen. The gap is filled before 5 is
    // used.
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, u"x"_s, u".txt"_s), u"x 3.txt"_s);
    // Only "x N.txt" names are taken, so for ".jpg" the count starts again at 1.
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, u"x"_s, u".jpg"_s), u"x 1.jpg"_s);
    list.append(u"/p/"_s, u"x 3.txt"_s);
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, u"x"_s, u".txt"_s), u"x 5.txt"_s);
    list.clear();
    // After clear, nothing counts as taken, so the first number is 1 again.
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, u"x"_s, u".txt"_s), u"x 1.txt"_s);
}

TEST(DuplicateCheckListTest, AnEmptyStemIsNumberedWithoutASpace)
{
    DuplicateCheckList list;
    list.append(u"/p/"_s, u".JPG"_s);
    // An empty stem gives the number alone with no leading space: "1.JPG", not " 1.JPG".
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, QString(), u".JPG"_s), u"1.JPG"_s);
    list.append(u"/p/"_s, u"1.JPG"_s);
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, QString(), u".JPG"_s), u"2.JPG"_s);
    EXPECT_EQ(list.firstFreeNumberedName(u"/p/"_s, QString(), QString()), u"1"_s);
}

// Two new names that differ in case alone are one name on a FAT file system, and are numbered
// apart there as two equal names are; where names compare exactly they stay two.
TEST(DuplicateCheckListTest, NamesDifferingInCaseAreNumberedApartWhereTheFolderIgnoresCase)
{
    // The FAT folder needs a FUSE mount. The test is skipped where the mount cannot be made.
    const FatMount fat;
    if (!fat.mounted())
        GTEST_SKIP() << "needs root, /dev/fuse, mkfs.fat (dosfstools) and fusefat";
    const QString fatFolder = fat.path(QString());
    // The folder ends in "/" because folder and name are joined as plain text.
    const QString exactFolder = QDir::tempPath() + u'/';
    const struct {
        const char* title;
        QString folder;
        bool secondTaken;
        QString numbered;
    } cases[] = {
        {"FAT through FUSE", fatFolder, true, u"photo 2.JPG"_s},
        {"the temporary folder", exactFolder, false, u"photo 1.JPG"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        DuplicateCheckList list;
        EXPECT_TRUE(list.insert(c.folder, u"Photo.jpg"_s));
        // On FAT, "photo.JPG" is the same name as "Photo.jpg" and is refused. In the temporary
        // folder it is a new path.
        EXPECT_EQ(list.insert(c.folder, u"photo.JPG"_s), !c.secondTaken);
        list.append(c.folder, u"PHOTO 1.jpg"_s);
        // On FAT, "PHOTO 1.jpg" takes number 1 for "photo 1.JPG", so 2 is chosen. Where names
        // compare exactly, 1 is still free.
        EXPECT_EQ(list.firstFreeNumberedName(c.folder, u"photo"_s, u".JPG"_s), c.numbered);
    }
}

} // namespace
