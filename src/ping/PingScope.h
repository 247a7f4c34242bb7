#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace zonarium {

// Where pings may go. ZONARIUM_PING=loopback keeps them on this machine (tests, demos and
// machines without a network), ZONARIUM_PING=off sends none at all.
enum class PingScope
{
    Everywhere,
    LoopbackOnly,
    Nowhere,
};

PingScope pingScopeFromEnvironment();

// A zone's address and port in one number, for the maps of the pinger and the window.
using PingTarget = quint64;
inline PingTarget pingTarget(quint32 ipv4, quint16 port)
{
    return (static_cast<quint64>(ipv4) << 16) | port;
}
inline quint32 targetAddress(PingTarget target)
{
    return static_cast<quint32>(target >> 16);
}
inline quint16 targetPort(PingTarget target)
{
    return static_cast<quint16>(target & 0xFFFF);
}

// Whether the scope lets this zone be pinged: never port 65535 (its ping port would not
// exist), nor the documentation networks, which no zone uses, nor broadcast, multicast,
// 0.0.0.0/8 and 240.0.0.0/4, which reach many hosts or none. Loopback may be pinged: a player
// may run a zone on the same machine.
bool mayPing(PingTarget zone, PingScope scope);
// The zone at address (dotted IPv4 text, as the list stores it) and port, when the scope lets
// it be pinged; host names and IPv6 addresses are not.
std::optional<PingTarget> pingableZone(const QString& address, quint16 port, PingScope scope);

} // namespace zonarium
