// The watches at work without a window: the rule fed with counts, the notifications it raises
// through a notification service of the test's own on a private bus, and Play coming back.
#include "PrivateBus.h"
#include "WatchAlertPrinter.h"
#include "support/FakeClock.h"

#include "core/ZoneTable.h"
#include "watch/ZoneWatches.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::FakeNotificationService;

namespace {

class ZoneWatchesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start: " << bus.errors();
        ZoneRecord zone;
        zone.address = u"10.0.0.2"_s;
        zone.port = 5002;
        zone.name = u"Trench Wars"_s;
        zone.players = PlayerCount(3);
        zones.append(zone);
    }

    void seen(int players)
    {
        watches.countsSeen({{u"10.0.0.2"_s, 5002, u"Trench Wars"_s, players}});
    }

    test::PrivateBus bus;
    test::FakeClock clock;
    ZoneTable zones;
    ZoneWatches watches{zones, clock, bus.address()};
    QSignalSpy statusLines{&watches, &ZoneWatches::statusLine};
};

TEST_F(ZoneWatchesTest, LoadedWatchesStartFromTheListsCountAndPlayComesBackFromTheNotification)
{
    FakeNotificationService service(bus);
    ASSERT_TRUE(service.registered);
    QSignalSpy plays(&watches, &ZoneWatches::playRequested);
    // A second watch of the same zone is dropped, as the settings file may hold one.
    watches.setWatches({{u"10.0.0.2"_s, 5002, 10}, {u"10.0.0.2"_s, 5002, 20}});
    ASSERT_EQ(watches.watches().size(), 1U);
    EXPECT_EQ(watches.threshold(zones.at(0)), 10);

    // The list showed 3 players, so the first count seen is a rise.
    seen(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.ids.size() == 1; }, 5000));
    EXPECT_EQ(service.calls[0].summary, u"Trench Wars: 12 players"_s);
    service.flush();
    service.invoke(service.ids[0], u"play"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plays.size() == 1; }, 5000));
    EXPECT_EQ(plays[0][0].value<WatchAlert>(),
              (WatchAlert{u"10.0.0.2"_s, 5002, u"Trench Wars"_s, 12}));
    EXPECT_TRUE(statusLines.isEmpty());
}

TEST_F(ZoneWatchesTest, WatchingAndUnwatchingSayItAndAnAlertWithoutAServiceGoesToTheStatusLine)
{
    watches.watch(zones.at(0), 10);
    watches.unwatch(zones.at(0));
    seen(12);
    // Watched again, the zone starts from the list's 3 players: 12 is a rise.
    watches.watch(zones.at(0), 10);
    seen(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusLines.size() == 4; }, 10000));
    QStringList said;
    for (const QList<QVariant>& line : statusLines) {
        said.append(line[0].toString());
    }
    EXPECT_EQ(said, (QStringList{u"Watching Trench Wars for 10 players"_s,
                                 u"No longer watching Trench Wars"_s,
                                 u"Watching Trench Wars for 10 players"_s,
                                 u"Trench Wars: 12 players (watched zone)"_s}))
        << said.join(u'|').toStdString();
}

} // namespace
