#pragma once

#include "core/ZoneCount.h"
#include "platform/Clock.h"
#include "watch/ZoneWatcher.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace zonarium {

class DesktopNotifier;
class ZoneTable;
struct ZoneRecord;

// The player's watches at work: the rule on the program's clock, fed with every count seen,
// and the desktop notifications its alerts raise, whose Play comes back as playRequested.
// The notifier is made at the first alert, so that a run without watches never opens the bus.
class ZoneWatches final : public QObject
{
    Q_OBJECT

public:
    // busAddress: the bus for notifications; empty for the session bus of the environment.
    ZoneWatches(const ZoneTable& zones, const Clock& clock, QString busAddress = {},
                QObject* parent = nullptr);

    // The watches in the order they were made, as the settings file keeps them.
    const std::vector<ZoneWatch>& watches() const { return m_watcher.watches(); }
    // Replaces every watch (the settings were loaded); each starts from the count the list shows.
    void setWatches(const std::vector<ZoneWatch>& watches);
    // The threshold of the zone's watch; none for a zone not watched.
    std::optional<int> threshold(const ZoneRecord& zone) const;
    // Watches the zone, or changes its threshold, from the count the list shows now.
    void watch(const ZoneRecord& zone, int threshold);
    void unwatch(const ZoneRecord& zone);

    // Counts a download or ping saw: a watched zone reaching its threshold notifies.
    void countsSeen(const QList<ZoneCount>& counts);

Q_SIGNALS:
    void statusLine(const QString& message);
    // The player pressed Play on an alert's notification.
    void playRequested(const zonarium::WatchAlert& alert);

private:
    DesktopNotifier& notifier();
    // The count the zone list shows for the zone; none for a zone not listed or without one.
    std::optional<int> shownCount(const QString& address, quint16 port) const;

    const ZoneTable& m_zones;
    ZoneWatcher m_watcher;
    QString m_busAddress;
    DesktopNotifier* m_notifier = nullptr;
};

} // namespace zonarium
