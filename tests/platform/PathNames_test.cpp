/*
 * Tables lastPathComponent against trailing slashes, a bare root, a doubled root, a relative name
 * and an empty string: trailing slashes are dropped, and a path made only of slashes gives "/".
 */
#include "tests/QtPrinters.h"
#include "platform/PathNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PathNamesTest, LastPathComponent)
{
    const std::pair<QString, QString> cases[] = {
        {u"/Users/me/Trip/"_s, u"Trip"_s}, {u"/a/b.jpg"_s, u"b.jpg"_s}, {u"b.jpg"_s, u"b.jpg"_s},
        {u"scratch///"_s, u"scratch"_s},   {u"/"_s, u"/"_s},            {u"//"_s, u"/"_s},
        {QString(), QString()},            {u"/a"_s, u"a"_s},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(lastPathComponent(path), expected) << path.toStdString();
}
