/*
 * Serves a zone list over UDP to many clients from one event loop. Datagrams on the directory port
 * are matched by sender to a session; the session decides what to answer, and the server sends it
 * and then logs any change of state. A timer polls the same sessions for resends and removes those
 * that are over. The port above takes pings and registrations, and registered zones are joined to
 * the fixed ones whenever a list is built. Nothing arrives or ticks until listen has bound both
 * ports.
 */
#include "dirserver/DirectoryServer.h"

#include <QNetworkDatagram>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {

namespace {

QString keyModeName(KeyMode mode)
{
    switch (mode) {
    case KeyMode::Negate:
        return u"negate"_s;
    case KeyMode::Echo:
        return u"echo"_s;
    case KeyMode::Own:
        return u"own"_s;
    // None shares the return after the switch, so the function has a result for every value.
    case KeyMode::None:
        break;
    }
    return u"none"_s;
}

} // namespace

// The clock started here is the only time base: sessions and the registry get its elapsed
// milliseconds, so their times can be compared. The seed fixes the sequence behind the session
// seeds and the varied player counts.
DirectoryServer::DirectoryServer(QList<ListedZone> zones, const SessionOptions& options,
                                 quint32 seed, QObject* parent)
    : QObject(parent), m_zones(std::move(zones)), m_options(options), m_random(seed)
{
    m_clock.start();
    m_ticker.setInterval(TickMs);
    connect(&m_directory, &QUdpSocket::readyRead, this, &DirectoryServer::readDirectory);
    connect(&m_registration, &QUdpSocket::readyRead, this, &DirectoryServer::readRegistration);
    connect(&m_ticker, &QTimer::timeout, this, &DirectoryServer::tick);
}

// A given port gets one attempt, port 0 up to twenty. On failure error holds the reason from the
// last attempt; it is written without a null check, so callers must pass a valid pointer.
bool DirectoryServer::listen(const QHostAddress& host, quint16 port, QString* error)
{
    // With port 0 the system picks the directory port; port + 1 may then be taken, so try
    // a few pairs.
    for (int attempt = 0; attempt < (port == 0 ? 20 : 1); ++attempt) {
        // An earlier attempt may have left the directory socket bound, and it has to be released
        // before it can be bound again.
        m_directory.close();
        m_registration.close();
        if (!m_directory.bind(host, port)) {
            *error = u"cannot bind %1:%2: %3"_s.arg(host.toString())
                         .arg(port)
                         .arg(m_directory.errorString());
            continue;
        }
        const quint16 bound = m_directory.localPort();
        // Port 65535 has no port above it: 65536 would wrap to 0 as a 16-bit port, which asks the
        // system for an arbitrary one.
        if (bound < 65535 && m_registration.bind(host, bound + 1)) {
            m_ticker.start();
            return true;
        }
        *error = u"cannot bind %1:%2: %3"_s.arg(host.toString())
                     .arg(bound + 1)
                     .arg(m_registration.errorString());
    }
    // The last attempt may have bound the directory port without its neighbour; release it so that
    // failure leaves no port held.
    m_directory.close();
    return false;
}

// Expires silent registrations first, so reading the list also changes the registry.
QList<ListedZone> DirectoryServer::listedZones()
{
    m_registry.expire(m_clock.elapsed());
    return m_zones + m_registry.zones();
}

// Reloading comes before varying, so with a reloader the steps start from the counts just loaded.
// Without one they add up from list to list. Registered zones are not touched.
void DirectoryServer::refreshZones()
{
    bool changed = false;
    if (m_reload) {
        if (std::optional<QList<ListedZone>> zones = m_reload()) {
            m_zones = std::move(*zones);
            changed = true;
        }
    }
    if (m_varyPlayers) {
        for (ListedZone& zone : m_zones) {
            // bounded(7) gives 0 to 6, so the step is -3 to 3. The sum is clamped as an int before
            // the cast: 1 player with step -3 gives -2 and becomes 0, where a direct cast would
            // wrap to 65534.
            const int step = static_cast<int>(m_random.bounded(7)) - 3;
            zone.players = static_cast<quint16>(std::clamp(zone.players + step, 0, 0x7FFF));
        }
        changed = true;
    }
    if (changed) {
        Q_EMIT zonesChanged(m_zones);
    }
}

void DirectoryServer::readDirectory()
{
    // One readyRead can stand for several datagrams, so the queue is emptied here.
    while (m_directory.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_directory.receiveDatagram();
        if (!datagram.isValid()) {
            continue;
        }
        const QHostAddress address(datagram.senderAddress().toIPv4Address());
        const auto port = static_cast<quint16>(datagram.senderPort());
        // The address fills the bits above the 16 of the port, so no two pairs share a key:
        // address value 1 with port 2 gives 65536 + 2 = 65538.
        const quint64 key = (quint64{address.toIPv4Address()} << 16) | port;
        const QByteArray data = datagram.data();
        const qint64 now = m_clock.elapsed();

        auto found = m_sessions.find(key);
        if (DirectorySession::isHandshake(data)) {
            // A handshake always starts over, as a client that reconnects expects.
            if (found == m_sessions.end()) {
                // Only new clients count against the limit; one already in the table can start
                // over even when it is full.
                if (sessionCount() >= MaxSessions) {
                    continue;
                }
                found = m_sessions.emplace(key, Client{address, port, nullptr}).first;
            }
            // Runs when the client requests the list, not at the handshake, so the zones are as
            // fresh as the request. It captures this, which holds because the server owns the
            // sessions.
            const auto listSource = [this](quint32 minimumPlayers) -> QByteArray {
                refreshZones();
                return encodeZoneList(listedZones(), minimumPlayers, m_options.padList);
            };
            found->second.session =
                std::make_unique<DirectorySession>(m_options, listSource, m_random.generate(), now);
            // Reset with the new session, so that its key exchange is logged again: the receive
            // below moves it on to AwaitingRequest, which then differs.
            found->second.reported = DirectorySession::State::AwaitingHandshake;
        } else if (found == m_sessions.end()) {
            continue;
        }
        Client& client = found->second;
        // The session is never null here: a new entry gets one above, and an existing entry
        // already has one.
        send(client, client.session->receive(data, now));
        report(client);
    }
}

