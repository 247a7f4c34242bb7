/*
 * Plays the zone servers on loopback from the Qt event loop. listen() opens a UDP socket per
 * eligible zone and records its player count; each socket's readyRead then leads to readPings(),
 * which has answerPing() build the reply from the count held at that moment. updatePlayers()
 * changes only counts already recorded, so a zone that joins the list later gets no socket from
 * it.
 */
#include "dirserver/ZonePingResponder.h"

#include "dirserver/ZoneRegistry.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {

namespace {

constexpr quint32 Loopback = 0x7F000001;

} // namespace

ZonePingResponder::ZonePingResponder(const PingAnswers& answers, quint32 seed, QObject* parent)
    : QObject(parent), m_answers(answers), m_random(seed)
{
}

ZonePingResponder::~ZonePingResponder() = default;

int ZonePingResponder::listen(const QList<ListedZone>& zones, QString* error)
{
    QStringList failed;
    for (const ListedZone& zone : zones) {
        // Port 65535 has no successor: 65535 + 1 would wrap to 0 in a quint16, and binding port 0
        // lets the system pick an arbitrary one.
        if (zone.address != Loopback || zone.port == 0xFFFF) {
            continue;
        }
        // The socket has both a QObject parent and a unique_ptr. m_sockets is destroyed before the
        // QObject base, and each socket then leaves its parent's child list, so it is deleted
        // once.
        auto socket = std::make_unique<QUdpSocket>(this);
        const quint16 pingPort = static_cast<quint16>(zone.port + 1);
        // A zone whose bind fails gets no m_players entry either, so later updates skip it.
        if (!socket->bind(QHostAddress(QHostAddress::LocalHost), pingPort)) {
            failed.append(QString::number(pingPort));
            continue;
        }
        QUdpSocket* bound = socket.get();
        const quint16 zonePort = zone.port;
        m_players.insert(zonePort, zone.players);
        connect(bound, &QUdpSocket::readyRead, this,
                [this, bound, zonePort] { readPings(*bound, zonePort); });
        m_sockets.push_back(std::move(socket));
    }
    if (!failed.isEmpty() && error != nullptr) {
        *error = u"cannot answer pings on port "_s + failed.join(u", "_s);
    }
    return static_cast<int>(m_sockets.size());
}

void ZonePingResponder::updatePlayers(const QList<ListedZone>& zones)
{
    for (const ListedZone& zone : zones) {
        if (zone.address == Loopback && m_players.contains(zone.port)) {
            m_players.insert(zone.port, zone.players);
        }
    }
}

void ZonePingResponder::readPings(QUdpSocket& socket, quint16 zonePort)
{
    // Drain the queue completely: readyRead is not emitted again while a datagram is left unread.
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram ping = socket.receiveDatagram(64);
        const QByteArray answer = answerPing(ping.data(), m_players.value(zonePort));
        // generateDouble() is in [0, 1), so a loss of 0 drops nothing and 1 drops everything. It
        // comes last in the condition so that malformed pings do not advance the seeded sequence.
        if (!ping.isValid() || answer.isEmpty() || m_random.generateDouble() < m_answers.loss) {
            continue;
        }
        const QHostAddress to = ping.senderAddress();
        const auto toPort = static_cast<quint16>(ping.senderPort());
        ++m_answered;
        if (m_answers.delayMs <= 0) {
            socket.writeDatagram(answer, to, toPort);
            continue;
        }
        // The socket is the timer's context, so destroying it cancels the pending answer and the
        // captured reference is not used afterwards. The player count was fixed on receipt, not at
        // sending.
        QTimer::singleShot(m_answers.delayMs, &socket, [&socket, answer, to, toPort] {
            socket.writeDatagram(answer, to, toPort);
        });
    }
}

} // namespace zonarium::dirserver
