/*
 * Ties the watch rule to the zone list and the desktop. Counts go through the watcher, and each
 * alert it returns is handed to a notifier made on first use. Setting a watch also reads the count
 * the list shows, which is where the rule starts from. An alert the notifier could not show goes
 * to the status line instead.
 */
#include "watch/ZoneWatches.h"

#include "core/ZoneTable.h"
#include "watch/DesktopNotifier.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

ZoneWatches::ZoneWatches(const ZoneTable& zones, const Clock& clock, QString busAddress,
                         QObject* parent)
    : QObject(parent), m_zones(zones), m_watcher(clock), m_busAddress(std::move(busAddress))
{
}

void ZoneWatches::setWatches(const std::vector<ZoneWatch>& watches)
{
    m_watcher.setWatches(watches, [this](const QString& address, quint16 port) {
        return shownCount(address, port);
    });
}

std::optional<int> ZoneWatches::threshold(const ZoneRecord& zone) const
{
    return m_watcher.threshold(zone.address, zone.port);
}

void ZoneWatches::watch(const ZoneRecord& zone, int threshold)
{
    // The shown count is the starting point: with 12 players shown and a threshold of 10, the zone
    // must first drop below 10 before a rise can alert.
    m_watcher.watch({zone.address, zone.port, threshold}, shownCount(zone.address, zone.port));
    Q_EMIT statusLine(u"Watching %1 for %2 players"_s.arg(zone.name).arg(threshold));
}

void ZoneWatches::unwatch(const ZoneRecord& zone)
{
    m_watcher.unwatch(zone.address, zone.port);
    Q_EMIT statusLine(u"No longer watching "_s + zone.name);
}

void ZoneWatches::countsSeen(const QList<ZoneCount>& counts)
{
    for (const WatchAlert& alert : m_watcher.countsSeen(counts)) {
        notifier().notify(alert);
    }
}

DesktopNotifier& ZoneWatches::notifier()
{
    // Made and connected once, so later alerts do not connect the signals again. As a child of
    // this object it is deleted with it.
    if (m_notifier == nullptr) {
        m_notifier = new DesktopNotifier(m_busAddress, DesktopNotifier::DefaultTimeoutMs, this);
        m_notifier->setObjectName(u"desktopNotifier"_s);
        connect(m_notifier, &DesktopNotifier::notShown, this, [this](const WatchAlert& alert) {
            Q_EMIT statusLine(watchAlertText(alert) + u" (watched zone)"_s);
        });
        connect(m_notifier, &DesktopNotifier::playRequested, this, &ZoneWatches::playRequested);
    }
    return *m_notifier;
}

std::optional<int> ZoneWatches::shownCount(const QString& address, quint16 port) const
{
    // A watched zone may be absent from the list, so the row is checked before it is used.
    const std::optional<int> row = m_zones.findZone(address, port);
    if (!row) {
        return std::nullopt;
    }
    // None for a zone the last download did not list, or one whose count is kept.
    return m_zones.at(*row).players.number();
}

} // namespace zonarium
