// History keeping as the window offers it, without a window: the writer on and off, ping
// answers gathered a few seconds at a time, clearing, the end of the program, and what the
// views are given to show.
#include "history/HistoryKeeper.h"
#include "support/FakeClock.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

ZoneCount alpha(int players)
{
    return ZoneCount{u"10.0.0.1"_s, 5000, u"Alpha"_s, players};
}

ZoneRecord alphaZone()
{
    ZoneRecord zone;
    zone.address = u"10.0.0.1"_s;
    zone.port = 5000;
    zone.name = u"Alpha"_s;
    return zone;
}

class Keeping : public ::testing::Test
{
protected:
    // The counts of Alpha the keeper's reader sees, once it sees at least `count` of them.
    QList<int> alphaCounts(int count)
    {
        QList<int> counts;
        const QDeadlineTimer deadline(10000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            counts.clear();
            if (ZoneHistory* reader = keeper.reader()) {
                for (const HistoryPoint& point : reader->lastDay(u"10.0.0.1"_s, 5000, clock.now())) {
                    counts.append(point.players);
                }
            }
        } while (counts.size() < count && !deadline.hasExpired());
        return counts;
    }

    test::TempFolder folder;
    test::FakeClock clock;
    QString path = folder.file(u"history.sqlite"_s);
    HistoryKeeper keeper{path, clock};
};

TEST_F(Keeping, DownloadsAreKeptAtOnceAndPingAnswersAFewSecondsAtATime)
{
    QSignalSpy changed(&keeper, &HistoryKeeper::changed);
    keeper.setKeeping(true);
    keeper.downloadCounts({alpha(3)});
    EXPECT_EQ(alphaCounts(1), QList<int>{3});
    EXPECT_FALSE(changed.isEmpty());

    // Two answers in the next minutes wait for the batch; the later one of a minute wins.
    auto* batch = keeper.findChild<QTimer*>(u"pingCountTimer"_s);
    ASSERT_NE(batch, nullptr);
    clock.set(clock.now().addSecs(60));
    keeper.pingCount(alpha(5));
    keeper.pingCount(alpha(6));
    EXPECT_TRUE(batch->isActive());
    EXPECT_EQ(batch->interval(), HistoryKeeper::PingBatchMs);
    batch->setInterval(10);
    batch->start();
    EXPECT_EQ(alphaCounts(2), (QList<int>{3, 6}));

    // Off: nothing more is kept, and the views have no reader.
    keeper.setKeeping(false);
    EXPECT_EQ(keeper.reader(), nullptr);
    keeper.downloadCounts({alpha(9)});
    keeper.pingCount(alpha(9));
    keeper.setKeeping(true);
    EXPECT_EQ(alphaCounts(2), (QList<int>{3, 6}));
}

TEST_F(Keeping, TheEndStoresTheAnswersStillWaitingAndTakesTheJournalAway)
{
    keeper.setKeeping(true);
    keeper.downloadCounts({alpha(3)});
    ASSERT_EQ(alphaCounts(1).size(), 1);
    clock.set(clock.now().addSecs(60));
    keeper.pingCount(alpha(4));
    keeper.finish();
    EXPECT_FALSE(keeper.isKeeping());
    EXPECT_FALSE(QFileInfo::exists(path + u"-wal"_s));
    QList<int> stored;
    for (const HistoryPoint& point :
         ZoneHistory(path, ZoneHistory::Access::ReadOnly).lastDay(u"10.0.0.1"_s, 5000, clock.now())) {
        stored.append(point.players);
    }
    EXPECT_EQ(stored, (QList<int>{3, 4}));
}

TEST_F(Keeping, ClearingEmptiesTheFileWhetherKeepingOrNot)
{
    QSignalSpy lines(&keeper, &HistoryKeeper::statusLine);
    keeper.setKeeping(true);
    keeper.downloadCounts({alpha(3)});
    ASSERT_EQ(alphaCounts(1).size(), 1);
    keeper.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lines.isEmpty(); }, 10000));
    EXPECT_EQ(lines.takeFirst().at(0).toString(), u"Zone history cleared."_s);
    EXPECT_TRUE(alphaCounts(0).isEmpty());

    keeper.downloadCounts({alpha(5)});
    ASSERT_EQ(alphaCounts(1).size(), 1);
    keeper.setKeeping(false);
    keeper.clear();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).at(0).toString(), u"Zone history cleared."_s);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Keeping, TheViewsAreGivenAZoneOnlyWhenSomethingChanged)
{
    keeper.setKeeping(true);
    for (int minute = 0; minute < 3; ++minute) {
        keeper.downloadCounts({alpha(10 + minute)});
        clock.set(clock.now().addSecs(60));
    }
    clock.set(clock.now().addSecs(-60));
    ASSERT_EQ(alphaCounts(3).size(), 3);
    const ZoneRecord zone = alphaZone();

    const std::optional<HistoryKeeper::ZoneView> first = keeper.view(&zone, clock.now(), false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lastDay.size(), 3);
    ASSERT_TRUE(first->week);
    // The same zone in the same minute: nothing new, unless asked to read again.
    EXPECT_FALSE(keeper.view(&zone, clock.now(), false));
    EXPECT_TRUE(keeper.view(&zone, clock.now(), true));
    EXPECT_TRUE(keeper.view(&zone, clock.now().addSecs(60), false));

    // Nothing selected, or a zone the history does not know: an empty view.
    const std::optional<HistoryKeeper::ZoneView> none = keeper.view(nullptr, clock.now(), false);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->lastDay.isEmpty());
    EXPECT_FALSE(none->week);
    ZoneRecord unknown = zone;
    unknown.port = 6000;
    EXPECT_TRUE(keeper.view(&unknown, clock.now(), false)->lastDay.isEmpty());
}

} // namespace
