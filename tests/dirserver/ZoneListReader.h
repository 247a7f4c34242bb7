/*
 * Walks the list with a running offset and turns each entry into a zone, stopping at the first one
 * that is malformed or cut short and returning those read before it.
 */
#pragma once

// Reads zone-list data back into zones, entry after entry, the way a client walks it.
#include "core/Cp1252.h"
#include "directory/ByteText.h"
#include "dirserver/ZoneListing.h"

#include <QByteArrayView>
#include <QList>
#include <QtEndian>

namespace zonarium::dirserver {

inline QList<ListedZone> readZoneList(QByteArrayView list)
{
    QList<ListedZone> zones;
    qsizetype at = 1; // after the leading 01
    // Strictly greater, so at least one byte is left for the description's end byte.
    while (list.size() - at > 14 + NameFieldBytes) {
        const QByteArrayView entry = list.sliced(at);
        ListedZone zone;
        zone.address = qFromBigEndian<quint32>(entry.data());
        zone.port = static_cast<quint16>(bytesToInteger(entry.sliced(4)));
        zone.players = static_cast<quint16>(bytesToInteger(entry.sliced(6)));
        if (entry.sliced(8, 6) != QByteArrayView("\x01\x00\x86\x00\x00\x00", 6)) {
            break;
        }
        zone.name = decodeCp1252(cutAtNull(entry.sliced(14, NameFieldBytes)));
        const QByteArrayView rest = entry.sliced(14 + NameFieldBytes);
        const qsizetype end = rest.indexOf('\0');
        // Without an end byte the entry is incomplete and is left out.
        if (end < 0) {
            break;
        }
        zone.description = decodeCp1252(rest.first(end));
        zones.append(zone);
        // Steps over the fixed part, the description and its end byte.
        at += 14 + NameFieldBytes + end + 1;
    }
    return zones;
}

} // namespace zonarium::dirserver
