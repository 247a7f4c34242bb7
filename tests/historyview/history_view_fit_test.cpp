// The Zone History window and the comment pane with a zone's history show their controls and
// texts whole at the desktop's scale, at scale 2 and with a larger font.
#include "RecordedCounts.h"
#include "app/MainWindowFixture.h"

#include "history/HistoryKeeper.h"
#include "historyview/ZoneHistoryWindow.h"
#include "support/LayoutChecks.h"

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// A day of hourly counts of Trench Wars up to now.
void recordADay(ZoneHistory& history, const QDateTime& now)
{
    for (int hour = 0; hour < 24; ++hour) {
        ASSERT_TRUE(test::recordCounts(history, u"Trench Wars"_s, u"10.0.0.1"_s, 5001, now, {{hour * 3600, hour}}));
    }
}

class HistoryViewFit : public test::MainWindowFixture
{
protected:
    bool startsAtOnce() const override { return false; }
};

} // namespace

TEST_F(HistoryViewFit, ZoneHistoryWindowShowsEveryControlAndTextWhole)
{
    ZoneHistory history(folder.file(u"history.sqlite"_s));
    test::FakeClock clock;
    recordADay(history, clock.now());
    for (const double factor : {1.0, 1.6}) {
        SCOPED_TRACE(factor);
        const test::LargerFont font(factor);
        ZoneHistory* reader = &history;
        ZoneHistoryWindow window(clock, [&] { return reader; });
        window.setUnavailableText(u"Zone history is off: turn it on with View > Keep Zone History."_s);
        window.setZone(u"Trench Wars"_s, u"10.0.0.1"_s, 5001);
        window.refresh();
        EXPECT_EQ(test::layoutFaults(window).join(u'\n'), QString());
        reader = nullptr;
        window.refresh();
        EXPECT_EQ(test::layoutFaults(window).join(u'\n'), QString());
    }
}

TEST_F(HistoryViewFit, CommentPaneShowsTheCommentThePlotAndTheBusiestLineWhole)
{
    {
        ZoneHistory history(folder.file(u"history.sqlite"_s));
        recordADay(history, test::FakeClock().now());
    }
    for (const double factor : {1.0, 1.6}) {
        SCOPED_TRACE(factor);
        const test::LargerFont font(factor);
        startWindow();
        addZones({u"+Trench Wars"_s});
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->history().reader() != nullptr; }, 10000));
        driver().select(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto* text = driver().commentPane();
        const auto* plot = driver().control<QWidget>("commentHistoryPlot");
        const auto* busiest = driver().control<QWidget>("commentBusiestLine");
        ASSERT_TRUE(plot->isVisible() && busiest->isVisible());
        EXPECT_EQ(test::layoutFaults(*window).join(u'\n'), QString());
        // One above the other, the comment keeping at least its one line.
        EXPECT_GE(text->height(), text->minimumHeight());
        EXPECT_LE(text->geometry().bottom(), plot->geometry().top());
        EXPECT_LE(plot->geometry().bottom(), busiest->geometry().top());
        EXPECT_GE(busiest->height(), busiest->heightForWidth(busiest->width()));
        window.reset();
    }
}
