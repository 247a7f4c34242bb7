// Zone pings on real UDP sockets on 127.0.0.1: the project's responder standing in for zone
// servers, and sockets of the test's own for servers that answer wrongly.
#include "dirserver/ZonePingResponder.h"
#include "ping/PingPacket.h"
#include "ping/PingScope.h"
#include "ping/ZonePinger.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QThread>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace zonarium;
using dirserver::ListedZone;
using dirserver::PingAnswers;
using dirserver::ZonePingResponder;

namespace {

constexpr quint32 Loopback = 0x7F000001;

// A port whose next one is free too, as a zone and its ping port need.
quint16 freeZonePort()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
        const quint16 port = probe.localPort();
        QUdpSocket next;
        if (port < 65534 && next.bind(QHostAddress(QHostAddress::LocalHost), port + 1)) {
            return port;
        }
    }
    ADD_FAILURE() << "no free pair of ports";
    return 0;
}

// Waits until the zone's state is what is wanted, or a second passed.
bool waitFor(const ZonePinger& pinger, PingTarget zone, ZonePing::State state)
{
    return QTest::qWaitFor(
        [&] {
            const ZonePing* ping = pinger.find(zone);
            return ping != nullptr && !ping->inFlight && ping->state == state;
        },
        2000);
}

// A zone server of the test's own on 127.0.0.x: it hands over each ping it gets, and the test
// answers as it likes.
struct HandMadeZone
{
    explicit HandMadeZone(quint16 zonePort, const char* address = "127.0.0.1")
    {
        EXPECT_TRUE(socket.bind(QHostAddress(QString::fromLatin1(address)), zonePort + 1));
    }
    QNetworkDatagram nextPing()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.hasPendingDatagrams(); }, 2000));
        return socket.receiveDatagram();
    }
    QUdpSocket socket;
};

QByteArray reply(quint32 players, const QByteArray& stamp)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(players, bytes.data());
    return bytes + stamp;
}

} // namespace

TEST(PingScope, OnlyPlainIPv4ZonesWithinTheScopeArePinged)
{
    struct Case
    {
        const char* address;
        quint16 port;
        PingScope scope;
        bool pinged;
    };
    const Case cases[] = {
        {"10.1.2.3", 5000, PingScope::Everywhere, true},
        {"127.0.0.1", 5000, PingScope::LoopbackOnly, true},
        {"127.4.5.6", 5000, PingScope::LoopbackOnly, true},
        {"10.1.2.3", 5000, PingScope::LoopbackOnly, false},
        {"127.0.0.1", 5000, PingScope::Nowhere, false},
        {"192.0.2.10", 5400, PingScope::Everywhere, false},
        {"198.51.100.7", 5400, PingScope::Everywhere, false},
        {"203.0.113.255", 5400, PingScope::Everywhere, false},
        {"10.1.2.3", 65535, PingScope::Everywhere, false},
        {"zone.example.org", 5000, PingScope::Everywhere, false},
        {"::1", 5000, PingScope::Everywhere, false},
        {"", 5000, PingScope::Everywhere, false},
        // Addresses that reach many hosts or none, whatever a list says.
        {"255.255.255.255", 5000, PingScope::Everywhere, false},
        {"224.0.0.1", 5000, PingScope::Everywhere, false},
        {"239.255.255.250", 5000, PingScope::Everywhere, false},
        {"0.0.0.0", 5000, PingScope::Everywhere, false},
        {"0.1.2.3", 5000, PingScope::Everywhere, false},
        {"240.0.0.1", 5000, PingScope::Everywhere, false},
        {"223.255.255.254", 5000, PingScope::Everywhere, true},
        {"1.0.0.1", 5000, PingScope::Everywhere, true},
        // A zone on the player's own machine.
        {"127.0.0.1", 5000, PingScope::Everywhere, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pingableZone(QString::fromLatin1(c.address), c.port, c.scope).has_value(), c.pinged)
            << c.address << ':' << c.port;
    }

    for (const auto& [value, scope] : {std::pair{"loopback", PingScope::LoopbackOnly},
                                       std::pair{"off", PingScope::Nowhere},
                                       std::pair{"", PingScope::Everywhere}}) {
        qputenv("ZONARIUM_PING", value);
        EXPECT_EQ(pingScopeFromEnvironment(), scope) << value;
    }
    qputenv("ZONARIUM_PING", "loopback");
}

