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
        if (isListedIn(zoneName, rows[static_cast<std::size_t>(i)].zoneName)) {
            return i;
        }
    }
    return 0;
}

// A zone table's count is the index of its last row, a pick list's the number of its entries:
// appending raises it by one and clears whatever an earlier, longer list left in that slot.
// firstRow: 1 for a zone table (its row 0 is always there), 0 for a pick list.
template <typename T> std::optional<int> appendTo(std::vector<T>& rows, int& count, int firstRow)
{
    const int next = std::max(count, 0) + firstRow;
    if (next > PerZoneTables::Capacity - 1 + firstRow) {
        return std::nullopt;
    }
    grownTo(rows, next) = T{};
    count = next + 1 - firstRow;
    return next;
}

} // namespace

PerZoneTables::PerZoneTables()
{
    zonePasswords(0).zoneName = AllZones;
    zoneChannels(0).zoneName = AllZones;
}

ZonePasswordRow& PerZoneTables::zonePasswords(int row)
{
    return grownTo(m_zonePasswords, row);
}

ZoneChannelRow& PerZoneTables::zoneChannels(int row)
{
    return grownTo(m_zoneChannels, row);
}

KnownPlayer& PerZoneTables::knownPlayers(int entry)
{
    return grownTo(m_knownPlayers, entry);
}

QString& PerZoneTables::knownChannels(int entry)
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

const ZonePasswordRow& PerZoneTables::zonePasswords(int row) const
{
    return rowOrBlank(m_zonePasswords, row);
}

const ZoneChannelRow& PerZoneTables::zoneChannels(int row) const
{
    return rowOrBlank(m_zoneChannels, row);
}

const KnownPlayer& PerZoneTables::knownPlayers(int entry) const
{
    return rowOrBlank(m_knownPlayers, entry);
}

const QString& PerZoneTables::knownChannels(int entry) const
{
    return rowOrBlank(m_knownChannels, entry);
}

int PerZoneTables::findZonePasswordRow(const QString& zoneName) const
{
    return findRow(m_zonePasswords, plzCount, zoneName);
}

int PerZoneTables::findZoneChannelRow(const QString& zoneName) const
{
    return findRow(m_zoneChannels, clzCount, zoneName);
}

std::optional<int> PerZoneTables::appendZonePassword()
{
    return appendTo(m_zonePasswords, plzCount, 1);
}

std::optional<int> PerZoneTables::appendZoneChannel()
{
    return appendTo(m_zoneChannels, clzCount, 1);
}

std::optional<int> PerZoneTables::appendKnownPlayer()
{
    return appendTo(m_knownPlayers, plnCount, 0);
}

std::optional<int> PerZoneTables::appendKnownChannel()
{
    return appendTo(m_knownChannels, clcCount, 0);
}

QString channelFromChatName(const QString& chatName)
{
    return chatName.contains(u"?chat="_s) ? chatName.mid(6) : chatName;
}

} // namespace zonarium
