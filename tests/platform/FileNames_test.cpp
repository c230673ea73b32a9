/*
 * Checks the conversion between file name bytes and text. Valid UTF-8 decodes as usual, every byte
 * sequence survives the round trip, and a byte that is not valid UTF-8 becomes a lone surrogate.
 */
#include "platform/FileNames.h"

#include <gtest/gtest.h>

TEST(FileNames, ValidUtf8DecodesAsText)
{
    EXPECT_EQ(fileNameToText(QByteArray("caf\xc3\xa9 \xf0\x9f\x93\xb7.jpg")), QStringLiteral("caf\u00e9 \U0001F4F7.jpg"));
}

TEST(FileNames, EveryByteSequenceRoundTrips)
{
    const QByteArray names[] = {
        QByteArray("plain.txt"),
        QByteArray("latin1-\xe9t\xe9.jpg"),        // Latin-1 bytes, not UTF-8
        QByteArray("cut-\xc3"),                   // truncated sequence at the end
        QByteArray("overlong-\xc0\xaf"),          // overlong "/"
        QByteArray("surrogate-\xed\xa0\x80"),     // an encoded surrogate is not valid UTF-8
        QByteArray("line\nbreak"),
        QByteArray("\xff\xfe\x80"),
    };
    for (const auto& name : names) {
        const QString text = fileNameToText(name);
        // The bytes are printed as hex on failure, since raw they would not show.
        EXPECT_EQ(textToFileName(text), name) << name.toHex().constData();
    }
}

TEST(FileNames, InvalidBytesBecomeLoneSurrogates)
{
    const QString text = fileNameToText(QByteArray("a\xe9z"));
    ASSERT_EQ(text.size(), 3);
    // The byte 0xE9 becomes U+DCE9, a low surrogate whose low byte is the byte itself.
    EXPECT_EQ(text[1].unicode(), 0xDCE9);
}
