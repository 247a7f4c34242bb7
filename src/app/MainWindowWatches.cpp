// Watches: a zone's player count reaching the player's threshold brings a desktop
// notification, whose Play launches into the zone as a double-click on its line does.
#include "app/MainWindow.h"

#include "app/ZoneFind.h"
#include "app/ZoneListView.h"
#include "dialogs/WatchDialog.h"
#include "watch/ZoneWatches.h"

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::createWatches()
{
    m_watches = new ZoneWatches(m_zones, *m_platform.clock, {}, this);
    connect(m_watches, &ZoneWatches::statusLine, this, &MainWindow::appendStatus);
    connect(m_watches, &ZoneWatches::playRequested, this, &MainWindow::playWatchedZone);
}

void MainWindow::watchSelectedZone()
{
    const std::optional<int> row = m_ui.zoneList->listIndex();
    if (!row || *row >= m_zones.count()) {
        return;
    }
    // Copied: a download may change the table while the dialog is open.
    const ZoneRecord zone = m_zones.at(*row);
    const std::optional<WatchAnswer> answer =
        WatchDialog::ask(this, zone.name, m_watches->threshold(zone), ZoneWatch::DefaultThreshold,
                         ZoneWatch::MinThreshold, ZoneWatch::MaxThreshold);
    if (!answer) {
        return;
    }
    if (answer->choice == WatchAnswer::Choice::StopWatching) {
        m_watches->unwatch(zone);
    } else {
        m_watches->watch(zone, answer->threshold);
    }
}

void MainWindow::playWatchedZone(const WatchAlert& alert)
{
    const std::optional<int> row = m_zones.findZone(alert.address, alert.port);
    if (!row) {
        appendStatus(alert.name + u" is no longer in the zone list"_s);
        return;
    }
    // A line the Find box hides can't be selected: the whole list comes back first.
    m_ui.zoneList->setListIndex(*row);
    if (m_ui.zoneList->listIndex() != *row) {
        m_find->close();
    }
    launchZoneAt(*row);
}

} // namespace zonarium
