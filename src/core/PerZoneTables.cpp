#include "core/PerZoneTables.h"

#include "core/ListedIn.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

template <typename T> T& grownTo(std::vector<T>& rows, int index)
{
    const auto size = static_cast<std::size_t>(std::clamp(index, 0, PerZoneTables::Capacity)) + 1;
    if (rows.size() < size) {
        rows.resize(size);
    }
    return rows[size - 1];
}

template <typename Row>
int findRow(const std::vector<Row>& rows, int count, const QString& zoneName)
{
    // A nameless zone is "listed in" every text, so it would take the first row's account:
    // it gets the defaults instead.
    if (zoneName.trimmed().isEmpty()) {
        return 0;
    }
    const int last = std::min(count, static_cast<int>(rows.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        if (IsListedIn(zoneName, rows[static_cast<std::size_t>(i)].ZoneName)) {
            return i;
        }
    }
    return 0;
}

// Counts are the index of the last row (or entry): appending raises it by one and clears
// whatever an earlier, longer list left in that slot.
template <typename T> int appendTo(std::vector<T>& rows, qint16& count, int first)
{
    const int next = count < first ? first : count + 1;
    if (next > PerZoneTables::Capacity) {
        return 0;
    }
    grownTo(rows, next) = T{};
    count = static_cast<qint16>(next);
    return next;
}

} // namespace

PerZoneTables::PerZoneTables()
{
    ZonePasswords(0).ZoneName = AllZones;
    ZoneChannels(0).ZoneName = AllZones;
}

ZonePasswordRow& PerZoneTables::ZonePasswords(int row)
{
    return grownTo(m_zonePasswords, row);
}

ZoneChannelRow& PerZoneTables::ZoneChannels(int row)
{
    return grownTo(m_zoneChannels, row);
}

KnownPlayer& PerZoneTables::KnownPlayers(int entry)
{
    return grownTo(m_knownPlayers, entry);
}

QString& PerZoneTables::KnownChannels(int entry)
{
    return grownTo(m_knownChannels, entry);
}

namespace {

// A row past the storage has never been written: it reads as blank.
template <typename T> const T& rowOrBlank(const std::vector<T>& rows, int row)
{
    static const T blank{};
    return row >= 0 && static_cast<std::size_t>(row) < rows.size()
               ? rows[static_cast<std::size_t>(row)]
               : blank;
}

} // namespace

const ZonePasswordRow& PerZoneTables::ZonePasswords(int row) const
{
    return rowOrBlank(m_zonePasswords, row);
}

const ZoneChannelRow& PerZoneTables::ZoneChannels(int row) const
{
    return rowOrBlank(m_zoneChannels, row);
}

const KnownPlayer& PerZoneTables::KnownPlayers(int entry) const
{
    return rowOrBlank(m_knownPlayers, entry);
}

const QString& PerZoneTables::KnownChannels(int entry) const
{
    return rowOrBlank(m_knownChannels, entry);
}

int PerZoneTables::FindZonePasswordRow(const QString& zoneName) const
{
    return findRow(m_zonePasswords, PLZCount, zoneName);
}

int PerZoneTables::FindZoneChannelRow(const QString& zoneName) const
{
    return findRow(m_zoneChannels, CLZCount, zoneName);
}

int PerZoneTables::appendZonePassword()
{
    return appendTo(m_zonePasswords, PLZCount, 1);
}

int PerZoneTables::appendZoneChannel()
{
    return appendTo(m_zoneChannels, CLZCount, 1);
}

int PerZoneTables::appendKnownPlayer()
{
    return appendTo(m_knownPlayers, PLNCount, 1);
}

int PerZoneTables::appendKnownChannel()
{
    return appendTo(m_knownChannels, CLCCount, 1);
}

QString ChannelFromChatName(const QString& chatName)
{
    return chatName.contains(u"?chat="_s) ? chatName.mid(6) : chatName;
}

} // namespace zonarium
