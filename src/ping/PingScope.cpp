/*
 * Decides which IPv4 targets may be pinged. pingableZone parses the address text, packs it with
 * the port into one number and hands that to mayPing, which refuses by scope, port and address
 * block. No state is kept here: the scope comes in with each call.
 */
#include "ping/PingScope.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

bool inNetwork(quint32 address, quint32 network, int bits)
{
    // Shifting a 32-bit value by 32 is undefined, so 0 bits gets its own mask; 24 bits shift by 8
    // and give 0xFFFFFF00.
    const quint32 mask = bits == 0 ? 0 : ~quint32{0} << (32 - bits);
    return (address & mask) == (network & mask);
}

bool isDocumentation(quint32 address)
{
    return inNetwork(address, 0xC0000200, 24)      // 192.0.2.0/24
           || inNetwork(address, 0xC6336400, 24)   // 198.51.100.0/24
           || inNetwork(address, 0xCB007100, 24);  // 203.0.113.0/24
}

// Addresses that reach many hosts or none: broadcast, multicast, "this network" and the
// reserved block. A directory list naming one must not make the program send there.
bool reachesManyOrNone(quint32 address)
{
    return inNetwork(address, 0x00000000, 8)     // 0.0.0.0/8
           || inNetwork(address, 0xE0000000, 4)  // 224.0.0.0/4, multicast
           || inNetwork(address, 0xF0000000, 4); // 240.0.0.0/4, 255.255.255.255 among them
}

} // namespace

PingScope pingScopeFromEnvironment()
{
    // Blanks around the value and its case do not matter; unset, empty or unknown text ends up as
    // Everywhere.
    const QByteArray value = qgetenv("ZONARIUM_PING").trimmed().toLower();
    if (value == "off") {
        return PingScope::Nowhere;
    }
    if (value == "loopback") {
        return PingScope::LoopbackOnly;
    }
    return PingScope::Everywhere;
}

bool mayPing(PingTarget zone, PingScope scope)
{
    const quint32 ipv4 = targetAddress(zone);
    if (scope == PingScope::Nowhere || targetPort(zone) == 0xFFFF || isDocumentation(ipv4) ||
        reachesManyOrNone(ipv4)) {
        return false;
    }
    return scope != PingScope::LoopbackOnly || inNetwork(ipv4, 0x7F000000, 8);
}

std::optional<PingTarget> pingableZone(const QString& address, quint16 port, PingScope scope)
{
    const QHostAddress host(address.trimmed());
    if (host.protocol() != QAbstractSocket::IPv4Protocol) {
        return std::nullopt;
    }
    const PingTarget zone = pingTarget(host.toIPv4Address(), port);
    if (!mayPing(zone, scope)) {
        return std::nullopt;
    }
    return zone;
}

} // namespace zonarium
