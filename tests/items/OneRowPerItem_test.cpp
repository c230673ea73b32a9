// One row per item: paths that lead to the same entry of a folder, however spelled, give one row.
#include "items/Listing.h"
#include "platform/FileNames.h"
#include "tests/QtPrinters.h"
#include "tests/items/ItemsFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A folder of two images and a hard link to one of them, and a link to the folder.
class OneRowPerItem : public ::testing::Test {
protected:
    OneRowPerItem()
    {
        dir.folder(u"images"_qs);
        dir.file(u"images/abc.png"_qs, "data");
        dir.file(u"images/def.png"_qs, "data");
        link(textToFileName(dir.at(u"images/abc.png"_qs)).constData(),
             textToFileName(dir.at(u"images/same-file.png"_qs)).constData());
        dir.link(u"shortcut"_qs, dir.at(u"images"_qs));
    }

    // The rows of `paths` (below the folder) as the names of their items, in order.
    QStringList rows(const QStringList& paths)
    {
        QStringList full;
        for (const QString& path : paths)
            full.append(dir.at(path));
        const ListedRows listed = listRows(*engine, full, {}, ProgressSink::none());
        QStringList names;
        for (const ItemRecord& row : listed.rows.value())
            names.append(row.original);
        return names;
    }

    TestEngine engine;
    TempFolder dir;
};

} // namespace

TEST_F(OneRowPerItem, PathsToOneItemGiveOneRow)
{
    const QStringList folder = {u"abc.png"_qs, u"def.png"_qs, u"same-file.png"_qs};
    const struct {
        const char* what;
        QStringList paths;
        QStringList rows;
    } cases[] = {
        {"a file beside its folder", {u"images"_qs, u"images/abc.png"_qs}, folder},
        {"the file before its folder: its row stays first",
         {u"images/def.png"_qs, u"images"_qs}, {u"def.png"_qs, u"abc.png"_qs, u"same-file.png"_qs}},
        {"the file spelled another way", {u"images"_qs, u"images/../images/./abc.png"_qs}, folder},
        {"the file through a link to its folder", {u"images"_qs, u"shortcut/abc.png"_qs}, folder},
        {"a folder given twice", {u"images"_qs, u"shortcut/"_qs}, folder},
        {"a file given twice", {u"images/abc.png"_qs, u"images/abc.png"_qs}, {u"abc.png"_qs}},
        {"hard links of one file are two entries, two items",
         {u"images/abc.png"_qs, u"images/same-file.png"_qs}, {u"abc.png"_qs, u"same-file.png"_qs}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.paths), c.rows) << c.what;
}
