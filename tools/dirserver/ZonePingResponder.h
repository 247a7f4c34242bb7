#pragma once

#include "dirserver/ZoneListing.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>

#include <memory>

class QUdpSocket;

namespace zonarium::dirserver {

struct PingAnswers
{
    bool enabled = false;
    int delayMs = 0;   // before each answer
    double loss = 0.0; // chance that a ping is left unanswered
};

// Stands in for the zone servers the directory lists on 127.0.0.1: answers each one's pings
// on its port + 1 with its player count and the echoed stamp, after a delay, leaving a share
// unanswered, so that a client's latencies are real and can be changed.
class ZonePingResponder final : public QObject
{
    Q_OBJECT

public:
    ZonePingResponder(const PingAnswers& answers, quint32 seed, QObject* parent = nullptr);
    ~ZonePingResponder() override;

    // Binds port + 1 on 127.0.0.1 for each zone listed there (other zones are left alone). A
    // port that cannot be bound is named in error; the others still answer. Returns how many
    // answer.
    int listen(const QList<ListedZone>& zones, QString* error);
    // The counts the answers give from now on (zones on other ports are left alone).
    void updatePlayers(const QList<ListedZone>& zones);
    void setDelay(int milliseconds) { m_answers.delayMs = milliseconds; }
    int answered() const { return m_answered; }

private:
    void readPings(QUdpSocket& socket, quint16 zonePort);

    PingAnswers m_answers;
    QRandomGenerator m_random;
    std::vector<std::unique_ptr<QUdpSocket>> m_sockets;
    int m_answered = 0;
    QHash<quint16, quint16> m_players; // by zone port

};

} // namespace zonarium::dirserver
