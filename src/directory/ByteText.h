#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace zonarium {

// Packets are "byte texts": one byte per position, numbers little-endian. Reading past the
// end of a short text counts the missing bytes as 0, so truncated packets never fault.

// Two bytes as a signed 16-bit number: FF FF is -1, 88 13 is 5000.
int bytesToInteger(QByteArrayView bytes);

// Four bytes as a signed 32-bit number: 01 00 00 00 is 1, FF FF FF FF is -1.
qint32 bytesToLong(QByteArrayView bytes);

// Always four bytes, lowest first.
QByteArray longToBytes(qint32 value);

// The four bytes of the number, in their stored order, as a dotted address: the value read
// from C0 A8 00 0A gives "192.168.0.10".
QString longToIp(qint32 value);

// The bytes before the first 0 byte, or all of them when there is none.
QByteArray cutAtNull(QByteArrayView bytes);

} // namespace zonarium
