/*
 * Keeps the pinger's targets in step with the wanted rows and passes its answers on. Switching
 * pings, showing or hiding the window and the one-second timer all lead to update(), which turns
 * rows into targets and remembers each one's address and port in m_named. Answers come back
 * through zoneUpdated(), which schedules a redraw and reports the count under that remembered
 * name.
 */
#include "ping/LivePings.h"

#include "core/ZoneTable.h"

#include <QTimer>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace zonarium {

LivePings::LivePings(const ZoneTable& zones, PingScope scope, RowsWanted rowsWanted, QObject* parent)
    : QObject(parent), m_zones(zones), m_rowsWanted(std::move(rowsWanted)),
      m_pinger(std::make_unique<ZonePinger>(scope))
{
    // What is in view changes as the player scrolls, filters and resizes; a second's beat
    // follows all of it without a hook in each.
    m_beat = new QTimer(this);
    m_beat->setObjectName(u"pingTimer"_s);
    m_beat->setInterval(1000);
    connect(m_beat, &QTimer::timeout, this, &LivePings::update);
    // Answers come in bursts; the list is drawn again once for each.
    m_repaint = new QTimer(this);
    m_repaint->setSingleShot(true);
    m_repaint->setInterval(50);
    connect(m_repaint, &QTimer::timeout, this, &LivePings::repaintWanted);
    connect(m_pinger.get(), &ZonePinger::zoneUpdated, this, &LivePings::zoneUpdated);
}

LivePings::~LivePings() = default;

void LivePings::setEnabled(bool on)
{
    m_enabled = on;
    update();
}

void LivePings::setWindowShown(bool shown)
{
    if (shown != m_windowShown) {
        m_windowShown = shown;
        update();
    }
}

void LivePings::update()
{
    if (!isActive()) {
        // With the beat stopped, nothing runs here again until one of the setters or an outside
        // call to update().
        m_beat->stop();
        m_pinger->setWanted({});
        Q_EMIT repaintWanted();
        return;
    }
    if (!m_beat->isActive()) {
        m_beat->start();
    }
    const QList<int> rows = m_rowsWanted();
    QList<PingTarget> wanted;
    wanted.reserve(rows.size());
    for (const int row : rows) {
        if (row < 0 || row >= m_zones.count()) {
            continue;
        }
        const ZoneRecord& zone = m_zones.at(row);
        if (const std::optional<PingTarget> target = pingableZone(zone.address, zone.port, m_pinger->scope())) {
            wanted.append(*target);
            // Entries outlive a zone's time in view, so a late answer still finds its name; of two
            // rows with the same target, the later one's name stays.
            m_named.insert(*target, {zone.address, zone.port});
        }
    }
    m_pinger->setWanted(std::move(wanted));
}

void LivePings::zoneUpdated(PingTarget zone)
{
    // A running timer is left alone: answers at 0, 20 and 40 ms share the redraw at 50 ms, and a
    // steady stream cannot postpone it.
    if (!m_repaint->isActive()) {
        m_repaint->start();
    }
    const ZonePing* ping = m_pinger->find(zone);
    const auto named = m_named.constFind(zone);
    if (ping == nullptr || ping->state != ZonePing::State::Answering || named == m_named.cend()) {
        return;
    }
    // Capped before the cast, so 70000 is reported as 65535 and no large count turns negative.
    const auto players = static_cast<int>(std::min<quint32>(ping->players, std::numeric_limits<quint16>::max()));
    Q_EMIT answered(named->first, named->second, players);
}

void LivePings::downloadCompleted()
{
    if (m_hintGiven || m_enabled) {
        return;
    }
    m_hintGiven = true;
    Q_EMIT hint(u"View > Ping Zones shows each zone's live latency"_s);
}

} // namespace zonarium
