// Feeds the test directory server's packet handling arbitrary datagrams: a session under
// every mix of misbehaviours, the registration port, and the zone-file reader. Whatever
// comes in, nothing may fault, no datagram may pass 520 bytes unless oversized ones were
// asked for, every list piece that goes out must carry the right slice of the list, a
// client that has not proved its address is never sent more than three times its bytes,
// and a registration lists a zone elsewhere than its sender only when that is trusted.
#include "FuzzSupport.h"
#include "directory/ByteText.h"
#include "dirserver/DirectorySession.h"
#include "dirserver/ZoneListing.h"
#include "dirserver/ZoneRegistry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <optional>

using zonarium::fuzz::Require;

namespace {

using namespace zonarium;
using namespace zonarium::dirserver;

// Reads the input front to back; past its end every byte reads as 0.
class Reader final
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool atEnd() const { return m_at >= m_bytes.size(); }
    quint8 byte() { return atEnd() ? 0 : static_cast<quint8>(m_bytes[m_at++]); }
    QByteArrayView take(qsizetype count)
    {
        const qsizetype start = qMin(m_at, m_bytes.size());
        m_at = qMin(m_bytes.size(), start + count);
        return m_bytes.sliced(start, m_at - start);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// Checks the list's pieces; remembers the probe, an empty piece past them.
void checkPackets(QByteArrayView packet, const QByteArray& list, qsizetype pieces, int depth,
                  std::optional<quint32>& probe)
{
    if (packet.size() >= 2 && packet[0] == '\0' && packet[1] == '\x0E' && depth < 8) {
        for (qsizetype at = 2; at < packet.size();) {
            const qsizetype length =
                qMin<qsizetype>(static_cast<quint8>(packet[at]), packet.size() - at - 1);
            checkPackets(packet.sliced(at + 1, length), list, pieces, depth + 1, probe);
            at += 1 + length;
        }
        return;
    }
    if (packet.size() >= 12 && packet[0] == '\0' && packet[1] == '\x03' && packet[6] == '\0') {
        const auto id = static_cast<quint32>(bytesToLong(packet.sliced(2, 4)));
        if (id < static_cast<quint64>(pieces)) {
            Require(bytesToLong(packet.sliced(8, 4)) == list.size());
            Require(packet.sliced(12) == list.mid(id * DirectorySession::PieceDataBytes,
                                                  DirectorySession::PieceDataBytes));
        } else if (id >= DirectorySession::FirstProbeId) {
            Require(packet.size() == DirectorySession::PieceHeaderBytes);
            Require(bytesToLong(packet.sliced(8, 4)) == list.size());
            probe = id;
        }
    }
}

void fuzzSession(Reader& input)
{
    const quint8 flags = input.byte();
    SessionOptions options;
    options.keyMode = static_cast<KeyMode>(flags & 3);
    options.reorder = (flags & 4) != 0;
    options.cluster = (flags & 8) != 0;
    options.junk = (flags & 16) != 0;
    options.oversized = (flags & 32) != 0;
    options.repeat = (flags & 64) != 0 ? 0.5 : 0.0;
    options.drop = (flags & 128) != 0 ? 0.3 : 0.0;
    const quint8 disconnect = input.byte();
    options.disconnectAfter = disconnect == 0xFF ? -1 : disconnect % 16;
    options.maxTransmissions = 1 + input.byte() % 8;
    const qint32 clientKey = bytesToLong(input.take(4));
    const quint8 low = input.byte();
    const qsizetype listBytes = (low | (input.byte() << 8)) % 12000;
    QByteArray list(listBytes, '\0');
    for (qsizetype i = 0; i < listBytes; ++i) {
        list[i] = static_cast<char>(i * 13 + i / 256);
    }

    qint64 now = 0;
    DirectorySession session(
        options, [&list](quint32) -> QByteArray { return list; }, bytesToLong(input.take(4)), now);
    VieCipher clientView;
    qint64 received = 0;
    qint64 sent = 0;
    std::optional<quint32> probe;
    const auto check = [&](const QList<QByteArray>& datagrams) -> void {
        for (QByteArray datagram : datagrams) {
            Require(options.oversized || datagram.size() <= DirectorySession::MaxDatagram);
            sent += datagram.size();
            if (!datagram.startsWith(QByteArrayView("\x00\x02", 2))) {
                clientView.decrypt(datagram);
            }
            checkPackets(datagram, list, session.pieceCount(), 0, probe);
        }
        Require(session.addressProved() ||
                sent <= DirectorySession::UnprovedAmplification * received);
    };
    const auto receive = [&](const QByteArray& datagram) -> void {
        received += datagram.size();
        check(session.receive(datagram, now));
    };
    receive(QByteArray("\x00\x01", 2) + longToBytes(clientKey) + QByteArray("\x01\x00", 2));
    const qint32 serverKey = session.serverKey();
    clientView = VieCipher((serverKey ^ clientKey) == 0 ? 0 : serverKey);

    // Each datagram: its length, a byte of flags (encrypt it the client's way; acknowledge
    // the probe seen last before it, which proves the address; time to let pass before it),
    // then the bytes.
    while (!input.atEnd()) {
        const qsizetype length = input.byte();
        const quint8 step = input.byte();
        QByteArray datagram = input.take(length).toByteArray();
        now += (step >> 2) * 20;
        if ((step & 2) != 0 && probe) {
            QByteArray proof = QByteArray("\x00\x04", 2) + longToBytes(static_cast<qint32>(*probe));
            clientView.encrypt(proof);
            receive(proof);
        }
        if ((step & 1) != 0) {
            clientView.encrypt(datagram);
        }
        const bool finished = session.isFinished();
        const qint64 sentBefore = sent;
        receive(datagram);
        Require(!finished || sent == sentBefore);
        check(session.poll(now));
        Require(session.acknowledgedPieces() <= session.pieceCount());
    }
}

void fuzzRegistration(Reader& input)
{
    constexpr quint32 Sender = 0x7F000001;
    ZoneRegistry registry;
    const bool trusted = (input.byte() & 1) != 0;
    registry.setTrustNamedAddress(trusted);
    qint64 now = 0;
    while (!input.atEnd()) {
        const quint8 low = input.byte();
        const qsizetype length = low | ((input.byte() % 2) << 8);
        const QByteArrayView datagram = input.take(length);
        now += input.byte() * 1000;
        const QByteArray pong = answerPing(datagram, 12345);
        Require(pong.isEmpty() == (datagram.size() != 4));
        registry.registerZone(datagram, Sender, now);
        registry.expire(now);
        const QList<ListedZone> zones = registry.zones();
        Require(zones.size() <= ZoneRegistry::MaxZones);
        for (const ListedZone& zone : zones) {
            Require(zone.address != 0 && (trusted || zone.address == Sender));
        }
        const QByteArray encoded = encodeZoneList(zones, input.byte());
        Require(encoded.size() % PieceDataBytes != 0);
        Require(encoded.size() % PieceDataBytes != PieceDataBytes - 6);
    }
}

void fuzzZoneFile(Reader& input)
{
    const ZoneFileContents contents = parseZoneFile(input.take(1 << 20));
    for (const ListedZone& zone : contents.zones) {
        Require(zone.port != 0);
        const QByteArray entry = encodeZoneEntry(zone);
        Require(entry.size() >= 14 + NameFieldBytes + 1 && entry.endsWith('\0'));
        Require(entry.at(14 + NameFieldBytes - 1) == '\0');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader input(fuzz::InputBytes(data, size));
    switch (input.byte() % 3) {
    case 0:
        fuzzSession(input);
        break;
    case 1:
        fuzzRegistration(input);
        break;
    default:
        fuzzZoneFile(input);
        break;
    }
    return 0;
}
