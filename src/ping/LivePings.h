#pragma once

#include "ping/ZonePinger.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace zonarium {

class ZoneTable;

// Live pings of the zones the player can see: while the player wants them and the window is
// on screen, the rows it names (the selected one first, then those in view) are kept pinged,
// looked at again every second, as scrolling, filtering and resizing change them.
class LivePings final : public QObject
{
    Q_OBJECT

public:
    // The rows to ping now, most wanted first.
    using RowsWanted = std::function<QList<int>()>;

    LivePings(const ZoneTable& zones, PingScope scope, RowsWanted rowsWanted, QObject* parent = nullptr);
    ~LivePings() override;

    const ZonePinger& pinger() const { return *m_pinger; }
    // The player's choice (View > Ping Zones) and whether the window is on screen: pings go
    // out only with both.
    void setEnabled(bool on);
    void setWindowShown(bool shown);
    bool isActive() const { return m_enabled && m_windowShown; }
    // The rows wanted may have changed (the list scrolled): looked at now, not in a second.
    void update();
    // A complete download came: with pings off, the player hears once a run where to turn
    // them on.
    void downloadCompleted();

Q_SIGNALS:
    // Latencies changed: the list is drawn again (once for a burst of answers).
    void repaintWanted();
    // A zone answered with its present count.
    void answered(const QString& address, quint16 port, int players);
    void hint(const QString& text);

private:
    void zoneUpdated(PingTarget zone);

    const ZoneTable& m_zones;
    RowsWanted m_rowsWanted;
    std::unique_ptr<ZonePinger> m_pinger;
    // The zones handed to the pinger, as the list names them: answers are told under these.
    QHash<PingTarget, std::pair<QString, quint16>> m_named;
    QTimer* m_beat = nullptr;
    QTimer* m_repaint = nullptr;
    bool m_enabled = false;
    bool m_windowShown = false;
    bool m_hintGiven = false;
};

} // namespace zonarium
