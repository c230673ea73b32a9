// Which names a naming run must pass over: those of items the batch leaves where they are.
#include "batch/TakenNames.h"
#include "tests/batch/BatchFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TakenNamesTest, ANameIsTakenByAnItemThatNoIncludedRowMoves)
{
    BatchFolder folder;
    folder.addFiles({u"listed.txt"_s, u"left-out.txt"_s, u"unlisted.txt"_s});
    folder.addFolder(u"sub"_s);
    folder.addFiles({u"sub/held.txt"_s, u"sub/moving.txt"_s});
    ItemRecord listed;
    listed.original = u"listed.txt"_s;
    listed.location = folder.path();
    // include marks whether a row takes part in the batch; the other records copy this one and
    // change only what differs.
    listed.include = true;
    ItemRecord leftOut = listed;
    leftOut.original = u"left-out.txt"_s;
    leftOut.include = false;
    ItemRecord inSubfolder = listed;
    inSubfolder.original = u"moving.txt"_s;
    inSubfolder.location = folder.path() + u"sub/"_s;
    // listed.txt and sub/moving.txt belong to included rows, left-out.txt belongs to a row that is
    // not included, and unlisted.txt and sub/held.txt have no row at all.
    const ItemRecords rows{listed, leftOut, inSubfolder};
    // The check answers, for a folder and a name, whether an item the batch leaves in place holds
    // that name.
    const TakenNameCheck taken = takenNameCheck(rows);

    struct Case {
        const char* what;
        QString location;
        QString name;
        bool taken;
    };
    // A name with a slash is looked up in the subfolder it leads into and matched against the rows
    // there, and a folder that does not exist holds nothing.
    const Case cases[] = {
        {"an item outside the listing", folder.path(), u"unlisted.txt"_s, true},
        {"a folder", folder.path(), u"sub"_s, true},
        {"the item of a row left out", folder.path(), u"left-out.txt"_s, true},
        {"the item of an included row, which moves", folder.path(), u"listed.txt"_s, false},
        {"no item", folder.path(), u"free.txt"_s, false},
        {"in a folder that is not there", folder.path() + u"gone/"_s, u"unlisted.txt"_s, false},
        // A new name that leads into a subfolder, as with folders made from "/".
        {"an item in the subfolder a new name leads into", folder.path(), u"sub/held.txt"_s, true},
        {"the item of an included row in that subfolder, which moves", folder.path(), u"sub/moving.txt"_s, false},
        {"in a subfolder that is not there yet", folder.path(), u"new/held.txt"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(taken(c.location, c.name), c.taken) << c.what;
}

} // namespace
