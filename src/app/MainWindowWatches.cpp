// Watches: a zone's player count reaching the player's threshold brings a desktop
// notification, whose Play launches into the zone as a double-click on its line does.
#include "app/MainWindow.h"

#include "app/ZoneListView.h"
#include "dialogs/WatchDialog.h"
#include "watch/DesktopNotifier.h"

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::watchSelectedZone()
{
    const int row = m_zoneList->listIndex();
    if (row < 0 || row >= m_zones.count()) {
        return;
    }
    // Copied: a download may change the table while the dialog is open.
    const ZoneRecord zone = m_zones.at(row);
    const std::optional<WatchAnswer> answer = WatchDialog::ask(
        this, zone.name, m_watcher.threshold(zone.address, zone.port), ZoneWatch::DefaultThreshold,
        ZoneWatch::MinThreshold, ZoneWatch::MaxThreshold);
    if (!answer) {
        return;
    }
    if (answer->choice == WatchAnswer::Choice::StopWatching) {
        m_watcher.unwatch(zone.address, zone.port);
        appendStatus(u"No longer watching "_s + zone.name);
        return;
    }
    m_watcher.watch({zone.address, zone.port, answer->threshold},
                    shownCount(zone.address, zone.port));
    appendStatus(u"Watching %1 for %2 players"_s.arg(zone.name).arg(answer->threshold));
}

void MainWindow::watchCounts(const QList<ZoneCount>& counts)
{
    for (const WatchAlert& alert : m_watcher.countsSeen(counts)) {
        notifier().notify(alert);
    }
}

DesktopNotifier& MainWindow::notifier()
{
    if (m_notifier == nullptr) {
        m_notifier = new DesktopNotifier({}, DesktopNotifier::DefaultTimeoutMs, this);
        m_notifier->setObjectName(u"desktopNotifier"_s);
        connect(m_notifier, &DesktopNotifier::notShown, this, [this](const WatchAlert& alert) {
            appendStatus(watchAlertText(alert) + u" (watched zone)"_s);
        });
        connect(m_notifier, &DesktopNotifier::playRequested, this, &MainWindow::playWatchedZone);
    }
    return *m_notifier;
}

void MainWindow::playWatchedZone(const WatchAlert& alert)
{
    const std::optional<int> row = m_zones.findZone(alert.address, alert.port);
    if (!row) {
        appendStatus(alert.name + u" is no longer in the zone list"_s);
        return;
    }
    // A line the Find box hides can't be selected: the whole list comes back first.
    m_zoneList->setListIndex(*row);
    if (m_zoneList->listIndex() != *row) {
        closeFindBox();
    }
    launchZoneAt(*row);
}

std::optional<int> MainWindow::shownCount(const QString& address, quint16 port) const
{
    const std::optional<int> row = m_zones.findZone(address, port);
    if (!row) {
        return std::nullopt;
    }
    // None for a zone the last download did not list, or one whose count is kept.
    return m_zones.at(*row).players.number();
}

} // namespace zonarium
