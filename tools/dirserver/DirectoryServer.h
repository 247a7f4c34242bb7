#pragma once

#include "dirserver/DirectorySession.h"
#include "dirserver/ZoneListing.h"
#include "dirserver/ZoneRegistry.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zonarium::dirserver {

// The sockets around DirectorySession and ZoneRegistry: the directory port serves the zone
// list, port + 1 takes zone registrations and pings. Single-threaded, on the event loop.
class DirectoryServer final : public QObject
{
    Q_OBJECT

public:
    // Clients beyond this many at once are not answered.
    static constexpr qsizetype MaxSessions = 1024;
    static constexpr int TickMs = 25;

    DirectoryServer(QList<ListedZone> zones, const SessionOptions& options, quint32 seed,
                    QObject* parent = nullptr);

    // Binds port and port + 1 on host; port 0 picks a free pair. False, with the reason in
    // error, when that fails.
    bool listen(const QHostAddress& host, quint16 port, QString* error);
    QHostAddress host() const { return m_directory.localAddress(); }
    quint16 port() const { return m_directory.localPort(); }

    // The fixed zones, then the registered ones still heard from.
    QList<ListedZone> listedZones();
    // Gives the fixed zones afresh for every list served (nothing: keep the last ones), so
    // that counts can change between downloads.
    void setZoneReloader(std::function<std::optional<QList<ListedZone>>()> reload)
    {
        m_reload = std::move(reload);
    }
    // Moves each fixed zone's count a few up or down for every list served, as real zones
    // fill and empty between downloads.
    void setVaryPlayers(bool vary) { m_varyPlayers = vary; }
    // Lists a registered zone at the address its packet names even when another host sent
    // it; off, such registrations are refused.
    void setTrustRegisteredAddress(bool trust) { m_registry.setTrustNamedAddress(trust); }
    qsizetype sessionCount() const { return static_cast<qsizetype>(m_sessions.size()); }

Q_SIGNALS:
    // A line for the log: sessions opened and ended, zones registered.
    void message(const QString& line);
    // The fixed zones' counts changed for the list being served.
    void zonesChanged(const QList<ListedZone>& zones);

private:
    struct Client
    {
        QHostAddress address;
        quint16 port = 0;
        std::unique_ptr<DirectorySession> session;
        DirectorySession::State reported = DirectorySession::State::AwaitingHandshake;
    };

    // Before a list is served: the reloader's zones, the counts moved.
    void refreshZones();
    void readDirectory();
    void readRegistration();
    void tick();
    void send(const Client& client, const QList<QByteArray>& datagrams);
    void report(Client& client);
    QString describe(const Client& client) const;

    QList<ListedZone> m_zones;
    std::function<std::optional<QList<ListedZone>>()> m_reload;
    bool m_varyPlayers = false;
    SessionOptions m_options;
    QRandomGenerator m_random;
    QUdpSocket m_directory;
    QUdpSocket m_registration;
    QElapsedTimer m_clock;
    QTimer m_ticker;
    ZoneRegistry m_registry;
    std::unordered_map<quint64, Client> m_sessions; // keyed by the client's address and port
};

} // namespace zonarium::dirserver
