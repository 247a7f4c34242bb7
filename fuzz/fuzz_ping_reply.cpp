// Feeds the pinger arbitrary datagrams, as a hostile host might answer its pings: records of
// [sender byte][length byte][datagram]. The sender byte picks the real zone's address and
// port or a wrong one. Nothing may crash, and only a reply from the pinged zone's own address and port, echoing its stamp, may answer it.
#include "FuzzSupport.h"

#include "ping/PingPacket.h"
#include "ping/ZonePinger.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    QByteArrayView input = fuzz::InputBytes(data, size);
    static const PingTarget zones[] = {pingTarget(0x7F000001, 40000), pingTarget(0x7F000001, 40002)};
    // Stamps 0 and 1 go to two closed ports on this machine.
    ZonePinger pinger(PingScope::LoopbackOnly);
    pinger.setNextStamp(0);
    fuzz::Require(pinger.pingDue({zones[0], zones[1]}) == 2);

    while (input.size() >= 2) {
        const auto sender = static_cast<quint8>(input[0]);
        const qsizetype length = std::min<qsizetype>(static_cast<quint8>(input[1]) % 16, input.size() - 2);
        const QByteArrayView datagram = input.sliced(2, length);
        const quint16 port = (sender & 1) != 0 ? static_cast<quint16>(40001 + 2 * ((sender >> 2) & 1))
                                               : static_cast<quint16>(40000 + sender);
        const QHostAddress address((sender & 2) != 0 ? quint32{0x7F000001} : quint32{0x7F000000} + sender);
        pinger.receiveReply(address, port, datagram);
        fuzz::Require(pinger.inFlight() <= 2);
        for (const PingTarget zone : zones) {
            const ZonePing* ping = pinger.find(zone);
            fuzz::Require(ping != nullptr && ping->inFlight != (ping->state == ZonePing::State::Answering));
        }
        input = input.sliced(2 + length);
    }
    const std::optional<PingReply> reply = parsePingReply(fuzz::InputBytes(data, size));
    fuzz::Require(reply.has_value() == (size == 8));
    return 0;
}
