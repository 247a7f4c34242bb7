#pragma once

#include "core/ZoneTable.h"
#include "ping/ZonePinger.h"

#include <QAbstractListModel>

namespace zonarium {

// The zone list as the list box sees it: one line per row. Between the table's batch and its
// end the model still shows the rows it has announced; after it, exactly one line per row of the
// table. It may outlive the table (the window's children go after its members) and then is empty.
// Qt::DisplayRole is the zone's line as text (" 25\tAlpha"); the roles below give its parts.
class ZoneListModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role : int
    {
        // A zone's last ping, as the delegate draws it at the row's end: "45 ms", "no answer"
        // once it stopped answering, nothing for a zone never answered. Never part of the
        // line's text.
        LatencyRole = Qt::UserRole + 1,
        NameRole,        // QString
        PlayersRole,     // PlayerCount
        AddressRole,     // QString
        PortRole,        // int, 0 to 65535
        DescriptionRole, // QString
    };

    explicit ZoneListModel(ZoneTable& zones, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The zone shown on a row, or null past the rows shown or once the table is gone.
    const ZoneRecord* zoneAt(int row) const;
    // Where the latencies come from; none (the start) shows none.
    void setPinger(const ZonePinger* pinger) { m_pinger = pinger; }
    // What pinging knows of a zone, or null.
    const ZonePing* pingOf(const ZoneRecord& zone) const;
    static QString latencyText(const ZonePing& ping);

private:
    // The table's rows first to last changed, or were appended during a batch.
    void zonesChanged(int first, int last);
    void zonesAppended(int first, int last);
    // The table is going: from here on the model is empty and never reads it.
    void tableGoing();

    ZoneTable* m_zones;
    const ZonePinger* m_pinger = nullptr;
    // The rows views have been told of.
    int m_rowCount = 0;
};

} // namespace zonarium
