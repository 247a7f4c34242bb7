/*
 * Raises an alert when a watched zone's player count climbs from below its threshold to it or
 * above. watch and unwatch keep two containers in step: m_watches holds the list in order,
 * m_watched finds a zone's threshold and last count by address and port. countsSeen compares each
 * new sample with that last count, then checks m_lastAlert, which unwatch and setWatches leave
 * alone, so removing and re-adding a watch doesn't cut its quiet time short.
 */
#include "watch/ZoneWatcher.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

bool inRange(int threshold)
{
    return threshold >= ZoneWatch::MinThreshold && threshold <= ZoneWatch::MaxThreshold;
}

} // namespace

QString watchAlertText(const WatchAlert& alert)
{
    const QString zone =
        alert.name.isEmpty() ? alert.address + u':' + QString::number(alert.port) : alert.name;
    return zone + u": "_s + playersText(alert.players);
}

std::optional<int> ZoneWatcher::threshold(const QString& address, quint16 port) const
{
    const auto found = m_watched.constFind(Key{address, port});
    if (found == m_watched.cend()) {
        return std::nullopt;
    }
    return found->threshold;
}

void ZoneWatcher::setWatches(const std::vector<ZoneWatch>& watches, const ShownCount& shown)
{
    m_watches.clear();
    m_watched.clear();
    for (const ZoneWatch& watch : watches) {
        // For a zone listed twice the first entry wins; without this test, watch would let the
        // later one replace its threshold.
        if (inRange(watch.threshold) && !m_watched.contains(Key{watch.address, watch.port})) {
            this->watch(watch, shown(watch.address, watch.port));
        }
    }
}

void ZoneWatcher::watch(const ZoneWatch& watch, std::optional<int> shownCount)
{
    if (!inRange(watch.threshold)) {
        return;
    }
    const Key key{watch.address, watch.port};
    if (m_watched.contains(key)) {
        // The search finds an entry because each key in m_watched has one in m_watches.
        std::find_if(m_watches.begin(), m_watches.end(), [&watch](const ZoneWatch& held) {
            return held.address == watch.address && held.port == watch.port;
        })->threshold = watch.threshold;
    } else {
        m_watches.push_back(watch);
    }
    // Replaces the last count along with the threshold. Without a shown count, the next sample
    // only sets the starting point and can't alert.
    m_watched.insert(key, Watched{watch.threshold, shownCount});
}

void ZoneWatcher::unwatch(const QString& address, quint16 port)
{
    if (m_watched.remove(Key{address, port})) {
        std::erase_if(m_watches, [&](const ZoneWatch& held) {
            return held.address == address && held.port == port;
        });
    }
}

QList<WatchAlert> ZoneWatcher::countsSeen(const QList<ZoneCount>& counts)
{
    QList<WatchAlert> alerts;
    if (m_watched.isEmpty()) {
        return alerts;
    }
    const QDateTime now = m_clock.now();
    for (const ZoneCount& sample : counts) {
        const Key key{sample.address, sample.port};
        const auto found = m_watched.find(key);
        if (found == m_watched.end()) {
            continue;
        }
        // Stored before the tests, so a rise within the quiet time is skipped, not postponed. With
        // threshold 10, 8 then 12 can alert, 12 then 15 can't, and only a fall below 10 lets a
        // later rise count.
        const std::optional<int> before = std::exchange(found->lastCount, sample.players);
        if (!before || *before >= found->threshold || sample.players < found->threshold) {
            continue;
        }
        // A clock set back does not hold alerts off: only a recent alert counts.
        const auto last = m_lastAlert.constFind(key);
        if (last != m_lastAlert.cend()) {
            const qint64 since = last->secsTo(now);
            if (since >= 0 && since < QuietMinutes * 60) {
                continue;
            }
        }
        m_lastAlert.insert(key, now);
        alerts.append({sample.address, sample.port, sample.name, sample.players});
    }
    return alerts;
}

} // namespace zonarium
