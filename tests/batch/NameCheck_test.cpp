/*
 * Checks faultOfNewName, which judges a new name against the old one and gives the reason it
 * cannot be used, or none. One table pairs names with the fault expected. The other lists names
 * that must pass, chiefly around the 255-byte limit, stray UTF-16 halves, escaped bytes and names
 * that would become hidden.
 */
#include "batch/NameCheck.h"

#include "platform/FileNames.h"

#include <gtest/gtest.h>

namespace {

// Turns raw bytes into the text form used for file names, so a case can name bytes that are not
// UTF-8.
QString named(const QByteArray& bytes)
{
    return fileNameToText(bytes);
}

struct FaultCase {
    const char* what;
    QString oldName;
    QString newName;
    ReasonId fault;
};

TEST(NameCheck, RefusesWhatNoFileNameCanBe)
{
    const QString strayHalf(QChar(char16_t(0xD800)));
    // Lengths count UTF-8 bytes, not characters: 128 two-byte characters make 256 bytes and 86
    // three-byte ones make 258, both over the limit. A leading dot is refused as BecomesHidden
    // only where the old name had none; ".." stays a DotName even from a hidden name.
    const FaultCase cases[] = {
        {"empty", QStringLiteral("a"), QString(), ReasonId::EmptyName},
        {"dot", QStringLiteral("a"), QStringLiteral("."), ReasonId::DotName},
        {"dot dot", QStringLiteral(".a"), QStringLiteral(".."), ReasonId::DotName},
        {"slash inside", QStringLiteral("a"), QStringLiteral("a/b"), ReasonId::SlashInName},
        {"slash alone", QStringLiteral("a"), QStringLiteral("/"), ReasonId::SlashInName},
        {"NUL", QStringLiteral("a"), QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), ReasonId::NulInName},
        {"256 bytes", QStringLiteral("a"), QString(256, u'x'), ReasonId::NameTooLong},
        {"128 characters of 2 bytes", QStringLiteral("a"), QString(128, u'\u00e9'), ReasonId::NameTooLong},
        {"86 characters of 3 bytes", QStringLiteral("a"), QString(86, u'\u20ac'), ReasonId::NameTooLong},
        {"a stray high half", QStringLiteral("b.txt"), strayHalf + QStringLiteral(".txt"), ReasonId::NotAFileName},
        {"a stray low half below the escapes", QStringLiteral("b"), QString(QChar(char16_t(0xDC41))),
         ReasonId::NotAFileName},
        {"escapes that spell a character", QStringLiteral("b"), named("\xc3") + named("\xa9"),
         ReasonId::NotAFileName},
        {"extension alone", QStringLiteral("IMG_7.JPG"), QStringLiteral(".JPG"), ReasonId::BecomesHidden},
        {"dot first", QStringLiteral("notes.md"), QStringLiteral(".notes.md"), ReasonId::BecomesHidden},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faultOfNewName(c.oldName, c.newName), c.fault) << c.what;
}

TEST(NameCheck, AcceptsEveryOtherName)
{
    // These pass the limit exactly: 127 two-byte characters plus an x, and 85 three-byte ones, are
    // both 255 bytes, and 255 bytes that are not UTF-8 count one byte each. A hidden old name may
    // take another leading dot.
    const std::pair<QString, QString> accepted[] = {
        {QStringLiteral("a.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral(".x"), QStringLiteral("...")},
        {QStringLiteral(".profile"), QStringLiteral(".hidden")},
        {QStringLiteral("a"), QStringLiteral(" ")},
        {QStringLiteral("a"), QStringLiteral("line\nbreak")},
        {QStringLiteral("a"), QString(255, u'x')},
        {QStringLiteral("a"), QString(127, u'\u00e9') + u'x'},            // 255 bytes
        {QStringLiteral("a"), QString(85, u'\u20ac')},                    // 255 bytes, 3 for each character
        {QStringLiteral("a"), named(QByteArray(255, char(0xe9)))},        // 255 bytes that are not UTF-8
        {QStringLiteral("a"), named("X\xff.TXT")},                        // an escape kept through a rule
        {QStringLiteral("a"), QStringLiteral("\U0001F600.png")},          // a character pair
    };
    for (const auto& [oldName, newName] : accepted)
        EXPECT_FALSE(faultOfNewName(oldName, newName)) << qPrintable(newName.left(20));
}

} // namespace