void DirectoryServer::readRegistration()
{
    while (m_registration.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_registration.receiveDatagram();
        if (!datagram.isValid()) {
            continue;
        }
        const QByteArray data = datagram.data();
        // Four bytes are a ping, answered with the player total over fixed and registered zones.
        // Anything of another size is offered to the registry.
        if (data.size() == 4) {
            quint32 players = 0;
            for (const ListedZone& zone : listedZones()) {
                players += zone.players;
            }
            m_registration.writeDatagram(answerPing(data, players), datagram.senderAddress(),
                                         static_cast<quint16>(datagram.senderPort()));
            continue;
        }
        const QString sender = u"registration from %1:%2"_s.arg(
            datagram.senderAddress().toString(), QString::number(datagram.senderPort()));
        switch (m_registry.registerZone(data, datagram.senderAddress().toIPv4Address(),
                                        m_clock.elapsed())) {
        case ZoneRegistry::Outcome::Listed:
            Q_EMIT message(sender);
            break;
        case ZoneRegistry::Outcome::ForeignAddress:
            Q_EMIT message(sender + u" refused: it names another address "
                                    u"(--trust-registered-address lists it)"_s);
            break;
        // Dropped without a log line, unlike a refused address, which the operator can act on.
        case ZoneRegistry::Outcome::NotARegistration:
        case ZoneRegistry::Outcome::Full:
            break;
        }
    }
}

void DirectoryServer::tick()
{
    const qint64 now = m_clock.elapsed();
    // No increment in the loop header: erase returns the next entry, and the other branch steps on
    // by itself.
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        Client& client = it->second;
        send(client, client.session->poll(now));
        report(client);
        // A delivered session is not finished, so it stays to answer repeated packets until the
        // client leaves or falls idle.
        if (client.session->isFinished() || client.session->isIdle(now)) {
            // Finished sessions were logged by report just above; idleness is not a state, so it
            // is logged here, before erase makes client invalid.
            if (!client.session->isFinished()) {
                Q_EMIT message(describe(client) + u": idle, forgotten"_s);
            }
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
}

void DirectoryServer::send(const Client& client, const QList<QByteArray>& datagrams)
{
    for (const QByteArray& datagram : datagrams) {
        m_directory.writeDatagram(datagram, client.address, client.port);
    }
}

// Logs a state once, however often it is called. Only the state reached by the end of a receive or
// poll is seen, not those passed through on the way.
void DirectoryServer::report(Client& client)
{
    using State = DirectorySession::State;
    const DirectorySession& session = *client.session;
    if (session.state() == client.reported) {
        return;
    }
    client.reported = session.state();
    switch (session.state()) {
    case State::AwaitingHandshake:
        return;
    case State::AwaitingRequest: {
        const auto hex = [](qint32 key) -> QString {
            // The cast keeps negative keys readable: -1 prints as 0xffffffff, and 255 is padded to
            // 0x000000ff.
            return u"0x%1"_s.arg(static_cast<quint32>(key), 8, 16, QChar(u'0'));
        };
        Q_EMIT message(describe(client) + u": key %1 answered with %2 (%3)"_s.arg(
                                              hex(session.clientKey()), hex(session.serverKey()),
                                              keyModeName(m_options.keyMode)));
        return;
    }
    case State::Sending:
        // Logged once the request has cut the list into pieces; at that point only the probe may
        // have gone out.
        Q_EMIT message(describe(client) +
                       u": sending the list in %1 pieces"_s.arg(session.pieceCount()));
        return;
    case State::Delivered:
        Q_EMIT message(describe(client) + u": every piece acknowledged"_s);
        return;
    case State::ClientLeft:
        Q_EMIT message(describe(client) + u": client disconnected"_s);
        return;
    case State::Disconnected:
        Q_EMIT message(describe(client) + u": disconnected by the server on purpose"_s);
        return;
    case State::GaveUp:
        // Tells a client that stopped acknowledging pieces from one that never acknowledged the
        // probe and so was sent no list data.
        Q_EMIT message(describe(client) + (session.addressProved()
                                               ? u": no acknowledgement, gave up"_s
                                               : u": address never proved, gave up"_s));
        return;
    }
}

QString DirectoryServer::describe(const Client& client) const
{
    return u"client %1:%2"_s.arg(client.address.toString()).arg(client.port);
}

} // namespace zonarium::dirserver
