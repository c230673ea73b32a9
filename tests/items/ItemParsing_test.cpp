/*
 * Tests parseItems, which lists items into ItemRecord rows, through the Listing fixture. The
 * fixture builds a folder with files of each kind the filters distinguish, hidden entries, a
 * package, a link and nested subfolders. Each case sets an ItemList's type codes, extensions and
 * flags, and rows() renders the result as relative paths so whole listings can be compared as
 * lists. Other tests cover the identity and dates a row carries, hidden entries, stop requests,
 * links, unreadable folders, ItemList::fromList, type-code matching, and names whose bytes are not
 * UTF-8.
 */
#include "tests/items/ItemsFixture.h"

#include "platform/FileNames.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/FinderInfo.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

namespace {

// Names of exactly 32 and 31 code units, one on each side of the length that long_names_only
// selects; only long32 survives in the folder-rows-with-long-names case.
const QString long32 = u"a-long-name-of-32-code-units.txt"_qs;
const QString long31 = u"a-long-name-of-31-code-unit.txt"_qs;

// A chosen folder with files of every kind the filters tell apart, hidden entries, a package,
// a link and two levels of subfolders.
class Listing : public ::testing::Test {
protected:
    Listing()
    {
        // Every file made here holds the four bytes "data", which is the size later expected for
        // a.jpg.
        for (const QString& name : {long32, long31, u"a.jpg"_qs, u"b.JPG"_qs, u"img10.jpg"_qs, u"img9.jpg"_qs,
                                    u".dot.jpg"_qs, u"tmp"_qs, u"sub/d.jpg"_qs, u"sub/f.txt"_qs,
                                    u"sub/deeper/e.jpg"_qs})
            make(name);
        // c.txt is the only file with a type code, and invisible.jpg is the only one with the
        // invisible flag.
        app->setFileType(dir.file(u"c.txt"_qs), u"TEXT"_qs);
        setFinderFlags(dir.file(u"invisible.jpg"_qs), FinderInfo::isInvisible);
        dir.folder(u"Viewer.app/Contents"_qs);
        dir.file(u"Viewer.app/Contents/inside.jpg"_qs);
        dir.link(u"link-to-sub"_qs, dir.at(u"sub"_qs));
        // Each line names an entry hidden in every folder, and the file lists its own name as
        // well.
        app->hidden_names_file = dir.file(u"hidden-names"_qs, "etc\ntmp\nhidden-names\n");
    }

    void make(const QString& name)
    {
        // Creates the parent folder once when the name contains a slash; slash > 0 skips names
        // without one.
        const qsizetype slash = name.lastIndexOf(u'/');
        if (slash > 0 && !dir.exists(name.left(slash)))
            dir.folder(name.left(slash));
        dir.file(name, "data");
    }

    // A null QString, used as the empty entry in type and extension lists; the case table shows
    // how it combines with the other list.
    static QString none() { return QString(); }

    // Lists the fixture folder with the given filters, with the folder itself as the chosen folder
    // and every flag at its default.
    ItemList list(QStringList types, QStringList extensions) const
    {
        ItemList l;
        l.items = {dir.path()};
        l.typeCodes = std::move(types);
        l.extensions = std::move(extensions);
        l.chosen_folder = dir.path();
        return l;
    }

    // The rows as paths below the chosen folder: "sub/" for a folder row, a leading "-" for a
    // row that is not included.
    QStringList rows(const ItemList& l)
    {
        const auto records = app->parseItems(l);
        if (!records)
            return {u"(stopped)"_qs};
        QStringList texts;
        for (const ItemRecord& r : *records) {
            // Rebuilds the full path and strips the fixture folder plus its slash. Every file here
            // holds four bytes, so only folder rows have size 0 and get the trailing slash.
            const QString path = QString(r.location + r.original).mid(dir.path().size() + 1);
            texts.append((r.include ? u""_qs : u"-"_qs) + path + (r.size ? u""_qs : u"/"_qs));
        }
        return texts;
    }

