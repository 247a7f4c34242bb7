/*
 * Checks the conversions between raw packet bytes and the integers, address text and strings made
 * from them. Each test except the round trip walks a table of inputs with their expected results,
 * and traces the input as hex so that a failing row can be told apart. The tests share no state,
 * so their order does not matter.
 */
#include "directory/ByteText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <limits>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

struct IntegerRow
{
    QByteArray bytes;
    qint16 value;
};

TEST(ByteText, BytesToIntegerReadsSignedLittleEndian)
{
    // The _ba literals keep embedded zero bytes. Missing high bytes count as zero, so 05 alone
    // gives 5 and empty input gives 0; of three bytes only the first two are read, 01 02 giving
    // 0x0201.
    const IntegerRow rows[] = {
        {"\xFF\xFF"_ba, -1},         {"\x88\x13"_ba, 5000}, {"\xFF\x7F"_ba, 32767},
        {"\x00\x80"_ba, -32768},     {QByteArray(), 0},     {"\x05"_ba, 5},
        {"\x01\x02\x03"_ba, 0x0201},
    };
    for (const IntegerRow& row : rows) {
        SCOPED_TRACE(row.bytes.toHex().toStdString());
        EXPECT_EQ(bytesToInteger(row.bytes), row.value);
    }
}

struct LongRow
{
    QByteArray bytes;
    qint32 value;
};

TEST(ByteText, BytesToLongReadsSignedLittleEndian)
{
    // Two bytes leave the upper half zero: 88 13 is 0x1388, or 5000. The fifth byte 99 is ignored.
    const LongRow rows[] = {
        {"\x01\x00\x00\x00"_ba, 1},
        {"\xFF\xFF\xFF\xFF"_ba, -1},
        {"\x00\x00\x00\x80"_ba, std::numeric_limits<qint32>::min()},
        {"\xFF\xFF\xFF\x7F"_ba, std::numeric_limits<qint32>::max()},
        {"\x78\x56\x34\x12\x99"_ba, 0x12345678},
        {"\x88\x13"_ba, 5000},
        {QByteArray(), 0},
    };
    for (const LongRow& row : rows) {
        SCOPED_TRACE(row.bytes.toHex().toStdString());
        EXPECT_EQ(bytesToLong(row.bytes), row.value);
    }
}

TEST(ByteText, LongToBytesAndBackIsIdentity)
{
    EXPECT_EQ(longToBytes(0), QByteArray(4, '\0'));
    EXPECT_EQ(longToBytes(0x12345678), "\x78\x56\x34\x12"_ba);
    // The values lie around the one-byte and two-byte borders and at both ends of the range, where
    // a lost byte or a wrong sign would show.
    const qint32 values[] = {0,
                             1,
                             -1,
                             255,
                             256,
                             -256,
                             5000,
                             32767,
                             -32768,
                             65536,
                             0x7F00,
                             0x12345678,
                             -123456789,
                             std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max()};
    for (qint32 value : values) {
        SCOPED_TRACE(value);
        const QByteArray bytes = longToBytes(value);
        EXPECT_EQ(bytes.size(), 4);
        EXPECT_EQ(bytesToLong(bytes), value);
        EXPECT_EQ(longToBytes(bytesToLong(bytes)), bytes);
    }
}

struct AddressRow
{
    QByteArray bytes;
    QString address;
};

TEST(ByteText, LongToIPJoinsBytesInStoredOrder)
{
    // C0 A8 00 0A is read as 0x0A00A8C0, and the text starts from the lowest byte, so the stored
    // order comes back.
    const AddressRow rows[] = {
        {"\xC0\xA8\x00\x0A"_ba, u"192.168.0.10"_s},
        {"\x7F\x00\x00\x01"_ba, u"127.0.0.1"_s},
        {QByteArray(4, '\0'), u"0.0.0.0"_s},
        {"\xFF\xFF\xFF\xFF"_ba, u"255.255.255.255"_s},
    };
    for (const AddressRow& row : rows) {
        SCOPED_TRACE(row.bytes.toHex().toStdString());
        EXPECT_EQ(longToIp(bytesToLong(row.bytes)), row.address);
    }
}

struct CutRow
{
    QByteArray bytes;
    QByteArray kept;
};

TEST(ByteText, CutAtNullKeepsBytesBeforeFirstZero)
{
    // Without a zero the whole input is kept, a leading zero leaves nothing, and the b after the
    // first zero is dropped although it is not zero itself.
    const CutRow rows[] = {
        {"ab"_ba + QByteArray(62, '\0'), "ab"_ba},
        {QByteArray(), QByteArray()},
        {"\0ab"_ba, QByteArray()},
        {"abc"_ba, "abc"_ba},
        {"a\0b\0"_ba, "a"_ba},
        {"\xFF\x80"_ba, "\xFF\x80"_ba},
    };
    for (const CutRow& row : rows) {
        SCOPED_TRACE(row.bytes.toHex().toStdString());
        EXPECT_EQ(cutAtNull(row.bytes), row.kept);
    }
}

} // namespace
} // namespace zonarium
