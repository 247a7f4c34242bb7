#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace zonarium {

// A zone server answers a 4-byte stamp sent to its port + 1 with its player count, then the
// stamp echoed back, both little-endian.
struct PingReply
{
    quint32 players = 0;
    quint32 stamp = 0;
    friend bool operator==(const PingReply&, const PingReply&) = default;
};

QByteArray pingRequest(quint32 stamp);
// Nothing unless the datagram is exactly 8 bytes.
std::optional<PingReply> parsePingReply(QByteArrayView datagram);

} // namespace zonarium