    TestEngine app;
    TempFolder dir;
};

// The default order: names sort ignoring case, with digits compared as numbers, so img9 precedes
// img10 and Viewer.app comes last. Hidden entries and the folder sub are absent, while the link
// and the package appear as files.
const QStringList topFiles = {long31, long32, u"a.jpg"_qs, u"b.JPG"_qs, u"c.txt"_qs, u"img9.jpg"_qs,
                              u"img10.jpg"_qs, u"link-to-sub"_qs, u"Viewer.app"_qs};

// The names with a leading "-" (not included) on each that is not in `included`.
QStringList onlyIncluding(const QStringList& included)
{
    QStringList names;
    for (const QString& name : topFiles)
        names.append(included.contains(name) ? name : u'-' + name);
    return names;
}

QStringList without(QStringList names, const QString& name)
{
    names.removeAll(name);
    return names;
}

// Bits combined in the case table and unpacked into the four ItemList flags below.
enum Flag { LongNames = 1, Descend = 2, FolderRows = 4, ShowUnmatched = 8 };

} // namespace

TEST_F(Listing, FiltersAndFlags)
{
    const QStringList jpgs = {u"a.jpg"_qs, u"img9.jpg"_qs, u"img10.jpg"_qs};
    const struct {
        const char* what;
        QStringList types;
        QStringList extensions;
        int flags;
        QStringList expected;
    } cases[] = {
        {"no filters: every visible file directly inside", {none()}, {none()}, 0, topFiles},
        {"both lists empty: every file", {}, {}, 0, topFiles},
        {"an extension filter is exact and case-sensitive", {none()}, {u"jpg"_qs}, 0, jpgs},
        {"unmatched files shown, not included", {none()}, {u"jpg"_qs}, ShowUnmatched, onlyIncluding(jpgs)},
        {"a package is a file", {none()}, {u"app"_qs}, 0, {u"Viewer.app"_qs}},
        {"a type filter", {u"TEXT"_qs}, {none()}, 0, {u"c.txt"_qs}},
        {"an empty type matches files without one", {u"TEXT"_qs, none()}, {none()}, 0, topFiles},
        {"a text of another length reads as no type", {u"TEXTX"_qs}, {none()}, 0, without(topFiles, u"c.txt"_qs)},
        {"either filter matches", {u"TEXT"_qs}, {u"JPG"_qs}, 0, {u"b.JPG"_qs, u"c.txt"_qs}},
        {"no type list but an empty extension: nothing", {}, {none()}, 0, {}},
        {"long names alone match nothing", {none()}, {none()}, LongNames, {}},
        {"long names alone, unmatched shown", {none()}, {none()}, LongNames | ShowUnmatched, onlyIncluding({})},
        {"descent: depth first, in the subfolder's place", {none()}, {none()}, Descend,
         {long31, long32, u"a.jpg"_qs, u"b.JPG"_qs, u"c.txt"_qs, u"img9.jpg"_qs, u"img10.jpg"_qs, u"link-to-sub"_qs,
          u"sub/d.jpg"_qs, u"sub/deeper/e.jpg"_qs, u"sub/f.txt"_qs, u"Viewer.app"_qs}},
        {"folder rows: only the folders directly inside", {none()}, {none()}, FolderRows, {u"sub/"_qs}},
        {"folder rows hide unmatched files", {none()}, {none()}, FolderRows | ShowUnmatched, {u"sub/"_qs}},
        {"folder rows with long names", {none()}, {none()}, FolderRows | LongNames, {long32, u"sub/"_qs}},
        {"folder rows, descent and a filter", {none()}, {u"jpg"_qs}, FolderRows | Descend,
         {u"a.jpg"_qs, u"img9.jpg"_qs, u"img10.jpg"_qs, u"sub/"_qs, u"sub/d.jpg"_qs, u"sub/deeper/"_qs,
          u"sub/deeper/e.jpg"_qs}},
    };
    for (const auto& c : cases) {
        ItemList l = list(c.types, c.extensions);
        l.long_names_only = c.flags & LongNames;
        l.descend_all = c.flags & Descend;
        l.folder_rows = c.flags & FolderRows;
        l.show_unmatched = c.flags & ShowUnmatched;
        EXPECT_EQ(rows(l), c.expected) << c.what;
        // Each case runs again without the files' status and must give exactly the same rows.
        l.file_status = false;
        EXPECT_EQ(rows(l), c.expected) << c.what << ", without the files' status";
    }
}

