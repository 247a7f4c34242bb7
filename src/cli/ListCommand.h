#pragma once

#include "core/ZoneTable.h"
#include "directory/DownloadController.h"

#include <QObject>
#include <QString>

#include <optional>

namespace zonarium {

// One download of a zone list without a window: the window's controller and merge, with the
// list merged into a table of its own instead of the player's.
class ZoneListDownload final : public QObject
{
    Q_OBJECT

public:
    explicit ZoneListDownload(QObject* parent = nullptr);

    // Zones named in hateList are left out, as the window leaves them out.
    void start(const DownloadSettings& settings, const QString& hateList);
    bool ended() const { return m_ended; }
    // The download ended with the whole list.
    bool complete() const { return m_complete; }
    // Why a download that ended without the list failed.
    const QString& failure() const { return m_lastStatus; }
    const ZoneTable& zones() const { return m_zones; }

Q_SIGNALS:
    void finished();

private:
    ZoneTable m_zones;
    DownloadController m_controller;
    QString m_hateList;
    QString m_lastStatus;
    bool m_ended = false;
    bool m_complete = false;
};

// A directory server as the command line names it, "SERVER" or "SERVER:PORT"; nothing when
// the port is not a number from 1 to 65535.
std::optional<DownloadSettings> parseServerArgument(const QString& text, quint16 defaultPort);

// The zones one a line: players, name, address:port and description, separated by TABs.
QString zonesAsTabText(const ZoneTable& zones);
// The zones as one JSON array of objects, ending in a line break.
QString zonesAsJson(const ZoneTable& zones);

} // namespace zonarium
