/*
 * Checks that Windows-1252 decoding and encoding undo each other for all 256 byte values, and that
 * text the code page lacks turns into question marks. The table of single characters is needed
 * beside the round trip, which would still pass if both directions shared the same wrong mapping.
 * fitsCp1252 is held against the encoder: true for decoded bytes, false in each row where the
 * encoder puts a '?'.
 */
#include "core/Cp1252.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

TEST(Cp1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte) {
        all[byte] = static_cast<char>(byte);
    }
    const QString text = decodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(fitsCp1252(text));
    EXPECT_EQ(encodeCp1252(text), all);
}

struct CharRow
{
    unsigned char byte;
    char16_t character;
};

class Cp1252Chars : public testing::TestWithParam<CharRow>
{
};

TEST_P(Cp1252Chars, MapBothWays)
{
    // A count and a character make a one-byte array even for the 0x00 row, where a C string would
    // come out empty.
    const QByteArray byte(1, static_cast<char>(GetParam().byte));
    const QString character(QChar(GetParam().character));
    EXPECT_EQ(decodeCp1252(byte), character);
    EXPECT_EQ(encodeCp1252(character), byte);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp1252Chars,
    testing::Values(CharRow{0x00, 0x0000}, CharRow{0x41, u'A'}, CharRow{0x7F, 0x007F},
                    CharRow{0x80, 0x20AC}, CharRow{0x81, 0x0081}, CharRow{0x8A, 0x0160},
                    CharRow{0x8D, 0x008D}, CharRow{0x8F, 0x008F}, CharRow{0x90, 0x0090},
                    CharRow{0x93, 0x201C}, CharRow{0x9D, 0x009D}, CharRow{0x9F, 0x0178},
                    CharRow{0xA0, 0x00A0}, CharRow{0xFE, 0x00FE}, CharRow{0xFF, 0x00FF}));

TEST(Cp1252, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    struct Row
    {
        QString text;
        QByteArray bytes;
    };
    // With 63 letters in front, the high surrogate has index 63, the last of the first block, and
    // the low one index 64. After 200 letters the last character lies at offset 8 of the fourth
    // block.
    const Row rows[] = {
        {QString(QChar(0x4E2D)), QByteArray("?")},
        // The Latin-1 controls that Windows-1252 puts printable characters on.
        {QString(QChar(0x0080)) + QChar(0x009F), QByteArray("??")},
        // One character outside the BMP is one '?', not one per UTF-16 unit.
        {QStringLiteral(u"a\U0001F600b"), QByteArray("a?b")},
        {QString(QChar(0xD800)) + u'x', QByteArray("?x")},
        // Long texts go in blocks of 64; a pair across a block's end is still one '?'.
        {QString(63, u'a') + u"\U0001F600b"_s, QByteArray(63, 'a') + QByteArray("?b")},
        {QString(200, u'a') + QChar(0x4E2D), QByteArray(200, 'a') + QByteArray("?")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(encodeCp1252(row.text), row.bytes) << row.text.toStdString();
        EXPECT_FALSE(fitsCp1252(row.text));
    }
}

} // namespace
} // namespace zonarium
