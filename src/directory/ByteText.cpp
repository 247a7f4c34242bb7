#include "directory/ByteText.h"

namespace zonarium {

namespace {

// The unsigned value of byte index, or 0 past the end.
quint32 byteAt(QByteArrayView bytes, qsizetype index)
{
    return index < bytes.size() ? static_cast<quint8>(bytes[index]) : 0u;
}

} // namespace

qint16 BytesToInteger(QByteArrayView bytes)
{
    const auto value = static_cast<quint16>(byteAt(bytes, 0) | (byteAt(bytes, 1) << 8));
    return static_cast<qint16>(value);
}

qint32 BytesToLong(QByteArrayView bytes)
{
    const quint32 value = byteAt(bytes, 0) | (byteAt(bytes, 1) << 8) | (byteAt(bytes, 2) << 16) |
                          (byteAt(bytes, 3) << 24);
    return static_cast<qint32>(value);
}

QByteArray LongToBytes(qint32 value)
{
    const auto bits = static_cast<quint32>(value);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    }
    return bytes;
}

QString LongToIP(qint32 value)
{
    const QByteArray bytes = LongToBytes(value);
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            text += u'.';
        }
        text += QString::number(static_cast<quint8>(bytes[i]));
    }
    return text;
}

QByteArray CutAtNull(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return (end < 0 ? bytes : bytes.first(end)).toByteArray();
}

} // namespace zonarium
