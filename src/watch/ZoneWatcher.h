#pragma once

#include "core/ZoneCount.h"
#include "platform/Clock.h"
#include "watch/ZoneWatch.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zonarium {

// A watched zone whose player count reached its threshold.
struct WatchAlert
{
    QString address;
    quint16 port = 0;
    QString name;
    int players = 0;

    friend bool operator==(const WatchAlert&, const WatchAlert&) = default;
};

// "Trench Wars: 12 players": what a notification or the status line says of an alert.
QString watchAlertText(const WatchAlert& alert);

// The zones the player watches and the rule that tells when a watch fires: a zone's count
// reaching its threshold from below, at most once per zone in QuietMinutes of the clock.
// Each watched zone's last count of this run is remembered; a zone with none yet only
// starts from the first count seen.
class ZoneWatcher final
{
public:
    static constexpr int QuietMinutes = 30;
    // The count the zone list shows for a zone: none for a zone not shown or without a count.
    using ShownCount = std::function<std::optional<int>(const QString& address, quint16 port)>;

    explicit ZoneWatcher(const Clock& clock) : m_clock(clock) {}

    // The watches in the order they were made, as the settings file keeps them.
    const std::vector<ZoneWatch>& watches() const { return m_watches; }
    // The threshold of the zone's watch; none for a zone not watched.
    std::optional<int> threshold(const QString& address, quint16 port) const;

    // Replaces every watch (the settings were loaded). A zone starts from its shown count;
    // a later watch of a zone already watched, or a threshold out of range, is dropped.
    void setWatches(const std::vector<ZoneWatch>& watches, const ShownCount& shown);
    // Watches the zone, or changes its threshold, starting from the count shown now.
    void watch(const ZoneWatch& watch, std::optional<int> shownCount);
    void unwatch(const QString& address, quint16 port);

    // The watched zones among counts whose count reached the threshold from below and had
    // no alert in the last QuietMinutes, in the order of counts.
    QList<WatchAlert> countsSeen(const QList<ZoneCount>& counts);

private:
    // A zone: its address and port.
    using Key = std::pair<QString, quint16>;
    struct Watched
    {
        int threshold = ZoneWatch::DefaultThreshold;
        std::optional<int> lastCount;
    };

    const Clock& m_clock;
    std::vector<ZoneWatch> m_watches;
    QHash<Key, Watched> m_watched;
    // Kept when a watch goes, so that unwatching and watching again does not alert sooner.
    QHash<Key, QDateTime> m_lastAlert;
};

} // namespace zonarium
