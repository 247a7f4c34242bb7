#pragma once

#include "ping/PingScope.h"

#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>
#include <optional>
#include <unordered_map>

namespace zonarium {

// What pinging has found out about one zone.
struct ZonePing
{
    enum class State
    {
        NeverAnswered, // nothing to show yet
        Answering,
        StoppedAnswering, // answered before; the last ping went without reply
    };
    State state = State::NeverAnswered;
    std::chrono::microseconds latency{0}; // of the last answer
    quint32 players = 0;                  // as the last answer said
    std::chrono::steady_clock::time_point lastSent{};
    bool inFlight = false;
};

// Pings zones on one UDP socket of its own: a 4-byte stamp to the zone's port + 1, taken back
// only from that address and port, exactly 8 bytes and echoing a stamp still in flight.
// Latency is measured on the monotonic clock. Runs on the thread it lives on.
class ZonePinger final : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxInFlight = 64;
    static constexpr std::chrono::milliseconds DefaultReplyTimeout{2000};
    static constexpr std::chrono::milliseconds DefaultPingInterval{15000};

    explicit ZonePinger(PingScope scope, QObject* parent = nullptr);

    // Sends a ping to each zone of wanted (most wanted first) whose last one is at least an
    // interval old and not still waiting, while fewer than MaxInFlight are out. Targets the
    // scope does not allow are never sent to. Returns how many went out.
    int pingDue(const QList<PingTarget>& wanted);

    // The zones to keep pinged (most wanted first): each is pinged when due, as replies free
    // room and as intervals pass, until another list or an empty one replaces it.
    void setWanted(QList<PingTarget> wanted);
    const QList<PingTarget>& wanted() const { return m_wanted; }

    // What is known of a zone; null for one never pinged.
    const ZonePing* find(PingTarget zone) const;
    int inFlight() const { return static_cast<int>(m_inFlight.size()); }
    PingScope scope() const { return m_scope; }
    quint16 localPort() const { return m_socket.localPort(); }

    // One datagram as the socket gave it; the fuzzer, which waits for no socket, calls it
    // directly.
    void receiveReply(const QHostAddress& sender, quint16 senderPort, QByteArrayView data);

    void setReplyTimeout(std::chrono::milliseconds timeout) { m_replyTimeout = timeout; }
    // Stamps are drawn at random, each one afresh, so that no one can guess them; tests and the
    // fuzzer have them counted up from a known number instead.
    void setNextStamp(quint32 stamp) { m_nextStamp = stamp; }
    // Whether the socket may send to a broadcast address (it may not, once bound).
    bool allowsBroadcast() const;
    void setPingInterval(std::chrono::milliseconds interval) { m_pingInterval = interval; }

Q_SIGNALS:
    // A zone answered, or a ping of it went without reply.
    void zoneUpdated(PingTarget zone);

private:
    struct Outstanding
    {
        PingTarget zone = 0;
        std::chrono::steady_clock::time_point sent{};
    };

    void readReplies();
    void expireUnanswered();
    void pingWanted();
    quint32 newStamp();

    PingScope m_scope;
    QUdpSocket m_socket;
    QTimer m_expiry;
    QTimer m_refill;
    QList<PingTarget> m_wanted;
    std::optional<quint32> m_nextStamp; // counted up from here in tests only
    std::chrono::milliseconds m_replyTimeout = DefaultReplyTimeout;
    std::chrono::milliseconds m_pingInterval = DefaultPingInterval;
    std::unordered_map<quint32, Outstanding> m_inFlight; // by stamp
    std::unordered_map<PingTarget, ZonePing> m_zones;
};

} // namespace zonarium
