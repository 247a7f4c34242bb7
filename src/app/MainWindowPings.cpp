// Live pings of the zones the player can see: the latency at each row's end and the present
// player count in its tooltip.
#include "app/MainWindow.h"

#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"
#include "core/ListedIn.h"
#include "history/HistoryRows.h"

#include <QAction>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::createPinger()
{
    m_pinger = std::make_unique<ZonePinger>(pingScopeFromEnvironment());
    m_model->setPinger(m_pinger.get());
    // What is in view changes as the player scrolls, filters and resizes; a second's beat
    // follows all of it without a hook in each.
    m_pingTimer = new QTimer(this);
    m_pingTimer->setObjectName(u"pingTimer"_s);
    m_pingTimer->setInterval(1000);
    connect(m_pingTimer, &QTimer::timeout, this, &MainWindow::updatePingedZones);
    connect(m_zoneList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MainWindow::updatePingedZones);
    // Answers come in bursts; the list is redrawn once for each.
    m_pingRepaint = new QTimer(this);
    m_pingRepaint->setSingleShot(true);
    m_pingRepaint->setInterval(50);
    connect(m_pingRepaint, &QTimer::timeout, this, [this] { m_zoneList->viewport()->update(); });
    connect(m_pinger.get(), &ZonePinger::zoneUpdated, this, &MainWindow::zonePinged);
}

void MainWindow::updatePingedZones()
{
    if (!m_pinger) {
        return;
    }
    const bool on = m_actionPingZones->isChecked() && !isMinimized() && isVisible();
    if (!on) {
        m_pingTimer->stop();
        m_pinger->setWanted({});
        m_zoneList->viewport()->update();
        return;
    }
    if (!m_pingTimer->isActive()) {
        m_pingTimer->start();
    }
    QList<int> rows;
    if (const int selected = m_zoneList->listIndex(); selected >= 0) {
        rows.append(selected);
    }
    rows += m_zoneList->rowsInView();
    QList<PingTarget> wanted;
    wanted.reserve(rows.size());
    for (const int row : rows) {
        if (row < 0 || row >= m_zones.count()) {
            continue;
        }
        const ZoneRecord& zone = m_zones.at(row);
        if (const std::optional<PingTarget> target =
                pingableZone(zone.address, zone.port, m_pinger->scope())) {
            wanted.append(*target);
            m_pingedZones.insert(*target, {zone.address, zone.port});
        }
    }
    m_pinger->setWanted(std::move(wanted));
}

void MainWindow::zonePinged(PingTarget zone)
{
    if (!m_pingRepaint->isActive()) {
        m_pingRepaint->start();
    }
    const ZonePing* ping = m_pinger->find(zone);
    const auto named = m_pingedZones.constFind(zone);
    if (ping == nullptr || ping->state != ZonePing::State::Answering || named == m_pingedZones.cend()) {
        return;
    }
    m_counts->pingAnswered(named->first, named->second,
                           static_cast<int>(std::min<quint32>(ping->players, MaxPlayerCount)));
}

void MainWindow::offerPingHint()
{
    if (m_pingHintGiven || m_actionPingZones->isChecked()) {
        return;
    }
    m_pingHintGiven = true;
    statusBar()->showMessage(statusBar()->currentMessage() +
                             u" (View > Ping Zones shows each zone's live latency)"_s);
}

} // namespace zonarium
