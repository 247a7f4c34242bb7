// The main window showing zone history: the comment pane's last 24 hours and busiest line,
// and View > Zone History... following the selection and the batches a real download stores.
#include "RecordedCounts.h"
#include "app/MainWindowFixture.h"

#include "history/HistoryKeeper.h"
#include "history/ZoneHistory.h"
#include "historyview/HistoryPlot.h"
#include "historyview/ZoneHistoryWindow.h"
#include "support/DirectoryServerProcess.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QSaveFile>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

class MainWindowHistory : public test::MainWindowFixture
{
protected:
    // The history file has to be filled before a window opens it, so each test starts the window
    // itself through startWithHistory.
    bool startsAtOnce() const override { return false; }

    // Alpha (10.0.0.1:5001) has counts from before the start: the last hour, and Saturday
    // evenings of the last weeks. Beta (10.0.0.2:5002) has none.
    void startWithHistory()
    {
        {
            // The time a new window's clock starts at.
            ZoneHistory history(folder.file(u"history.sqlite"_s));
            // The two old counts lie exactly two weeks and one week before the one an hour ago, so
            // all three fall in the same hour of the week. Only the last three are within the
            // pane's 24 hours.
            ASSERT_TRUE(test::recordCounts(history, u"Alpha"_s, u"10.0.0.1"_s, 5001, test::FakeClock().now(),
                                           {{14 * 86400 + 3600, 44}, {7 * 86400 + 3600, 40},
                                            {3600, 12}, {1800, 17}, {60, 21}}));
        }
        // The block above has ended, so its ZoneHistory is closed before the window opens the same
        // file.
        startWindow();
        addZones({u"+Alpha"_s, u"+Beta"_s});
        // The reader is null until the window's history is ready, and busiestOfAlpha would then
        // follow a null pointer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->history().reader() != nullptr; }, 10000));
    }

    HistoryPlot* panePlot() const { return driver().control<HistoryPlot>("commentHistoryPlot"); }
    QLabel* paneBusiest() const { return driver().control<QLabel>("commentBusiestLine"); }
    QString paneReadout(const QDateTime& time) const
    {
        return panePlot()->readoutAt({panePlot()->xFor(time), panePlot()->height() / 2});
    }
    static QString local(const QDateTime& time)
    {
        // Whole-number division drops the seconds, so 125 becomes 120. The result is in the
        // system's time zone, which the plot uses when none is set.
        const QDateTime minute = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch() / 60 * 60);
        return QLocale::c().toString(minute, u"ddd d MMM HH:mm"_s);
    }
    QString busiestOfAlpha() const
    {
        // The expected line is worked out from the stored counts, so the tests check that it
        // reaches the label, not its wording. Call this only while history is on, since it needs a
        // reader.
        return busiestLine(window->history().reader()->weekHours(u"10.0.0.1"_s, 5001));
    }

    ZoneHistoryWindow* historyWindow() const { return driver().control<ZoneHistoryWindow>("zoneHistoryWindow"); }
    // An empty result means that the window shows a page other than its message, so waiting for an
    // empty string is waiting for the history to appear.
    QString historyMessage() const
    {
        const auto* label = test::FindControl<QLabel>(*historyWindow(), "historyMessage");
        return test::FindControl<QStackedWidget>(*historyWindow(), "historyPages")->currentWidget() == label
                   ? label->text()
                   : QString();
    }
};

} // namespace

TEST_F(MainWindowHistory, CommentPaneShowsTheDayAndBusiestTimeOfAZoneWithHistory)
{
    startWithHistory();
    const QDateTime now = fakes.clock->now();
    driver().select(0);
    EXPECT_EQ(driver().comment(), u"[10.0.0.1:5001]"_s) << "the comment as before";
    EXPECT_TRUE(panePlot()->isVisible());
    EXPECT_TRUE(paneBusiest()->isVisible());
    // Without this, two empty texts would pass as equal in the next check.
    EXPECT_FALSE(busiestOfAlpha().isEmpty());
    EXPECT_EQ(paneBusiest()->text(), busiestOfAlpha());
    EXPECT_EQ(paneReadout(now.addSecs(-1800)), local(now.addSecs(-1800)) + u" - 17 players"_s);
    // The counts from 60, 30 and 1 minutes ago leave gaps of 30 and 29 minutes, so none are
    // joined.
    EXPECT_EQ(panePlot()->lines().size(), 3) << "samples half an hour apart stand alone";
    EXPECT_GE(driver().commentPane()->height(), driver().commentPane()->minimumHeight());

    driver().select(1);
    EXPECT_EQ(driver().comment(), u"[10.0.0.2:5002]"_s);
    EXPECT_FALSE(panePlot()->isVisible());
    EXPECT_FALSE(paneBusiest()->isVisible());

    // History off: nothing to read, nothing shown.
    driver().select(0);
    // Alpha is selected again first, because with Beta the plot would be hidden whether history
    // was on or off.
    driver().trigger("actionKeepHistory");
    EXPECT_FALSE(panePlot()->isVisible());
    EXPECT_FALSE(paneBusiest()->isVisible());
}

TEST_F(MainWindowHistory, ZoneHistoryWindowFollowsTheSelectionAndEachStoredBatch)
{
    startWithHistory();
    driver().select(0);
    QTest::keyClick(driver().zoneList(), Qt::Key_H, Qt::ControlModifier);
    ZoneHistoryWindow* shown = historyWindow();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isWindow());
    EXPECT_EQ(shown->windowTitle(), u"Zone History - Alpha"_s);
    EXPECT_EQ(historyMessage(), QString());
    EXPECT_EQ(test::FindControl<QLabel>(*shown, "busiestLabel")->text(), busiestOfAlpha());

    driver().select(1);
    EXPECT_EQ(shown->windowTitle(), u"Zone History - Beta"_s);
    EXPECT_EQ(historyMessage(), u"No history of this zone yet"_s);

    // A real download brings Beta's count; once stored, the window shows it.
    const QString zones = folder.file(u"zones.txt"_s);
    QSaveFile file(zones);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("10.0.0.1\t5001\t25\tAlpha\t\n10.0.0.2\t5002\t9\tBeta\t\n");
    // A QSaveFile puts its content under the final name only on commit, so this must come before
    // the server is given the path.
    ASSERT_TRUE(file.commit());
    test::DirectoryServerProcess server({u"--zones"_s, zones});
    driver().directoryServerBox()->setEditText(u"127.0.0.1"_s);
    // The box holds only the host; the port the server listens on goes in through the options,
    // before the download starts.
    window->options().directoryPort = server.port();
    driver().trigger("actionDownload");
    // Beta has no counts until the batch is stored, so the message giving way is the sign that the
    // window has read it again. No refresh is called here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return historyMessage().isEmpty(); }, 30000));
    auto* plot = test::FindControl<HistoryPlot>(*shown, "historyPlot");
    const QDateTime now = fakes.clock->now();
    EXPECT_EQ(plot->readoutAt({plot->xFor(now), 50}), local(now) + u" - 9 players"_s);

    // Off: the window says so; Ctrl+H again brings the same window.
    driver().trigger("actionKeepHistory");
    EXPECT_EQ(historyMessage(), u"Zone history is off: turn it on with View > Keep Zone History."_s);
    driver().triggerWithoutOpening("actionZoneHistory");
    // Counting the children shows that the second trigger made no further window.
    EXPECT_EQ(window->findChildren<ZoneHistoryWindow*>().size(), 1);
}