// Without the files' status a listing gives the same items, each with the identity its status
// gives, only without dates and with size 0. An entry that is neither a plain file nor a link
// (a pipe, a package, which is a folder) is asked for its status all the same.
TEST_F(Listing, WithoutTheFilesStatusTheRowsAreTheSameItemsUndated)
{
    // A named pipe, an entry that is neither a plain file nor a link.
    ASSERT_EQ(mkfifo(dir.at(u"pipe"_qs).toUtf8().constData(), 0600), 0);
    const QStringList askedAllTheSame = {u"pipe"_qs, u"Viewer.app"_qs};
    ItemList l = list({none()}, {none()});
    l.descend_all = true;
    const auto dated = app->parseItems(l);
    l.file_status = false;
    const auto undated = app->parseItems(l);
    ASSERT_TRUE(dated && undated);
    ASSERT_EQ(undated->size(), dated->size());
    for (qsizetype i = 0; i < dated->size(); ++i) {
        const ItemRecord& withStatus = (*dated)[i];
        const ItemRecord& row = (*undated)[i];
        const QString path = withStatus.location + withStatus.original;
        EXPECT_EQ(std::tie(row.original, row.location, row.include),
                  std::tie(withStatus.original, withStatus.location, withStatus.include));
        // Even without status, each row carries the same identity that fileIdentity gives for its
        // path.
        EXPECT_EQ(row.listedIdentity, fileIdentity(path)) << path.toStdString();
        if (askedAllTheSame.contains(row.original)) {
            EXPECT_EQ(row, withStatus);
            continue;
        }
        // Every other row lacks both dates and has size 0.
        EXPECT_FALSE(row.creation || row.modification) << path.toStdString();
        EXPECT_EQ(row.size, 0u) << path.toStdString();
    }
}

// With folder rows and a filter of TEXT or jpg, the rows are a.jpg, c.txt, img9.jpg, img10.jpg and
// finally sub. a.jpg, set to date1970GMT, reads back as date1970, just as getFileInfo reports it.
TEST_F(Listing, RecordsCarryTheItemsInformation)
{
    setModificationTime(dir.at(u"a.jpg"_qs), app->date1970GMT);
    ItemList l = list({u"TEXT"_qs}, {u"jpg"_qs});
    l.folder_rows = true;
    const auto records = app->parseItems(l);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 5);
    const ItemRecord& file = records->front();
    EXPECT_EQ(file.original, u"a.jpg"_qs);
    EXPECT_EQ(file.location, dir.path() + u'/');
    EXPECT_EQ(file.modification, app->date1970);
    EXPECT_EQ(file.size, 4u);
    EXPECT_EQ(file.newName, u""_qs);
    const ItemRecord& folder = records->at(4);
    EXPECT_EQ(folder.original, u"sub"_qs);
    EXPECT_EQ(folder.creation, app->getFolderInfo(dir.at(u"sub"_qs)).creation);
    // A folder row gives its size as the text "-" rather than a number.
    EXPECT_EQ(folder.value(u"size"_qs), Value(u"-"_qs));
}

// Items listed directly skip the dot-file, hidden-name and invisible filtering. A missing one
// still gives a row, with date1904 and size 0.
TEST_F(Listing, ItemsGivenDirectlyAreNeverHidden)
{
    ItemList l = list({none()}, {none()});
    l.items = {dir.at(u".dot.jpg"_qs), dir.at(u"tmp"_qs), dir.at(u"invisible.jpg"_qs), dir.at(u"missing.txt"_qs)};
    EXPECT_EQ(rows(l), (QStringList{u".dot.jpg"_qs, u"tmp"_qs, u"invisible.jpg"_qs, u"missing.txt"_qs}));
    const auto records = app->parseItems(l);
    EXPECT_EQ(records->back().creation, app->date1904);
    EXPECT_EQ(records->back().size, 0u);
}

