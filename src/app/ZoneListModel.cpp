/*
 * Turns the ZoneTable's signals into the begin and end calls Qt's views rely on, and answers
 * data() straight from the table's records. The model keeps its own row count because rowCount()
 * may change only between a begin call and its end, while the table can run ahead during a batch.
 * Records are reached through zoneAt(), which checks both counts. Pings are looked up on request
 * by address and port and aren't stored here.
 */
#include "app/ZoneListModel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

// Rows already in the table are counted at once; no view is attached yet that would need telling.
ZoneListModel::ZoneListModel(ZoneTable& zones, QObject* parent)
    : QAbstractListModel(parent), m_zones(&zones), m_rowCount(zones.count())
{
    // The model tells its views each change as the table tells it, in the same steps.
    connect(&zones, &ZoneTable::zonesAboutToBeReset, this, [this] { beginResetModel(); });
    // The new count must be in place before endResetModel(), since views read the model afresh on
    // that signal.
    connect(&zones, &ZoneTable::zonesReset, this, [this] {
        m_rowCount = m_zones->count();
        endResetModel();
    });
    connect(&zones, &ZoneTable::rowAboutToBeAppended, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(&zones, &ZoneTable::rowAppended, this, [this] {
        ++m_rowCount;
        endInsertRows();
    });
    connect(&zones, &ZoneTable::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    // The count drops before endRemoveRows(), as views may ask for it from within that call.
    connect(&zones, &ZoneTable::rowRemoved, this, [this] {
        --m_rowCount;
        endRemoveRows();
    });
    connect(&zones, &ZoneTable::rowsChanged, this, &ZoneListModel::zonesChanged);
    connect(&zones, &ZoneTable::rowsAppended, this, &ZoneListModel::zonesAppended);
    connect(&zones, &ZoneTable::aboutToBeDestroyed, this, &ZoneListModel::tableGoing);
}

int ZoneListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant ZoneListModel::data(const QModelIndex& index, int role) const
{
    const ZoneRecord* zone = index.isValid() ? zoneAt(index.row()) : nullptr;
    if (zone == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return zoneLine(*zone);
    case NameRole:
        return zone->name;
    case PlayersRole:
        return QVariant::fromValue(zone->players);
    case AddressRole:
        return zone->address;
    case PortRole:
        // Widened so that the QVariant holds an int, as the role promises.
        return int{zone->port};
    case DescriptionRole:
        return zone->description;
    default:
        break;
    }
    if (role == Qt::ToolTipRole) {
        // The whole name and description, which the list's width may cut off.
        QString tip = zone->description.trimmed().isEmpty()
                          ? zone->name
                          : zone->name + u'\n' + zone->description;
        // Only a zone answering now adds this line; an old latency or player count would mislead.
        if (const ZonePing* ping = pingOf(*zone);
            ping && ping->state == ZonePing::State::Answering) {
            tip += u'\n' + latencyText(*ping) +
                   (ping->players == 1 ? u", 1 player now"_s
                                       : u", %1 players now"_s.arg(ping->players));
        }
        return tip;
    }
    if (role == LatencyRole) {
        const ZonePing* ping = pingOf(*zone);
        // Null also covers a zone that can't be pinged, so the row's end stays blank for it. "no
        // answer" is left for zones that did answer before.
        if (ping == nullptr || ping->state == ZonePing::State::NeverAnswered) {
            return {};
        }
        return ping->state == ZonePing::State::Answering ? latencyText(*ping) : u"no answer"_s;
    }
    return {};
}

QString ZoneListModel::latencyText(const ZonePing& ping)
{
    // Microseconds rounded to the nearest millisecond: 45499 gives 45 and 45500 gives 46. Anything
    // under 500 gives 0 and is worded below.
    const qint64 milliseconds = (ping.latency.count() + 500) / 1000;
    // A zone on this machine answers within the millisecond; "0 ms" would read as broken.
    return milliseconds == 0 ? u"<1 ms"_s : u"%1 ms"_s.arg(milliseconds);
}

const ZonePing* ZoneListModel::pingOf(const ZoneRecord& zone) const
{
    if (m_pinger == nullptr) {
        return nullptr;
    }
    // The pinger's scope decides whether the address and port make a target at all; without one
    // the result is null, just as without a pinger.
    const std::optional<PingTarget> target =
        pingableZone(zone.address, zone.port, m_pinger->scope());
    return target ? m_pinger->find(*target) : nullptr;
}

const ZoneRecord* ZoneListModel::zoneAt(int row) const
{
    // Both counts are checked because they can differ in mid-change: the table may hold rows not
    // yet announced, or have already lost one that still is.
    if (m_zones == nullptr || row < 0 || row >= m_rowCount || row >= m_zones->count()) {
        return nullptr;
    }
    return &m_zones->at(row);
}

void ZoneListModel::zonesChanged(int first, int last)
{
    // Names the roles that come from the record. LatencyRole isn't among them, as it comes from
    // the pinger. A new role read from the record belongs in this list too.
    Q_EMIT dataChanged(index(first), index(last),
                       {Qt::DisplayRole, Qt::ToolTipRole, NameRole, PlayersRole, AddressRole,
                        PortRole, DescriptionRole});
}

void ZoneListModel::zonesAppended(int first, int last)
{
    // Skips rows already announced. With 10 rows known, a batch of 8 to 12 inserts just 10 to 12
    // and makes the count 13; a batch of 8 to 9 inserts none.
    first = std::max(first, m_rowCount);
    if (last < first) {
        return;
    }
    beginInsertRows({}, first, last);
    m_rowCount = last + 1;
    endInsertRows();
}

void ZoneListModel::tableGoing()
{
    beginResetModel();
    // From here zoneAt() returns null for any row. Clearing the pointer inside the reset means
    // views drop their rows before they can ask for them again.
    m_zones = nullptr;
    m_rowCount = 0;
    endResetModel();
}

} // namespace zonarium
