/*
 * Turns registration datagrams into a list of zones keyed by address and port, and builds the ping
 * reply. registerZone() adds or refreshes an entry and expire() drops stale ones. zones() copies
 * what is held without checking age, so expire() has to run first for a current list. Time comes
 * only from the callers, who must pass milliseconds from one common clock.
 */
#include "dirserver/ZoneRegistry.h"

#include "core/Cp1252.h"
#include "directory/ByteText.h"

#include <QtEndian>

#include <algorithm>

namespace zonarium::dirserver {

namespace {

quint16 readLittleEndian16(QByteArrayView bytes, qsizetype offset)
{
    return static_cast<quint16>(bytesToInteger(bytes.sliced(offset, 2)));
}

} // namespace

ZoneRegistry::Outcome ZoneRegistry::registerZone(QByteArrayView datagram, quint32 senderAddress,
                                                 qint64 now)
{
    // This check keeps the fixed offsets below in bounds. A datagram of exactly HeaderBytes is
    // accepted with an empty description.
    if (datagram.size() < HeaderBytes) {
        return Outcome::NotARegistration;
    }
    ListedZone zone;
    zone.address = qFromBigEndian<quint32>(datagram.data());
    zone.port = readLittleEndian16(datagram, 4);
    zone.players = readLittleEndian16(datagram, 6);
    if (zone.port == 0) {
        return Outcome::NotARegistration;
    }
    // Resolved before the lookup, so a zone sending 0 and one naming its own address share a key.
    if (zone.address == 0) {
        zone.address = senderAddress;
    } else if (zone.address != senderAddress && !m_trustNamedAddress) {
        return Outcome::ForeignAddress;
    }
    zone.name = decodeCp1252(cutAtNull(datagram.sliced(14, 32)));
    zone.description = decodeCp1252(cutAtNull(datagram.sliced(HeaderBytes)));

    const auto same = [&zone](const Registration& known) -> bool {
        return known.zone.address == zone.address && known.zone.port == zone.port;
    };
    const auto found = std::find_if(m_registrations.begin(), m_registrations.end(), same);
    // Refreshing replaces the whole entry in place: it keeps its position, and still works when
    // the list is full.
    if (found != m_registrations.end()) {
        *found = {zone, now};
    } else if (m_registrations.size() < MaxZones) {
        m_registrations.append({zone, now});
    } else {
        return Outcome::Full;
    }
    return Outcome::Listed;
}

void ZoneRegistry::expire(qint64 now)
{
    // The limit itself counts as expired: an entry 299999 ms old stays, one 300000 ms old goes.
    m_registrations.removeIf(
        [now](const Registration& known) -> bool { return now - known.lastUpdate >= ExpiryMs; });
}

QList<ListedZone> ZoneRegistry::zones() const
{
    QList<ListedZone> zones;
    zones.reserve(m_registrations.size());
    for (const Registration& known : m_registrations) {
        zones.append(known.zone);
    }
    return zones;
}

QByteArray answerPing(QByteArrayView datagram, quint32 players)
{
    if (datagram.size() != 4) {
        return {};
    }
    // The reply is 8 bytes: 258 players gives 02 01 00 00, then the four echoed bytes.
    QByteArray answer(4, '\0');
    qToLittleEndian(players, answer.data());
    answer.append(datagram);
    return answer;
}

} // namespace zonarium::dirserver
