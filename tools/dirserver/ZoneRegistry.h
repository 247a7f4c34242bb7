#pragma once

#include "dirserver/ZoneListing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

namespace zonarium::dirserver {

// Zones that announce themselves on the directory port + 1. A zone stays listed while its
// updates keep coming; five minutes of silence hides it.
class ZoneRegistry final
{
public:
    enum class Outcome
    {
        Listed,
        NotARegistration,
        ForeignAddress, // names an address other than its sender's, which is not trusted
        Full,
    };

    static constexpr qint64 ExpiryMs = 5 * 60 * 1000;
    // Bytes before the description: address, port, players, scores, version, name, password
    // and 32 reserved bytes.
    static constexpr qsizetype HeaderBytes = 94;
    // A flood of distinct senders must not grow the list without bound.
    static constexpr qsizetype MaxZones = 4096;

    // Takes one registration datagram from senderAddress (IPv4, most significant byte
    // first). The zone is keyed by its address (the sender's when the packet says 0) and the
    // port the packet names.
    Outcome registerZone(QByteArrayView datagram, quint32 senderAddress, qint64 now);

    // Off, a registration naming another address than its sender's is refused: anyone could
    // otherwise send every client that downloads the list to a host of their choice.
    void setTrustNamedAddress(bool trust) { m_trustNamedAddress = trust; }

    // Forgets zones not heard from within ExpiryMs of now.
    void expire(qint64 now);

    // In the order they first registered.
    QList<ListedZone> zones() const;

private:
    struct Registration
    {
        ListedZone zone;
        qint64 lastUpdate = 0;
    };
    QList<Registration> m_registrations;
    bool m_trustNamedAddress = false;
};

// The zone ping on port + 1: four opaque bytes in, the player count (u32) and the same four
// bytes out. Anything else gets no answer (an empty result).
QByteArray answerPing(QByteArrayView datagram, quint32 players);

} // namespace zonarium::dirserver
