#include "batch/NameCheck.h"

#include "platform/FileNames.h"

#include <gtest/gtest.h>

TEST(NameCheck, RefusesWhatNoFileNameCanBe)
{
    const QString refused[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("a/b"),
        QStringLiteral("/"),
        QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"),
        QString(256, u'x'),
        QString(128, u'\u00e9'), // 128 characters, but 256 bytes in UTF-8
    };
    for (const QString& name : refused) {
        const auto reason = refusalOfName(name);
        ASSERT_TRUE(reason) << qPrintable(name.left(20));
        EXPECT_FALSE(reason->isEmpty());
    }
}

TEST(NameCheck, AcceptsEveryOtherName)
{
    const QString accepted[] = {
        QStringLiteral("photo.jpg"),
        QStringLiteral("..."),
        QStringLiteral(".hidden"),
        QStringLiteral(" "),
        QStringLiteral("line\nbreak"),
        QString(255, u'x'),
        QString(127, u'\u00e9') + u'x',                  // 255 bytes
        fileNameToText(QByteArray(255, char(0xe9))),      // 255 bytes that are not UTF-8
    };
    for (const QString& name : accepted)
        EXPECT_FALSE(refusalOfName(name)) << qPrintable(name.left(20));
}

TEST(NameCheck, ReasonsSayWhatIsWrong)
{
    EXPECT_EQ(*refusalOfName(QString()), QStringLiteral("The new name is empty."));
    EXPECT_TRUE(refusalOfName(QStringLiteral("a/b"))->contains(QStringLiteral("\"/\"")));
    EXPECT_TRUE(refusalOfName(QString(256, u'x'))->contains(QStringLiteral("255 bytes")));
}
