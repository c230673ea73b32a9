/*
 * Tests the natural name order and the folder listings built on it. The checks on naturalNameLess
 * sort reversed lists that are already in order, then test that it never ranks a name below itself
 * and that exactly one of two different names ranks lower. naturalOrder is given only a count and
 * a getter and returns indices. It must agree with a stable sort by naturalNameLess, both
 * ascending and descending. directoryEntries and directoryListing run against real temporary
 * folders holding names that are not UTF-8, a symbolic link, and folders that cannot be opened.
 */
#include "platform/DirectoryListing.h"

#include "platform/FileNames.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates an empty file from the bytes of its name. O_EXCL makes a name that already exists fail
// the assertion instead of reusing the old file.
void touch(const QString& path)
{
    const int fd = open(textToFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
}

} // namespace

TEST(NaturalNameOrder, SortsAsAPersonReads)
{
    // Each list is in natural order already; sorting a reversed copy must restore it.
    const QList<QStringList> orders = {
        {u"img2.jpg"_qs, u"img10.jpg"_qs, u"img100.jpg"_qs},
        {u"a"_qs, u"B"_qs, u"c"_qs},
        {u"B"_qs, u"b"_qs},                             // equal but for case: code units decide
        {u"x007"_qs, u"x7"_qs, u"x08"_qs},              // 7 == 007 < 8
        {u"1"_qs, u"9"_qs, u"a"_qs},                    // digits before letters
        {u" 5"_qs, u"5"_qs},                            // a space before digits
        {u"file"_qs, u"file 2"_qs, u"file10"_qs},        // a prefix first
        {u"99999999999999999999"_qs, u"100000000000000000000"_qs}, // beyond 64 bits
        {u"Émile"_qs, u"éz"_qs},
    };
    for (const QStringList& order : orders) {
        // Reversing each list gives a fixed start that is never already in order, so the sort has
        // real work and the test repeats the same way each run.
        QStringList shuffled(order.rbegin(), order.rend());
        std::sort(shuffled.begin(), shuffled.end(), naturalNameLess);
        EXPECT_EQ(shuffled, order);
    }
}

TEST(NaturalNameOrder, IsAStrictOrder)
{
    // The empty name and names that differ only in case or in leading zeros are where a comparison
    // most easily answers true both ways, or neither way.
    const QStringList names = {u"a1"_qs, u"A1"_qs, u"a01"_qs, u"a"_qs, u"a1b"_qs, u"a10"_qs, u""_qs};
    for (const QString& a : names) {
        EXPECT_FALSE(naturalNameLess(a, a));
        for (const QString& b : names)
            if (a != b) {
                // For different names exactly one direction must hold. Because "a1" and "a01" are
                // among them, two equal numbers still need a tie-break after the digits.
                EXPECT_NE(naturalNameLess(a, b), naturalNameLess(b, a)) << a.toStdString() << " " << b.toStdString();
            }
    }
}

// Returns the names with the prefix put in front, in the same order. It builds cases whose names
// all share a start.
QStringList withPrefix(const QString& prefix, const QStringList& names)
{
    QStringList prefixed;
    for (const QString& name : names)
        prefixed.append(prefix + name);
    return prefixed;
}

