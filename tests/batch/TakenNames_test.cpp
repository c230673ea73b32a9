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
    ItemRecord listed;
    listed.original = u"listed.txt"_s;
    listed.location = folder.path();
    listed.include = true;
    ItemRecord leftOut = listed;
    leftOut.original = u"left-out.txt"_s;
    leftOut.include = false;
    const ItemRecords rows{listed, leftOut};
    const TakenNameCheck taken = takenNameCheck(rows);

    struct Case {
        const char* what;
        QString location;
        QString name;
        bool taken;
    };
    const Case cases[] = {
        {"an item outside the listing", folder.path(), u"unlisted.txt"_s, true},
        {"a folder", folder.path(), u"sub"_s, true},
        {"the item of a row left out", folder.path(), u"left-out.txt"_s, true},
        {"the item of an included row, which moves", folder.path(), u"listed.txt"_s, false},
        {"no item", folder.path(), u"free.txt"_s, false},
        {"in a folder that is not there", folder.path() + u"gone/"_s, u"unlisted.txt"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(taken(c.location, c.name), c.taken) << c.what;
}

} // namespace
