// The rule that fires a watch: a count reaching the threshold from below, at most once per
// zone in half an hour of the program's clock.
#include "WatchAlertPrinter.h"

#include "support/FakeClock.h"

#include "watch/ZoneWatcher.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

const QString Address = u"10.0.0.1"_s;
constexpr quint16 Port = 5000;

// The name is the same for every address and port, because a watch holds only address, port and
// threshold; the name in an alert has to come from the count.
ZoneCount sample(int players, const QString& address = Address, quint16 port = Port)
{
    return {address, port, u"Trench Wars"_s, players};
}

class ZoneWatcherTest : public ::testing::Test
{
protected:
    // The zone's counts one minute after another (from the clock's start); each true where
    // an alert is expected.
    void expectAlerts(const std::vector<std::pair<int, bool>>& counts)
    {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            SCOPED_TRACE("count " + std::to_string(i) + ": " + std::to_string(counts[i].first));
            // Times are offsets from start, not from the previous count, so a second call in one
            // test would set the clock back to start.
            clock.set(start.addSecs(60 * static_cast<qint64>(i)));
            const QList<WatchAlert> alerts = watcher.countsSeen({sample(counts[i].first)});
            EXPECT_EQ(alerts.size(), counts[i].second ? 1 : 0);
        }
    }

    test::FakeClock clock;
    // Must stay declared after clock: members are initialized in declaration order, and this one
    // reads it.
    const QDateTime start = clock.now();
    ZoneWatcher watcher{clock};
};

TEST_F(ZoneWatcherTest, AlertsWhenTheCountReachesTheThresholdFromBelow)
{
    // The 3 is the count the watch starts from, so 9 is still below and 10, at minute 1, is the
    // rise.
    watcher.watch({Address, Port, 10}, 3);
    expectAlerts({{9, false}, {10, true}, {25, false}, {9, false}});
    // The clock still stands at minute 3, and the alert came at minute 1, so the rise from 3 to 12
    // falls within the half hour.
    const QList<WatchAlert> alerts = watcher.countsSeen({sample(3), sample(12)});
    ASSERT_TRUE(alerts.isEmpty()) << "a minute after the last alert";

    // Half an hour after the alert, the next rise alerts again; one rising during it did not.
    clock.set(start.addSecs(60 + 30 * 60));
    // The 12 that was held back still became the last count, so another 12 is no rise until the 2
    // below.
    EXPECT_TRUE(watcher.countsSeen({sample(12)}).isEmpty()) << "it was above already";
    EXPECT_TRUE(watcher.countsSeen({sample(2)}).isEmpty());
    // Exactly 30 minutes after the alert at minute 1: the limit itself already allows a new one.
    const QList<WatchAlert> again = watcher.countsSeen({sample(12)});
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0], (WatchAlert{Address, Port, u"Trench Wars"_s, 12}));
    EXPECT_EQ(watchAlertText(again[0]), u"Trench Wars: 12 players"_s);
}

TEST_F(ZoneWatcherTest, TheFirstCountOfAZoneWithoutAShownOneOnlyStartsIt)
{
    watcher.watch({Address, Port, 10}, std::nullopt);
    // With no shown count, 50 is only the starting point; 4 goes below and 10 is the first rise.
    expectAlerts({{50, false}, {4, false}, {10, true}});

    // A watch made while the list shows the zone above its threshold waits for a new rise.
    ZoneWatcher above(clock);
    above.watch({Address, Port, 10}, 30);
    EXPECT_TRUE(above.countsSeen({sample(40)}).isEmpty());
}

TEST_F(ZoneWatcherTest, EachZoneHasItsOwnCountAndItsOwnHalfHour)
{
    // The function gives the count each watch starts from, here 0 for all three.
    watcher.setWatches({{Address, Port, 10}, {Address, 5001, 2}, {u"10.0.0.9"_s, Port, 5}},
                       [](const QString&, quint16) { return 0; });
    const QList<WatchAlert> alerts =
        watcher.countsSeen({sample(12), sample(3, Address, 5001), sample(40, u"10.0.0.2"_s),
                            sample(1, u"10.0.0.9"_s)});
    ASSERT_EQ(alerts.size(), 2) << "a zone not watched, or below its threshold, does not alert";
    EXPECT_EQ(alerts[0].port, Port);
    EXPECT_EQ(alerts[1].port, 5001);
    // Both counts come in one call and are taken in order: 1 drops to 0, then 6 passes 5. The
    // clock has not moved since the other alerts.
    EXPECT_EQ(watcher.countsSeen({sample(0, u"10.0.0.9"_s), sample(6, u"10.0.0.9"_s)}).size(), 1)
        << "the other zones' alerts do not hold this one's off";
}

TEST_F(ZoneWatcherTest, WatchingAgainNeitherResetsTheHalfHourNorKeepsTheOldThreshold)
{
    watcher.watch({Address, Port, 10}, 0);
    ASSERT_EQ(watcher.countsSeen({sample(10)}).size(), 1);
    watcher.unwatch(Address, Port);
    EXPECT_FALSE(watcher.threshold(Address, Port));
    EXPECT_TRUE(watcher.countsSeen({sample(0), sample(20)}).isEmpty()) << "not watched";

    // Started from 0, the 20 below would be a rise; only the alert time kept through unwatch holds
    // it off.
    watcher.watch({Address, Port, 10}, 0);
    EXPECT_TRUE(watcher.countsSeen({sample(20)}).isEmpty()) << "within the half hour";
    clock.set(start.addSecs(30 * 60));
    watcher.watch({Address, Port, 30}, 20);
    EXPECT_EQ(watcher.threshold(Address, Port), 30);
    EXPECT_TRUE(watcher.countsSeen({sample(25)}).isEmpty()) << "below the new threshold";
    EXPECT_EQ(watcher.countsSeen({sample(30)}).size(), 1);
    EXPECT_EQ(watcher.watches(), (std::vector<ZoneWatch>{{Address, Port, 30}}));
}

TEST_F(ZoneWatcherTest, AClockSetBackDoesNotHoldAlertsOff)
{
    watcher.watch({Address, Port, 10}, 0);
    ASSERT_EQ(watcher.countsSeen({sample(10)}).size(), 1);
    // The time since the alert is now minus one day, which a bare "less than 30 minutes" check
    // would take as still within the half hour.
    clock.set(start.addDays(-1));
    EXPECT_EQ(watcher.countsSeen({sample(0), sample(10)}).size(), 1);
}

TEST_F(ZoneWatcherTest, LoadedWatchesKeepTheirOrderAndDropRepeatsAndThresholdsOutOfRange)
{
    // Thresholds 0 and 65535 are out of range. The dropped 65535 does not claim its zone, so the
    // 65534 after it is kept; for the zone at "b", the first entry, 5, wins over 7.
    watcher.setWatches(
        {{u"b"_s, 1, 5}, {u"a"_s, 2, 0}, {u"a"_s, 1, 65535}, {u"a"_s, 1, 65534}, {u"b"_s, 1, 7}},
        [](const QString&, quint16) { return std::nullopt; });
    EXPECT_EQ(watcher.watches(), (std::vector<ZoneWatch>{{u"b"_s, 1, 5}, {u"a"_s, 1, 65534}}));
    // Unlike a repeat in a loaded list, watching again replaces the threshold.
    watcher.watch({u"b"_s, 1, 6}, std::nullopt);
    EXPECT_EQ(watcher.watches().front(), (ZoneWatch{u"b"_s, 1, 6})) << "keeps its place";
}

} // namespace
