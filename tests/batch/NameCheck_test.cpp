#include "batch/NameCheck.h"

#include "platform/FileNames.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString named(const QByteArray& bytes)
{
    return fileNameToText(bytes);
}

struct FaultCase {
    const char* what;
    QString oldName;
    QString newName;
    NameFault fault;
};

TEST(NameCheck, RefusesWhatNoFileNameCanBe)
{
    const QString strayHalf(QChar(char16_t(0xD800)));
    const FaultCase cases[] = {
        {"empty", QStringLiteral("a"), QString(), NameFault::Empty},
        {"dot", QStringLiteral("a"), QStringLiteral("."), NameFault::DotOrDotDot},
        {"dot dot", QStringLiteral(".a"), QStringLiteral(".."), NameFault::DotOrDotDot},
        {"slash inside", QStringLiteral("a"), QStringLiteral("a/b"), NameFault::Slash},
        {"slash alone", QStringLiteral("a"), QStringLiteral("/"), NameFault::Slash},
        {"NUL", QStringLiteral("a"), QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), NameFault::Nul},
        {"256 bytes", QStringLiteral("a"), QString(256, u'x'), NameFault::TooLong},
        {"128 characters of 2 bytes", QStringLiteral("a"), QString(128, u'\u00e9'), NameFault::TooLong},
        {"a stray high half", QStringLiteral("b.txt"), strayHalf + QStringLiteral(".txt"), NameFault::NotAFileName},
        {"a stray low half below the escapes", QStringLiteral("b"), QString(QChar(char16_t(0xDC41))),
         NameFault::NotAFileName},
        {"escapes that spell a character", QStringLiteral("b"), named("\xc3") + named("\xa9"),
         NameFault::NotAFileName},
        {"extension alone", QStringLiteral("IMG_7.JPG"), QStringLiteral(".JPG"), NameFault::BecomesHidden},
        {"dot first", QStringLiteral("notes.md"), QStringLiteral(".notes.md"), NameFault::BecomesHidden},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faultOfNewName(c.oldName, c.newName), c.fault) << c.what;
}

TEST(NameCheck, AcceptsEveryOtherName)
{
    const std::pair<QString, QString> accepted[] = {
        {QStringLiteral("a.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral(".x"), QStringLiteral("...")},
        {QStringLiteral(".profile"), QStringLiteral(".hidden")},
        {QStringLiteral("a"), QStringLiteral(" ")},
        {QStringLiteral("a"), QStringLiteral("line\nbreak")},
        {QStringLiteral("a"), QString(255, u'x')},
        {QStringLiteral("a"), QString(127, u'\u00e9') + u'x'},            // 255 bytes
        {QStringLiteral("a"), named(QByteArray(255, char(0xe9)))},        // 255 bytes that are not UTF-8
        {QStringLiteral("a"), named("X\xff.TXT")},                        // an escape kept through a rule
        {QStringLiteral("a"), QStringLiteral("\U0001F600.png")},          // a character pair
    };
    for (const auto& [oldName, newName] : accepted)
        EXPECT_FALSE(faultOfNewName(oldName, newName)) << qPrintable(newName.left(20));
}

TEST(NameCheck, EveryFaultHasItsOwnReason)
{
    const NameFault faults[] = {NameFault::Empty,        NameFault::DotOrDotDot, NameFault::Slash,
                                NameFault::Nul,          NameFault::NotAFileName, NameFault::TooLong,
                                NameFault::BecomesHidden};
    QStringList reasons;
    for (NameFault fault : faults)
        reasons.append(reasonOf(fault));
    EXPECT_EQ(QSet<QString>(reasons.cbegin(), reasons.cend()).size(), std::size(faults));
    EXPECT_EQ(reasons[0], QStringLiteral("The new name is empty."));
    EXPECT_TRUE(reasons[2].contains(QStringLiteral("\"/\"")));
    EXPECT_TRUE(reasons[5].contains(QStringLiteral("255 bytes")));
    EXPECT_TRUE(reasons[6].contains(QStringLiteral("hide")));
    EXPECT_EQ(refusalOfName(QStringLiteral("IMG_7.JPG"), QStringLiteral(".JPG")), reasons[6]);
    EXPECT_FALSE(refusalOfName(QStringLiteral("IMG_7.JPG"), QStringLiteral("7.JPG")));
}

} // namespace
