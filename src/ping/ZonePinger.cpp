#include "ping/ZonePinger.h"

#include "ping/PingPacket.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>

#include <sys/socket.h>

namespace zonarium {

namespace {

using Clock = std::chrono::steady_clock;

// Datagrams read in one go before the event loop gets a turn: a flood of junk must not hold
// the window.
constexpr int MaxReadsPerTurn = 128;

} // namespace

ZonePinger::ZonePinger(PingScope scope, QObject* parent) : QObject(parent), m_scope(scope)
{
    if (m_scope != PingScope::Nowhere &&
        m_socket.bind(m_scope == PingScope::LoopbackOnly ? QHostAddress(QHostAddress::LocalHost)
                                                         : QHostAddress(QHostAddress::AnyIPv4),
                      0)) {
        // Qt lets every UDP socket broadcast; this one sends to single zones only, so a LAN's
        // broadcast address in a list is refused by the system itself.
        const int off = 0;
        ::setsockopt(static_cast<int>(m_socket.socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &off,
                     sizeof off);
    }
    connect(&m_socket, &QUdpSocket::readyRead, this, &ZonePinger::readReplies);
    m_expiry.setInterval(std::chrono::milliseconds(100));
    connect(&m_expiry, &QTimer::timeout, this, &ZonePinger::expireUnanswered);
    // Catches the wanted zones whose interval has passed.
    m_refill.setInterval(std::chrono::milliseconds(500));
    connect(&m_refill, &QTimer::timeout, this, &ZonePinger::pingWanted);
}

void ZonePinger::setWanted(QList<PingTarget> wanted)
{
    m_wanted = std::move(wanted);
    if (m_wanted.isEmpty()) {
        m_refill.stop();
        return;
    }
    if (!m_refill.isActive()) {
        m_refill.start();
    }
    pingWanted();
}

void ZonePinger::pingWanted()
{
    if (!m_wanted.isEmpty()) {
        pingDue(m_wanted);
    }
}

int ZonePinger::pingDue(const QList<PingTarget>& wanted)
{
    if (m_socket.state() != QAbstractSocket::BoundState) {
        return 0;
    }
    const Clock::time_point now = Clock::now();
    int sent = 0;
    for (const PingTarget zone : wanted) {
        if (inFlight() >= MaxInFlight) {
            break;
        }
        const auto known = m_zones.find(zone);
        if (known != m_zones.end() &&
            (known->second.inFlight || now - known->second.lastSent < m_pingInterval)) {
            continue;
        }
        if (!mayPing(zone, m_scope)) {
            continue;
        }
        const quint32 stamp = newStamp();
        const qint64 written = m_socket.writeDatagram(pingRequest(stamp), QHostAddress(targetAddress(zone)),
                                                      static_cast<quint16>(targetPort(zone) + 1));
        ZonePing& ping = m_zones[zone];
        ping.lastSent = now;
        if (written != 4) {
            continue; // tried again after an interval, like an unanswered one
        }
        ping.inFlight = true;
        m_inFlight[stamp] = Outstanding{zone, now};
        ++sent;
    }
    if (!m_inFlight.empty() && !m_expiry.isActive()) {
        m_expiry.start();
    }
    return sent;
}

quint32 ZonePinger::newStamp()
{
    if (m_nextStamp) {
        return (*m_nextStamp)++;
    }
    // Each stamp drawn afresh from the system's generator: one seen by a zone's operator says
    // nothing of the stamps sent to other zones, so no one can answer for a zone that is silent.
    quint32 stamp = 0;
    do {
        stamp = QRandomGenerator::system()->generate();
    } while (m_inFlight.contains(stamp));
    return stamp;
}

bool ZonePinger::allowsBroadcast() const
{
    int on = 0;
    socklen_t size = sizeof on;
    return ::getsockopt(static_cast<int>(m_socket.socketDescriptor()), SOL_SOCKET, SO_BROADCAST,
                        &on, &size) == 0 &&
           on != 0;
}

const ZonePing* ZonePinger::find(PingTarget zone) const
{
    const auto found = m_zones.find(zone);
    return found == m_zones.end() ? nullptr : &found->second;
}

void ZonePinger::readReplies()
{
    // Reads until a read finds nothing: only such a read turns the socket's notifications
    // back on for certain, whatever Qt made of the last one.
    int read = 0;
    for (; read < MaxReadsPerTurn; ++read) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(16);
        if (!datagram.isValid()) {
            break;
        }
        receiveReply(datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()),
                     datagram.data());
    }
    if (read == MaxReadsPerTurn) {
        QTimer::singleShot(0, this, &ZonePinger::readReplies);
    }
    // Room freed by the answers goes to the next zones once, after the whole turn.
    if (read > 0) {
        pingWanted();
    }
}

void ZonePinger::receiveReply(const QHostAddress& sender, quint16 senderPort, QByteArrayView data)
{
    const std::optional<PingReply> reply = parsePingReply(data);
    if (!reply) {
        return;
    }
    const auto outstanding = m_inFlight.find(reply->stamp);
    if (outstanding == m_inFlight.end()) {
        return;
    }
    const PingTarget zone = outstanding->second.zone;
    bool isIPv4 = false;
    const quint32 senderIPv4 = sender.toIPv4Address(&isIPv4);
    if (!isIPv4 || senderIPv4 != targetAddress(zone) ||
        senderPort != static_cast<quint16>(targetPort(zone) + 1)) {
        return; // someone else guessing a stamp; the real answer may still come
    }
    ZonePing& ping = m_zones[zone];
    ping.latency = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() -
                                                                          outstanding->second.sent);
    ping.players = reply->players;
    ping.state = ZonePing::State::Answering;
    ping.inFlight = false;
    m_inFlight.erase(outstanding);
    Q_EMIT zoneUpdated(zone);
}

void ZonePinger::expireUnanswered()
{
    // Answers waiting unread are taken first: Qt can leave a socket's notification off with
    // datagrams pending, and none of them may count as unanswered.
    readReplies();
    const Clock::time_point now = Clock::now();
    // Collected first: whoever hears of a zone may ping again, which changes the map.
    QList<PingTarget> expired;
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (now - it->second.sent < m_replyTimeout) {
            ++it;
            continue;
        }
        expired.append(it->second.zone);
        it = m_inFlight.erase(it);
    }
    if (m_inFlight.empty()) {
        m_expiry.stop();
    }
    for (const PingTarget zone : expired) {
        ZonePing& ping = m_zones[zone];
        ping.inFlight = false;
        if (ping.state == ZonePing::State::Answering) {
            ping.state = ZonePing::State::StoppedAnswering;
        }
        Q_EMIT zoneUpdated(zone);
    }
    if (!expired.isEmpty()) {
        pingWanted();
    }
}

} // namespace zonarium
