/*
 * Converts stamps and replies to and from little-endian bytes, whatever the host's own byte order.
 */
#include "ping/PingPacket.h"

#include <QtEndian>

namespace zonarium {

QByteArray pingRequest(quint32 stamp)
{
    QByteArray request(4, '\0');
    qToLittleEndian(stamp, request.data());
    return request;
}

std::optional<PingReply> parsePingReply(QByteArrayView datagram)
{
    // Both reads below rely on this size: the second takes bytes 4 to 7.
    if (datagram.size() != 8) {
        return std::nullopt;
    }
    return PingReply{qFromLittleEndian<quint32>(datagram.data()),
                     qFromLittleEndian<quint32>(datagram.data() + 4)};
}

} // namespace zonarium
