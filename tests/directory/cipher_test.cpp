/*
 * Pins the packet cipher to known tables and packets, then checks its general rules over random
 * keys and lengths. A key is expanded into a table, and what follows the packet's clear bytes is
 * XORed word by word with that table and the previous encrypted word. Key zero means no
 * encryption. Encrypting and decrypting change the array in place, so a test that needs the
 * plaintext afterwards keeps a copy.
 */
#include "directory/VieCipher.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// The server's answer to client key 0x92345678, with its known table and packets.
constexpr qint32 VectorKey = 0x6DCBA988;

struct TableRow
{
    qint32 key;
    QByteArray firstBytes;
};

TEST(VieCipher, TableIsDrawnFromTheKey)
{
    const TableRow rows[] = {
        {VectorKey, QByteArray::fromHex("8358ff2c723ec1af19e9dd9eb2d719f8")},
        // Negative keys divide truncating toward zero; flooring would give b2 1d ...
        {-1683922411, QByteArray::fromHex("b31d57d32020c126")},
        {-1, QByteArray::fromHex("d3bec650b93008de")},
        {std::numeric_limits<qint32>::min(), QByteArray::fromHex("d3bec650b93008de")},
        {std::numeric_limits<qint32>::max(), QByteArray::fromHex("7b00b88b93dd33ea")},
    };
    for (const TableRow& row : rows) {
        SCOPED_TRACE(row.key);
        const QByteArray table = VieCipher(row.key).tableBytes();
        // 520 bytes are 130 words of four bytes; longer packets start over at the first word.
        ASSERT_EQ(table.size(), 520);
        EXPECT_EQ(table.first(row.firstBytes.size()).toHex(), row.firstBytes.toHex());
    }
}

struct PacketRow
{
    const char* what;
    QByteArray plain;
    QByteArray encrypted;
    // The count that the packet's first byte implies, for the calls that pass it explicitly: 2
    // after a leading 00, 1 after the 01 used here.
    qsizetype clearBytes;
};

// The first word has no encrypted word before it and takes the key instead: table bytes 83 58 ff
// 2c XOR key bytes 88 a9 cb 6d give 0b f1 34 41 over zero plaintext. The next word combines 72 3e
// c1 af, that 0b f1 34 41 and the plaintext 01 00 00 00 into 78 cf f5 ee. The single byte left
// over uses only the low bytes, 19 ^ 78 = 61.
const PacketRow KnownPackets[] = {
    {"core packet, two bytes in clear", QByteArray::fromHex("0003000000000100000000"),
     QByteArray::fromHex("00030bf1344178cff5ee61"), 2},
    {"game packet, one byte in clear", QByteArray::fromHex("0100000000"),
     QByteArray::fromHex("010bf13441"), 1},
};

TEST(VieCipher, KnownPacketsEncryptAndDecrypt)
{
    const VieCipher cipher(VectorKey);
    for (const PacketRow& row : KnownPackets) {
        SCOPED_TRACE(row.what);
        QByteArray packet = row.plain;
        cipher.encrypt(packet);
        EXPECT_EQ(packet.toHex(), row.encrypted.toHex());
        cipher.decrypt(packet);
        EXPECT_EQ(packet.toHex(), row.plain.toHex());
    }
}

TEST(VieCipher, DecryptUndoesEncryptForAnyKeyAndLength)
{
    // The fixed seed makes a failure repeatable. The first five rounds take the edge keys, the
    // other 295 random ones.
    QRandomGenerator random(20240611);
    const qint32 fixedKeys[] = {1, -1, std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max(), -1683922411};
    for (int round = 0; round < 300; ++round) {
        const qint32 key = round < 5 ? fixedKeys[round] : static_cast<qint32>(random.generate());
        // Up to 700 bytes, so some packets run past the 130 table words and wrap.
        QByteArray plain(random.bounded(0, 701), '\0');
        for (char& byte : plain) {
            byte = static_cast<char>(random.bounded(256));
        }
        SCOPED_TRACE(u"key %1, %2 bytes"_s.arg(key).arg(plain.size()).toStdString());
        const VieCipher cipher(key);
        QByteArray packet = plain;
        cipher.encrypt(packet);
        ASSERT_EQ(packet.size(), plain.size());
        // A packet can be shorter than its clear count, and first() must not be asked for more
        // bytes than there are.
        EXPECT_EQ(packet.first(qMin<qsizetype>(packet.size(), VieCipher::clearBytesOf(plain))),
                  plain.first(qMin<qsizetype>(plain.size(), VieCipher::clearBytesOf(plain))));
        // Above six bytes at least one whole word follows the clear bytes; in a shorter packet the
        // few encrypted bytes could equal the plaintext by chance.
        if (plain.size() > 6) {
            EXPECT_NE(packet, plain);
        }
        cipher.decrypt(packet);
        EXPECT_EQ(packet, plain);
    }
}