TEST(PingPacket, RepliesAreExactlyEightBytes)
{
    EXPECT_EQ(pingRequest(0x12345678), QByteArray::fromHex("78563412"));
    EXPECT_EQ(parsePingReply(QByteArray::fromHex("020000002d010000")), (PingReply{2, 0x12d}));
    EXPECT_FALSE(parsePingReply(QByteArray::fromHex("020000002d0100")));
    EXPECT_FALSE(parsePingReply(QByteArray::fromHex("020000002d01000000")));
}

TEST(ZonePinger, MeasuresLatencyAndPlayersThroughTheResponder)
{
    const quint16 first = freeZonePort();
    const quint16 second = freeZonePort();
    ZonePingResponder responder(PingAnswers{true, 40, 0.0}, 1);
    QString error;
    ASSERT_EQ(responder.listen({ListedZone{Loopback, first, 12, u"One"_s, {}},
                                ListedZone{Loopback, second, 3, u"Two"_s, {}},
                                ListedZone{0x0A000001, 5000, 9, u"Far"_s, {}}},
                               &error),
              2)
        << error.toStdString();

    ZonePinger pinger(PingScope::LoopbackOnly);
    const PingTarget one = pingTarget(Loopback, first);
    const PingTarget two = pingTarget(Loopback, second);
    EXPECT_EQ(pinger.pingDue({one, two}), 2);
    ASSERT_TRUE(waitFor(pinger, one, ZonePing::State::Answering));
    ASSERT_TRUE(waitFor(pinger, two, ZonePing::State::Answering));
    EXPECT_EQ(pinger.find(one)->players, 12u);
    EXPECT_EQ(pinger.find(two)->players, 3u);
    EXPECT_GE(pinger.find(one)->latency, 40ms);
    EXPECT_LT(pinger.find(one)->latency, 1000ms);
    // Answered zones are not pinged again before their interval is up.
    EXPECT_EQ(pinger.pingDue({one, two}), 0);
}

TEST(ZonePinger, TakesOnlyTheAnswerOfTheZoneItPinged)
{
    const quint16 port = freeZonePort();
    HandMadeZone zone(port);
    HandMadeZone impostorAddress(port, "127.0.0.2");
    QUdpSocket impostorPort;
    impostorPort.bind(QHostAddress(QHostAddress::LocalHost), 0);

    ZonePinger pinger(PingScope::LoopbackOnly);
    pinger.setNextStamp(700);
    const PingTarget target = pingTarget(Loopback, port);
    QSignalSpy updates(&pinger, &ZonePinger::zoneUpdated);
    ASSERT_EQ(pinger.pingDue({target}), 1);
    const QNetworkDatagram ping = zone.nextPing();
    ASSERT_EQ(ping.data(), pingRequest(700));
    const QHostAddress pinger4 = ping.senderAddress();
    const auto pingerPort = static_cast<quint16>(ping.senderPort());

    // Wrong sender port or address, short, long, and a stamp never sent: none is taken.
    impostorPort.writeDatagram(reply(66, ping.data()), pinger4, pingerPort);
    impostorAddress.socket.writeDatagram(reply(66, ping.data()), pinger4, pingerPort);
    zone.socket.writeDatagram(reply(66, ping.data()).left(7), pinger4, pingerPort);
    zone.socket.writeDatagram(reply(66, ping.data()) + 'x', pinger4, pingerPort);
    zone.socket.writeDatagram(reply(66, pingRequest(701)), pinger4, pingerPort);
    QTest::qWait(100);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(pinger.find(target)->state, ZonePing::State::NeverAnswered);
    EXPECT_EQ(pinger.inFlight(), 1);

    // The real answer is still taken, once: a repeat changes nothing.
    zone.socket.writeDatagram(reply(5, ping.data()), pinger4, pingerPort);
    ASSERT_TRUE(waitFor(pinger, target, ZonePing::State::Answering));
    zone.socket.writeDatagram(reply(77, ping.data()), pinger4, pingerPort);
    QTest::qWait(100);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(pinger.find(target)->players, 5u);
    EXPECT_EQ(pinger.inFlight(), 0);
}