// The keyed sort of many names gives exactly the order of naturalNameLess.
TEST(NaturalNameOrder, KeyedSortMatchesTheComparison)
{
    const QStringList mixed = {
        u"a1"_qs, u"A1"_qs, u"a01"_qs, u"a"_qs, u"a1b"_qs, u"a10"_qs, u""_qs, u"0"_qs,
        u"00"_qs, u"a0"_qs, u"a00"_qs, u"a-1"_qs, u"a 1"_qs, u"ab"_qs, u"a/"_qs, u"a:"_qs,
        u"A01B"_qs, u"a1b2"_qs, u"a1b10"_qs, u"x9y"_qs, u"x10"_qs, u"É1"_qs, u"é01"_qs,
        u"99999999999999999999"_qs, u"100000000000000000000"_qs, u"1a"_qs, u"1 a"_qs,
        // Alike for longer than the head of a key the sort compares first.
        u"Holiday photo 10.jpg"_qs, u"holiday photo 9.jpg"_qs, u"Holiday photo 9.jpg"_qs,
        u"holiday photo 009.jpg"_qs, u"holiday photos"_qs, u"holiday photo"_qs};
    // Each run is longer than 255 digits, which one byte cannot count. The run of ones has one
    // digit more, so it is the larger number even though its first digit is smaller.
    const QString nines = QString(300, u'9');
    const QString ones = QString(301, u'1');
    const struct {
        const char* what;
        QStringList names;
    } cases[] = {
        {"mixed", mixed},
        // A start every name shares, up to a digit run that goes on differently.
        {"shared start", withPrefix(u"IMG_"_qs, mixed)},
        {"shared digits", {u"IMG_2023_5"_qs, u"img_2023_10"_qs, u"IMG_20231"_qs, u"IMG_2023"_qs, u"IMG_2023 1"_qs}},
        {"not ASCII", withPrefix(u"Ωmega "_qs, mixed) + QStringList{u"ωmega 2"_qs, u"Ωmega"_qs, u"日本 3"_qs, u"日本 03"_qs}},
        // A run longer than a byte can count, among names that are ASCII.
        {"long digit runs", {u"a"_qs + ones, u"a"_qs + nines, u"a9"_qs, u"A"_qs + nines, u"b"_qs}},
        {"one name", {u"x"_qs}},
    };
    for (const auto& c : cases) {
        for (const bool descending : {false, true}) {
            QStringList expected = c.names;
            // The expected order flips the arguments for descending rather than reversing the
            // list. This is the order naturalOrder must match exactly.
            std::stable_sort(expected.begin(), expected.end(), [descending](const QString& a, const QString& b) {
                return descending ? naturalNameLess(b, a) : naturalNameLess(a, b);
            });
            QStringList sorted;
            // naturalOrder sees the names only through the getter and yields indices. The names
            // are gathered back through those indices.
            for (const qsizetype i :
                 naturalOrder(c.names.size(), [&c](qsizetype i) { return c.names[i]; }, descending))
                sorted.append(c.names[i]);
            EXPECT_EQ(sorted, expected) << c.what << (descending ? ", descending" : ", ascending");
        }
    }
}

TEST(DirectoryEntries, ListsEveryNameOnceInNaturalOrder)
{
    QTemporaryDir dir;
    // Bytes that are not UTF-8 become text that textToFileName turns back into the same bytes, as
    // the last line checks.
    const QString notUtf8 = fileNameToText(QByteArray("caf\xe9"));
    const QString withNewline = u"two\nlines"_qs;
    // The hidden name and the name with a newline must both come back whole.
    for (const QString& name : {u"f10"_qs, u"f9"_qs, u".hidden"_qs, notUtf8, withNewline})
        touch(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"F1"_qs));

    const auto names = directoryEntries(dir.path());
    ASSERT_TRUE(names);
    // Order traced: "." sorts before letters. The non-UTF-8 "caf…" sorts before "F1". The folder
    // "F1" sorts among the files, case aside, before "f9". Then 9 < 10, and "two…" comes last.
    EXPECT_EQ(*names, (QStringList{u".hidden"_qs, notUtf8, u"F1"_qs, u"f9"_qs, u"f10"_qs, withNewline}));
    // The listed name must map back to the original bytes, not to a replaced character.
    EXPECT_EQ(textToFileName(names->at(1)), QByteArray("caf\xe9"));
}

TEST(DirectoryEntries, TheListingTellsEachEntrysKind)
{
    QTemporaryDir dir;
    touch(dir.filePath(u"file"_qs));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_qs));
    // The link points at a folder, yet the listing must report the link itself as SymbolicLink.
    ASSERT_TRUE(QFile::link(dir.filePath(u"folder"_qs), dir.filePath(u"link"_qs)));

    const auto entries = directoryListing(dir.path());
    ASSERT_TRUE(entries);
    QList<std::pair<QString, EntryKind>> kinds;
    for (const DirectoryEntry& entry : *entries)
        kinds.append({entry.name, entry.kind});
    EXPECT_EQ(kinds, (QList<std::pair<QString, EntryKind>>{
                         {u"file"_qs, EntryKind::File}, {u"folder"_qs, EntryKind::Folder},
                         {u"link"_qs, EntryKind::SymbolicLink}}));
}

TEST(DirectoryEntries, NothingForAFolderThatCannotBeRead)
{
    QTemporaryDir dir;
    touch(dir.filePath(u"file"_qs));
    // A missing path and a path that is a file both give no list, not an empty one.
    EXPECT_FALSE(directoryEntries(dir.filePath(u"missing"_qs)));
    EXPECT_FALSE(directoryEntries(dir.filePath(u"file"_qs)));
    const QString locked = dir.filePath(u"locked"_qs);
    ASSERT_TRUE(QDir().mkdir(locked));
    chmod(textToFileName(locked).constData(), 0);
    // A process that can still read the folder, such as one run as root, skips the check.
    if (access(textToFileName(locked).constData(), R_OK) != 0) { // root reads it anyway
        EXPECT_FALSE(directoryEntries(locked));
    }
    // Permissions are restored so QTemporaryDir can remove the folder.
    chmod(textToFileName(locked).constData(), 0755);
}
