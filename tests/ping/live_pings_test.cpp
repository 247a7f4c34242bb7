// Live pings without a window: the rows the window names are pinged while the player wants
// pings and the window is on screen, answers come back under the list's address and port, and
// the hint about turning pings on is given once.
#include "core/ZoneTable.h"
#include "dirserver/ZonePingResponder.h"
#include "ping/LivePings.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// A port whose next one, the ping port, is free on 127.0.0.1.
quint16 zonePortWithFreePingPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return static_cast<quint16>(probe.localPort() - 1);
}

ZoneRecord zoneAt(const QString& address, quint16 port, const QString& name)
{
    ZoneRecord zone;
    zone.address = address;
    zone.port = port;
    zone.name = name;
    return zone;
}

} // namespace

TEST(LivePings, TheRowsNamedArePingedOnlyWhileWantedAndOnScreen)
{
    const quint16 port = zonePortWithFreePingPort();
    dirserver::ZonePingResponder responder(dirserver::PingAnswers{true, 0, 0.0}, 1);
    ASSERT_EQ(responder.listen({dirserver::ListedZone{0x7F000001, port, 17, u"Here"_s, {}}}, nullptr), 1);
    ZoneTable zones;
    zones.append(zoneAt(u"10.0.0.9"_s, 5000, u"Far"_s));
    zones.append(zoneAt(u"127.0.0.1"_s, port, u"Here"_s));
    QList<int> rows{1, 0, 7};
    LivePings pings(zones, PingScope::LoopbackOnly, [&] { return rows; });
    QSignalSpy answered(&pings, &LivePings::answered);
    QSignalSpy repaints(&pings, &LivePings::repaintWanted);
    auto* beat = pings.findChild<QTimer*>(u"pingTimer"_s);
    ASSERT_NE(beat, nullptr);

    // Wanted but not on screen (minimised), or on screen but not wanted: nothing goes out.
    pings.setEnabled(true);
    EXPECT_TRUE(pings.pinger().wanted().isEmpty());
    EXPECT_FALSE(beat->isActive());
    pings.setEnabled(false);
    pings.setWindowShown(true);
    EXPECT_TRUE(pings.pinger().wanted().isEmpty());

    // Both: the rows named that may be pinged (here only the loopback zone; a row past the
    // list is passed over), looked at again every second.
    pings.setEnabled(true);
    EXPECT_EQ(pings.pinger().wanted().size(), 1);
    EXPECT_TRUE(beat->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 2000));
    EXPECT_EQ(answered.at(0), (QList<QVariant>{u"127.0.0.1"_s, QVariant::fromValue(port), 17}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !repaints.isEmpty(); }, 1000));

    rows.clear();
    pings.update();
    EXPECT_TRUE(pings.pinger().wanted().isEmpty());
    pings.setWindowShown(false);
    EXPECT_FALSE(beat->isActive());
}

TEST(LivePings, AfterADownloadThePlayerHearsOnceWhereToTurnThemOn)
{
    ZoneTable zones;
    LivePings pings(zones, PingScope::Nowhere, [] { return QList<int>(); });
    QSignalSpy hints(&pings, &LivePings::hint);
    pings.setEnabled(true);
    pings.downloadCompleted();
    EXPECT_TRUE(hints.isEmpty()) << "they are on already";
    pings.setEnabled(false);
    pings.downloadCompleted();
    pings.downloadCompleted();
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints.at(0).at(0).toString(), u"View > Ping Zones shows each zone's live latency"_s);
}