// A zone's operator sees the stamp its zone gets. Were the stamps counted up, he would know
// the stamp of the zone listed beside it and could answer for that zone, silent or not.
TEST(ZonePinger, StampsAreUnguessableSoNoOneAnswersForAnotherZone)
{
    constexpr int Zones = 16;
    std::vector<std::unique_ptr<HandMadeZone>> zones;
    QList<PingTarget> targets;
    for (int i = 0; i < Zones; ++i) {
        // Each on an address of its own, the same port, as a directory lists zones.
        const QByteArray address = "127.0.7." + QByteArray::number(i + 1);
        zones.push_back(std::make_unique<HandMadeZone>(5000, address.constData()));
        targets.append(pingTarget(Loopback + 0x700 + static_cast<quint32>(i), 5000));
    }
    ZonePinger pinger(PingScope::LoopbackOnly);
    EXPECT_FALSE(pinger.allowsBroadcast());
    QSignalSpy updates(&pinger, &ZonePinger::zoneUpdated);
    ASSERT_EQ(pinger.pingDue(targets), Zones);
    QList<quint32> stamps;
    QNetworkDatagram seen;
    for (const auto& zone : zones) {
        seen = zone->nextPing();
        stamps.append(qFromLittleEndian<quint32>(seen.data().constData()));
    }
    for (int i = 1; i < Zones; ++i) {
        EXPECT_NE(stamps[i], stamps[i - 1] + 1) << i;
        EXPECT_FALSE(stamps.mid(0, i).contains(stamps[i])) << i;
    }

    // The operator of the first zone answers for the second with every stamp near his own;
    // the second zone never answers at all.
    QUdpSocket& forger = zones[1]->socket;
    for (qint64 near = -8; near <= 8; ++near) {
        forger.writeDatagram(reply(999, pingRequest(static_cast<quint32>(stamps[0] + near))),
                             seen.senderAddress(), static_cast<quint16>(seen.senderPort()));
    }
    QTest::qWait(100);
    EXPECT_EQ(pinger.find(targets[1])->state, ZonePing::State::NeverAnswered);
    EXPECT_EQ(updates.count(), 0);
}

TEST(ZonePinger, MaySendToNoBroadcastAddressWhereverItListens)
{
    // Bound to every address (nothing is sent): the system refuses a LAN's broadcast address.
    for (const PingScope scope : {PingScope::Everywhere, PingScope::LoopbackOnly}) {
        const ZonePinger pinger(scope);
        EXPECT_NE(pinger.localPort(), 0);
        EXPECT_FALSE(pinger.allowsBroadcast());
    }
}

TEST(ZonePinger, AZoneThatStopsAnsweringAndComesBack)
{
    const quint16 port = freeZonePort();
    const PingTarget target = pingTarget(Loopback, port);
    ZonePinger pinger(PingScope::LoopbackOnly);
    pinger.setReplyTimeout(150ms);
    pinger.setPingInterval(0ms);

    // Never answered: nothing to show, and no longer waiting.
    pinger.pingDue({target});
    ASSERT_TRUE(waitFor(pinger, target, ZonePing::State::NeverAnswered));

    auto responder = std::make_unique<ZonePingResponder>(PingAnswers{true, 0, 0.0}, 1);
    ASSERT_EQ(responder->listen({ListedZone{Loopback, port, 8, u"Z"_s, {}}}, nullptr), 1);
    pinger.pingDue({target});
    ASSERT_TRUE(waitFor(pinger, target, ZonePing::State::Answering));

    responder.reset();
    pinger.pingDue({target});
    ASSERT_TRUE(waitFor(pinger, target, ZonePing::State::StoppedAnswering));
    EXPECT_EQ(pinger.find(target)->players, 8u) << "the last answer's count is kept";

    responder = std::make_unique<ZonePingResponder>(PingAnswers{true, 0, 0.0}, 1);
    ASSERT_EQ(responder->listen({ListedZone{Loopback, port, 9, u"Z"_s, {}}}, nullptr), 1);
    pinger.pingDue({target});
    ASSERT_TRUE(waitFor(pinger, target, ZonePing::State::Answering));
    EXPECT_EQ(pinger.find(target)->players, 9u);
}

