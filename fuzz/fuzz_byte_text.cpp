// Feeds arbitrary packets to every byte helper and checks that their answers agree with
// each other; any disagreement or fault stops the run.
#include "FuzzSupport.h"
#include "directory/ByteText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

using zonarium::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    const QByteArrayView bytes = fuzz::InputBytes(data, size);

    // The first four bytes, padded with zeros: what a short packet is taken to mean.
    QByteArray head = bytes.first(qMin<qsizetype>(bytes.size(), 4)).toByteArray();
    while (head.size() < 4) {
        head.append('\0');
    }

    const qint32 longValue = bytesToLong(bytes);
    Require(longToBytes(longValue) == head);
    Require(bytesToLong(head) == longValue);

    const int shortValue = bytesToInteger(bytes);
    Require(shortValue == static_cast<qint16>(static_cast<quint16>(longValue & 0xFFFF)));
    Require(bytesToInteger(bytes.first(qMin<qsizetype>(bytes.size(), 2))) == shortValue);

    const QStringList parts = longToIp(longValue).split(u'.');
    Require(parts.size() == 4);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int part = parts[i].toInt(&ok);
        Require(ok && part == static_cast<quint8>(head[i]));
        Require(parts[i] == QString::number(part));
    }

    const QByteArray kept = cutAtNull(bytes);
    Require(!kept.contains('\0'));
    Require(bytes.startsWith(kept));
    Require(kept.size() == bytes.size() || bytes[kept.size()] == '\0');
    return 0;
}
