#include "directory/ZoneListMerge.h"

#include "core/Cp1252.h"
#include "core/ListedIn.h"
#include "core/ZoneText.h"
#include "directory/ByteText.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr char Marker[] = {'\x01', '\x00', '\x86', '\x00', '\x00', '\x00'};

// The bytes of [from, from + length) that lie inside the data; a field that starts before
// the data (a marker closer than 8 bytes to its start) reads its missing bytes as 0.
QByteArray fieldAt(QByteArrayView data, qsizetype from, qsizetype length)
{
    QByteArray field(length, '\0');
    for (qsizetype i = 0; i < length; ++i) {
        const qsizetype at = from + i;
        if (at >= 0 && at < data.size()) {
            field[i] = data[at];
        }
    }
    return field;
}

} // namespace

void forEachListedZone(QByteArrayView data, const std::function<void(const ListedZone&)>& take)
{
    const QByteArrayView marker(Marker, sizeof(Marker));
    qsizetype from = 0;
    for (;;) {
        const qsizetype m = data.indexOf(marker, from);
        if (m < 0) {
            return;
        }
        ListedZone zone;
        // The texts enter the zone table cleaned: the network must not shape the settings file.
        zone.address = cleanZoneText(longToIp(bytesToLong(fieldAt(data, m - 8, 4))));
        zone.port = static_cast<quint16>(bytesToInteger(fieldAt(data, m - 4, 2)));
        zone.players = bytesToInteger(fieldAt(data, m - 2, 2));
        const qsizetype nameAt = m + 6;
        const QByteArrayView name =
            nameAt < data.size()
                ? data.sliced(nameAt, std::min<qsizetype>(64, data.size() - nameAt))
                : QByteArrayView();
        zone.name = cleanZoneText(decodeCp1252(cutAtNull(name)));
        const qsizetype descriptionAt = m + 70;
        const QByteArray description =
            descriptionAt < data.size() ? cutAtNull(data.sliced(descriptionAt)) : QByteArray();
        zone.description = cleanZoneText(decodeCp1252(description));
        // The next search starts at the byte 0 that ends the description.
        from = descriptionAt + description.size();
        take(zone);
        if (from >= data.size()) {
            return;
        }
    }
}

MergeOutcome mergeZoneList(ZoneTable& table, QByteArrayView data, const QString& hateList,
                           const QString& hznpList)
{
    MergeOutcome outcome;
    const ListedInText hate(hateList);
    const ListedInText hznp(hznpList);
    const int oldCount = table.count();
    for (int row = 0; row < oldCount; ++row) {
        table.setSeen(row, false);
    }
    int online = 0;
    // An entry takes at least 79 bytes: its fields, its marker, its name and a description's end.
    outcome.counts.reserve(std::min<qsizetype>(data.size() / 79, ZoneTable::Capacity));

    const bool filtered = !hateList.isEmpty() || !hznpList.isEmpty();
    forEachListedZone(data, [&](const ListedZone& zone) {
        const QString lowered = filtered ? zone.name.toLower() : QString();
        if (hate.containsLowered(lowered)) {
            return;
        }
        const bool frozen = hznp.containsLowered(lowered);
        std::optional<int> row = table.findZone(zone.address, zone.port);
        if (row) {
            if (!frozen) {
                table.setPlayers(*row, PlayerCount(zone.players));
            }
            table.setName(*row, zone.name);
            table.setDescription(*row, zone.description);
            table.setSeen(*row, true);
        } else {
            ZoneRecord fresh;
            fresh.address = zone.address;
            fresh.port = zone.port;
            if (!frozen) {
                fresh.players = PlayerCount(zone.players);
            }
            fresh.name = zone.name;
            fresh.description = zone.description;
            fresh.seen = true;
            row = table.append(std::move(fresh));
            if (!row) {
                ++outcome.refused;
                return;
            }
        }
        // The table's own texts, equal to the list's: the list's copies are freed at once.
        const ZoneRecord& stored = table.at(*row);
        outcome.counts.append(ZoneCount{stored.address, stored.port, stored.name, zone.players});
        // Counted as a 16-bit number; a list of more entries than it holds stays at its top.
        if (online < std::numeric_limits<qint16>::max()) {
            ++online;
        }
    });

    table.setOnlineCount(online);
    for (int row = 0; row < oldCount; ++row) {
        if (!table.at(row).seen && !hznp.contains(table.at(row).name)) {
            table.setPlayers(row, PlayerCount::notListed());
        }
    }
    return outcome;
}

} // namespace zonarium