TEST(ZonePinger, KeepsAtMost64InFlightAndSendsNothingOutsideItsScope)
{
    ZonePinger pinger(PingScope::LoopbackOnly);
    QList<PingTarget> loopbackZones;
    QList<PingTarget> farZones;
    for (quint16 i = 0; i < 100; ++i) {
        loopbackZones.append(pingTarget(Loopback, static_cast<quint16>(40000 + 2 * i)));
        farZones.append(pingTarget(0x0A000000 + i, 5000));
    }
    // Zones at 10.x under the loopback scope: nothing goes out at all.
    EXPECT_EQ(pinger.pingDue(farZones), 0);
    EXPECT_EQ(pinger.inFlight(), 0);
    EXPECT_EQ(pinger.find(farZones.front()), nullptr);

    EXPECT_EQ(pinger.pingDue(loopbackZones), ZonePinger::MaxInFlight);
    EXPECT_EQ(pinger.pingDue(loopbackZones), 0);

    ZonePinger silent(PingScope::Nowhere);
    EXPECT_EQ(silent.pingDue(loopbackZones), 0);
}

TEST(ZonePingResponder, LeavesItsShareOfPingsUnanswered)
{
    const quint16 port = freeZonePort();
    ZonePingResponder responder(PingAnswers{true, 0, 0.5}, 7);
    ASSERT_EQ(responder.listen({ListedZone{Loopback, port, 1, u"Z"_s, {}}}, nullptr), 1);
    QUdpSocket client;
    client.bind(QHostAddress(QHostAddress::LocalHost), 0);
    for (quint32 stamp = 0; stamp < 200; ++stamp) {
        client.writeDatagram(pingRequest(stamp), QHostAddress(QHostAddress::LocalHost), port + 1);
    }
    int answers = 0;
    while (QTest::qWaitFor([&] { return client.hasPendingDatagrams(); }, 300)) {
        const std::optional<PingReply> answer = parsePingReply(client.receiveDatagram().data());
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->players, 1u);
        ++answers;
    }
    EXPECT_GT(answers, 60);
    EXPECT_LT(answers, 140);
}

// Answers arriving while the pinger is busy with others, from zones that answer on a thread of
// their own as servers elsewhere would: every one is taken, none left waiting unread.
TEST(ZonePinger, TakesEveryAnswerOfABusyWindow)
{
    // Ping ports the system hands out as free, all distinct while held.
    std::vector<std::unique_ptr<QUdpSocket>> held;
    for (int i = 0; i < 300; ++i) {
        held.push_back(std::make_unique<QUdpSocket>());
        held.back()->bind(QHostAddress(QHostAddress::LocalHost), 0);
    }
    QList<ListedZone> zones;
    QList<PingTarget> targets;
    for (const auto& socket : held) {
        const auto port = static_cast<quint16>(socket->localPort() - 1);
        zones.append(ListedZone{Loopback, port, 1, u"Z"_s, {}});
        targets.append(pingTarget(Loopback, port));
    }
    held.clear();
    QThread zoneThread;
    zoneThread.start();
    const auto stop = qScopeGuard([&] {
        zoneThread.quit();
        zoneThread.wait();
    });
    auto* responder = new ZonePingResponder(PingAnswers{true, 0, 0.0}, 1);
    responder->moveToThread(&zoneThread);
    int answering = 0;
    QMetaObject::invokeMethod(
        responder, [&] { answering = responder->listen(zones, nullptr); }, Qt::BlockingQueuedConnection);
    ASSERT_EQ(answering, 300);

    for (int round = 0; round < 3; ++round) {
        ZonePinger pinger(PingScope::LoopbackOnly);
        // Long enough that no answer can be late, short of the test's own wait.
        pinger.setReplyTimeout(4000ms);
        int answered = 0;
        QObject::connect(&pinger, &ZonePinger::zoneUpdated, &pinger, [&](PingTarget zone) {
            answered += pinger.find(zone)->state == ZonePing::State::Answering ? 1 : 0;
        });
        pinger.setWanted(targets);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered == 300; }, 3000))
            << "round " << round << ": " << answered << " of 300 answers taken";
    }
    QMetaObject::invokeMethod(responder, &QObject::deleteLater);
}
