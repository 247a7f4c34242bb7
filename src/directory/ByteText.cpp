/*
 * Converts packet bytes to numbers or text and numbers back to bytes. The two number readers build
 * their values from unsigned bytes with shifts, so the result doesn't depend on the machine's byte
 * order, and no state is kept between calls.
 */
#include "directory/ByteText.h"

namespace zonarium {

namespace {

// The unsigned value of byte index, or 0 past the end.
quint32 byteAt(QByteArrayView bytes, qsizetype index)
{
    // Without the cast to quint8, a byte of 0x80 or more could be sign-extended and set the higher
    // bits of the combined number.
    return index < bytes.size() ? static_cast<quint8>(bytes[index]) : 0u;
}

} // namespace

int bytesToInteger(QByteArrayView bytes)
{
    const auto value = static_cast<quint16>(byteAt(bytes, 0) | (byteAt(bytes, 1) << 8));
    return static_cast<qint16>(value);
}

qint32 bytesToLong(QByteArrayView bytes)
{
    const quint32 value = byteAt(bytes, 0) | (byteAt(bytes, 1) << 8) | (byteAt(bytes, 2) << 16) |
                          (byteAt(bytes, 3) << 24);
    return static_cast<qint32>(value);
}

QByteArray longToBytes(qint32 value)
{
    const auto bits = static_cast<quint32>(value);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    }
    return bytes;
}

QString longToIp(qint32 value)
{
    // Written digit by digit into one buffer: a download turns thousands of these to text.
    const auto bits = static_cast<quint32>(value);
    // Fifteen characters fit the longest result, four three-digit bytes and three dots. There is
    // no terminator, so the length goes along with the text.
    char16_t text[15];
    qsizetype length = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned byte = (bits >> (8 * i)) & 0xFF;
        if (i > 0) {
            text[length++] = u'.';
        }
        if (byte >= 100) {
            text[length++] = static_cast<char16_t>(u'0' + byte / 100);
        }
        // An inner zero survives: 105 gives 105 / 10 % 10 = 0 here.
        if (byte >= 10) {
            text[length++] = static_cast<char16_t>(u'0' + byte / 10 % 10);
        }
        text[length++] = static_cast<char16_t>(u'0' + byte % 10);
    }
    return QString(reinterpret_cast<const QChar*>(text), length);
}

QByteArray cutAtNull(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return (end < 0 ? bytes : bytes.first(end)).toByteArray();
}

} // namespace zonarium