// The same folder given with a trailing slash does not match the chosen folder's text, so it
// becomes one row for itself. Given with the exact text, it is entered, and only its subfolder
// appears.
TEST_F(Listing, TheChosenFolderIsMatchedByItsExactText)
{
    ItemList l = list({none()}, {none()});
    l.folder_rows = true;
    l.items = {dir.path() + u'/'};
    const auto records = app->parseItems(l); // a row for the folder itself, which is not entered
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ(records->front().original, VOKApplication::itemName(dir.path()));
    EXPECT_FALSE(records->front().size);
    l.items = {dir.path()};
    EXPECT_EQ(rows(l), (QStringList{u"sub/"_qs}));
}

// With false, the dot file, the names listed in the hidden-names file and the invisible entry are
// left out; with true, exactly those four come back. A missing folder gives an empty optional.
TEST_F(Listing, HiddenEntriesAreLeftOut)
{
    const QStringList names = *app->directoryContents(dir.path(), false);
    for (const QString& hidden : {u".dot.jpg"_qs, u"tmp"_qs, u"invisible.jpg"_qs, u"hidden-names"_qs})
        EXPECT_FALSE(names.contains(hidden)) << hidden.toStdString();
    const QStringList all = *app->directoryContents(dir.path(), true);
    EXPECT_EQ(all.size(), names.size() + 4);
    EXPECT_TRUE(app->isVisible(dir.at(u"a.jpg"_qs)));
    EXPECT_FALSE(app->isVisible(u"/elsewhere/tmp"_qs)); // the names hide items in every folder
    EXPECT_FALSE(app->directoryContents(dir.at(u"missing"_qs), true));
}

// A trailing slash on the folder gives the same joined paths, and a missing folder gives an empty
// list.
TEST_F(Listing, ListFolderJoinsWithOneSlash)
{
    const QStringList plain = app->listFolder(dir.at(u"sub"_qs));
    EXPECT_EQ(plain, (QStringList{dir.at(u"sub/d.jpg"_qs), dir.at(u"sub/deeper"_qs), dir.at(u"sub/f.txt"_qs)}));
    EXPECT_EQ(app->listFolder(dir.at(u"sub/"_qs)), plain);
    EXPECT_EQ(app->listFolder(dir.at(u"missing"_qs)), QStringList());
}

// Without honour_stop, the listing ignores the flag and leaves it false. With honour_stop, this
// call returns nothing and leaves stopProgressBool true, yet the next identical call again lists
// all 12 rows.
TEST_F(Listing, AStopRequestIsHonouredOnlyWhenAsked)
{
    ItemList l = list({none()}, {none()});
    l.descend_all = true;
    app->stopProgressBool = false;
    EXPECT_EQ(rows(l).size(), 12);
    EXPECT_FALSE(app->stopProgressBool);

    l.honour_stop = true;
    EXPECT_FALSE(app->parseItems(l));
    EXPECT_TRUE(app->stopProgressBool);
    EXPECT_EQ(rows(l).size(), 12);
}

// A link to itself and a link back to the top folder are listed as rows but not followed, so
// descent ends.
TEST_F(Listing, LinksAreRowsAndNeverEntered)
{
    dir.link(u"sub/loop"_qs, dir.at(u"sub/loop"_qs));
    dir.link(u"sub/up"_qs, dir.path());
    ItemList l = list({none()}, {none()});
    l.items = {dir.at(u"sub"_qs)};
    l.chosen_folder = dir.at(u"sub"_qs);
    l.descend_all = true;
    EXPECT_EQ(rows(l), (QStringList{u"sub/d.jpg"_qs, u"sub/deeper/e.jpg"_qs, u"sub/f.txt"_qs, u"sub/loop"_qs,
                                    u"sub/up"_qs}));
}

