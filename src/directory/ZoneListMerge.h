#pragma once

#include "core/ZoneCount.h"
#include "core/ZoneTable.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace zonarium {

// One zone entry of a directory server's list, its texts cleaned as the zone table holds them.
struct ListedZone
{
    QString address;
    quint16 port = 0;
    int players = 0;
    QString name;
    QString description;
};

// Reads the entries of zone-list data: each is found by its six-byte marker (01 00 86 00
// 00 00) and its fields are read at their distance from it; whatever does not fit that
// shape is passed over. Calls take(zone) for each entry in the server's order.
void forEachListedZone(QByteArrayView data, const std::function<void(const ListedZone&)>& take);

struct MergeOutcome
{
    // New zones the table had no room for.
    int refused = 0;
    // The player counts of the zones taken in, in the server's order: the list's own, frozen
    // ones too (whoever keeps counts leaves those out).
    QList<ZoneCount> counts;
};

// Merges a downloaded zone list into the table: known zones (same address text and port)
// are refreshed in place, new ones appended in the server's order, zones the list no longer
// holds marked not listed. Zones named in the hate list are not taken in; those named in the HZNP
// list keep their player count. Sets the table's online count to the entries taken in.
MergeOutcome mergeZoneList(ZoneTable& table, QByteArrayView data, const QString& hateList,
                           const QString& hznpList);

} // namespace zonarium