TEST(VieCipher, KeyZeroAndTinyPacketsStayAsTheyAre)
{
    const QByteArray packets[] = {QByteArray(), "\x00"_ba, "\x00\x03"_ba, "\x05"_ba,
                                  QByteArray::fromHex("0003000000000100000000")};
    const VieCipher none(0);
    const VieCipher some(VectorKey);
    for (const QByteArray& plain : packets) {
        SCOPED_TRACE(plain.toHex().toStdString());
        QByteArray packet = plain;
        none.encrypt(packet);
        none.decrypt(packet);
        EXPECT_EQ(packet, plain);
        // A packet no longer than its clear bytes has nothing to encrypt, even under a nonzero
        // key. The eleven-byte packet does not meet this condition and is tried with key zero
        // only.
        if (plain.size() <= VieCipher::clearBytesOf(plain)) {
            some.encrypt(packet);
            EXPECT_EQ(packet, plain);
        }
    }
}

TEST(VieCipher, LongPacketsWrapToTheTableStart)
{
    // Zero plaintext makes each word C[i] = T[i] ^ C[i - 1], so word 130 shows which table
    // word it used.
    const VieCipher cipher(VectorKey);
    // Two clear bytes and 131 words make 526 bytes, just enough for one whole word past the
    // table's 130. Word 130 sits at offset 522 and must use table word 130 - 130 = 0.
    QByteArray packet(2 + 4 * 131, '\0');
    cipher.encrypt(packet);
    const QByteArray table = cipher.tableBytes();
    const auto word = [](const QByteArray& bytes, qsizetype offset) -> quint32 {
        return qFromLittleEndian<quint32>(bytes.constData() + offset);
    };
    EXPECT_EQ(word(packet, 2 + 4 * 130), word(table, 0) ^ word(packet, 2 + 4 * 129));
}

TEST(VieCipher, GivenClearBytesWinOverThePacketsFirstByte)
{
    const VieCipher cipher(VectorKey);
    for (const PacketRow& row : KnownPackets) {
        SCOPED_TRACE(row.what);
        QByteArray packet = row.plain;
        cipher.encrypt(packet, row.clearBytes);
        EXPECT_EQ(packet.toHex(), row.encrypted.toHex());
        cipher.decrypt(packet, row.clearBytes);
        EXPECT_EQ(packet.toHex(), row.plain.toHex());
    }
    QByteArray packet = KnownPackets[0].plain;
    // One clear byte forced on a packet that would have two moves the start of encryption to byte
    // 1, where 03 ^ 83 ^ 88 gives 08.
    cipher.encrypt(packet, 1);
    EXPECT_EQ(packet.first(1), KnownPackets[0].plain.first(1));
    EXPECT_NE(packet.at(1), KnownPackets[0].plain.at(1));
}

TEST(VieCipher, ARekeyedCipherFollowsTheLastKey)
{
    VieCipher cipher(VectorKey);
    QByteArray packet = KnownPackets[0].plain;
    cipher.encrypt(packet);
    EXPECT_EQ(packet.toHex(), KnownPackets[0].encrypted.toHex());
    cipher.decrypt(packet);
    EXPECT_EQ(packet.toHex(), KnownPackets[0].plain.toHex());

    cipher = VieCipher(0);
    cipher.encrypt(packet);
    EXPECT_EQ(packet.toHex(), KnownPackets[0].plain.toHex());
}

TEST(VieCipher, ClientKeysHaveTheHighBitSet)
{
    QList<qint32> keys;
    for (int i = 0; i < 64; ++i) {
        keys.append(VieCipher::newClientKey());
        EXPECT_LT(keys.last(), 0);
    }
    // std::unique drops only neighbouring repeats, so the keys are sorted first. At least 61 of
    // the 64 must differ, which leaves room for a rare chance repeat.
    std::sort(keys.begin(), keys.end());
    EXPECT_GT(std::unique(keys.begin(), keys.end()) - keys.begin(), 60);
}

} // namespace
} // namespace zonarium
