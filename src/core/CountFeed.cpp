/*
 * Passes player counts on through one signal, after dropping those of zones named in the frozen
 * list. That list is fetched anew for every download or ping, so a change to it takes effect with
 * the next count.
 */
#include "core/CountFeed.h"

#include "core/ListedIn.h"
#include "core/ZoneTable.h"

namespace zonarium {

CountFeed::CountFeed(const ZoneTable& zones, std::function<QString()> frozenList, QObject* parent)
    : QObject(parent), m_zones(zones), m_frozenList(std::move(frozenList))
{
}

void CountFeed::downloadCounts(const QList<ZoneCount>& counts)
{
    const QString frozenList = m_frozenList();
    if (frozenList.isEmpty()) {
        Q_EMIT countsSeen(counts, CountSource::Download);
        return;
    }
    // Built once for the whole download, so the list is not lower-cased again for each zone.
    const ListedInText frozen(frozenList);
    QList<ZoneCount> kept;
    kept.reserve(counts.size());
    for (const ZoneCount& count : counts) {
        if (!frozen.contains(count.name)) {
            kept.append(count);
        }
    }
    Q_EMIT countsSeen(kept, CountSource::Download);
}

void CountFeed::pingAnswered(const QString& address, quint16 port, int players)
{
    const std::optional<int> row = m_zones.findZone(address, port);
    if (!row) {
        return;
    }
    // A ping answer brings no name, so the table's row supplies it.
    const QString& name = m_zones.at(*row).name;
    if (isListedIn(name, m_frozenList())) {
        return;
    }
    Q_EMIT countsSeen({ZoneCount{address, port, name, players}}, CountSource::Ping);
}

} // namespace zonarium