// With mode 0 the subfolder cannot be read, so descent gives only the top files. Permissions are
// restored afterwards so the folder is readable again.
TEST_F(Listing, UnreadableFoldersGiveNoRows)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    chmod(textToFileName(dir.at(u"sub"_qs)).constData(), 0);
    ItemList l = list({none()}, {none()});
    l.descend_all = true;
    EXPECT_EQ(rows(l), topFiles);
    chmod(textToFileName(dir.at(u"sub"_qs)).constData(), 0755);
}

// fromList reads nine positions in order: items, type codes and extensions, then five flags, then
// the chosen folder. The flags accept a bool, the text "yes" and integers: 0 reads as false, 2 as
// true, and an empty Value as false. Eight positions throw std::out_of_range, and a text where a
// list belongs throws Exception.
TEST(ItemList, ReadsTheNinePositions)
{
    const ValueList values = {ValueList{u"/a"_qs}, ValueList{u""_qs}, ValueList{u"jpg"_qs}, Value::fromBool(true),
                              Value(u"yes"_qs),   Value::fromInt(0),  Value::fromInt(2),    Value(),
                              Value(u"/a"_qs)};
    const ItemList l = ItemList::fromList(values);
    EXPECT_EQ(l.items, QStringList{u"/a"_qs});
    EXPECT_EQ(l.typeCodes, QStringList{u""_qs});
    EXPECT_EQ(l.extensions, QStringList{u"jpg"_qs});
    EXPECT_TRUE(l.long_names_only && l.descend_all && l.show_unmatched);
    EXPECT_FALSE(l.folder_rows || l.honour_stop);
    EXPECT_EQ(l.chosen_folder, u"/a"_qs);

    EXPECT_THROW(ItemList::fromList(values.first(8)), std::out_of_range);
    ValueList notAList = values;
    notAList[1] = Value(u"TEXT"_qs);
    EXPECT_THROW(ItemList::fromList(notAList), Exception);
}

// A code matches when a text in the list is exactly its four characters, compared with case. Code
// 0 matches an empty text and also a text of another length, while an empty list matches nothing.
TEST(FileTypeCode, MatchesCodesOfFourCharacters)
{
    EXPECT_TRUE(VOKApplication::fileTypeCode(0x54455854, {u"JPEG"_qs, u"TEXT"_qs}));
    EXPECT_FALSE(VOKApplication::fileTypeCode(0x54455854, {u"text"_qs}));
    EXPECT_TRUE(VOKApplication::fileTypeCode(0, {u""_qs}));
    EXPECT_TRUE(VOKApplication::fileTypeCode(0, {u"TEX"_qs}));
    EXPECT_FALSE(VOKApplication::fileTypeCode(0, {}));
}

// A name that is not valid UTF-8 and one holding a newline must survive both listing and renaming.
// Each row's original maps back to the same file, and the renamed file keeps its content.
TEST(NamesAsBytes, ListedAndRenamedWithoutLoss)
{
    TestEngine app;
    TempFolder dir;
    const QString notUtf8 = fileNameToText(QByteArray("caf\xe9.jpg"));
    dir.file(notUtf8, "1");
    dir.file(u"two\nlines.jpg"_qs, "2");
    ItemList l;
    l.items = {dir.path()};
    // A single null entry in both lists, which lists every file.
    l.typeCodes = l.extensions = {QString()};
    l.chosen_folder = dir.path();
    const auto records = app->parseItems(l);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2);
    for (const ItemRecord& r : *records) {
        const QString renamed = r.original + u".renamed"_qs;
        EXPECT_TRUE(app->renameFile(r.location + r.original, r.location + renamed));
        EXPECT_EQ(dir.content(renamed), r.original == notUtf8 ? "1" : "2");
    }
    EXPECT_TRUE(dir.exists(fileNameToText(QByteArray("caf\xe9.jpg.renamed"))));
}
