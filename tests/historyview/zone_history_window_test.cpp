// The Zone History window over a real history file in a temporary folder: what it shows for
// a zone, the spans chosen by keyboard, its messages and a refresh after a stored batch.
#include "RecordedCounts.h"

#include "history/ZoneHistory.h"
#include "historyview/HistoryPlot.h"
#include "historyview/WeekHeatMap.h"
#include "historyview/ZoneHistoryWindow.h"
#include "support/DialogDriver.h"
#include "support/FakeClock.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// GoogleTest finds PrintTo by the namespace of the argument's type, so this one has to sit where
// QString lives, and the macros follow a Qt built inside a namespace of its own.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zonarium {
inline void PrintTo(ZoneHistoryWindow::Span span, std::ostream* out)
{
    // Indexed by the enum's value, so the names must keep the order of Span and a new span needs a
    // name here.
    static const char* const names[] = {"Day", "Week", "Month"};
    *out << names[static_cast<int>(span)];
}
} // namespace zonarium

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::FindControl;

namespace {

// Saturday 12 December 2026, 21:30 UTC.
const QDateTime Now(QDate(2026, 12, 12), QTime(21, 30), Qt::UTC);

class HistoryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the counts and the window, so that both start from the same Now.
        clock.set(Now);
        ASSERT_TRUE(history.isOpen());
        // Trench Wars: tonight, three days ago and twenty days ago.
        ASSERT_TRUE(test::recordCounts(history, u"Trench Wars"_s, u"10.0.0.1"_s, 5000, Now,
                                       {{20 * 86400, 7}, {3 * 86400, 12}, {3 * 86400 - 60, 16},
                                        {2 * 3600, 30}, {90 * 60, 41}, {60, 38}}));
        // The lambda looks at the reader member each time it is called, so a test can turn history
        // off later by setting it to null.
        window = std::make_unique<ZoneHistoryWindow>(clock, [this] { return reader; });
        window->setUnavailableText(u"Zone history is off."_s);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Alt shortcuts reach only an active window; without this wait the key presses below could
        // be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void showZone(const QString& name, const QString& address, quint16 port)
    {
        // Setting the zone is followed by a refresh, which reads its counts for the range that
        // ends at the clock's time.
        window->setZone(name, address, port);
        window->refresh();
    }
    HistoryPlot* plot() const { return FindControl<HistoryPlot>(*window, "historyPlot"); }
    QString message() const
    {
        const auto* pages = FindControl<QStackedWidget>(*window, "historyPages");
        const auto* label = FindControl<QLabel>(*window, "historyMessage");
        return pages->currentWidget() == label ? label->text() : QString();
    }
    QString readout(const QDateTime& time) const { return plot()->readoutAt({plot()->xFor(time), 50}); }
    QString local(const QDateTime& time) const
    {
        return QLocale::c().toString(time.toLocalTime(), u"ddd d MMM HH:mm"_s);
    }

    // Members are destroyed in reverse order: the window goes before the history it reads, and the
    // history closes its file before the folder goes. Keep this order.
    test::TempFolder folder;
    test::FakeClock clock;
    ZoneHistory history{folder.file(u"history.sqlite"_s)};
    ZoneHistory* reader = &history;
    std::unique_ptr<ZoneHistoryWindow> window;
};

} // namespace

TEST_F(HistoryWindow, ShowsTheZoneOverADayAWeekAndAMonthChosenByKeyboard)
{
    showZone(u"Trench Wars"_s, u"10.0.0.1"_s, 5000);
    EXPECT_EQ(window->windowTitle(), u"Zone History - Trench Wars"_s);
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(FindControl<QLabel>(*window, "busiestLabel")->text(),
              busiestLine(history.weekHours(u"10.0.0.1"_s, 5000)));
    EXPECT_TRUE(FindControl<QLabel>(*window, "busiestLabel")->isVisible());

    // The day: tonight's three minutes, the older ones not.
    EXPECT_EQ(window->span(), ZoneHistoryWindow::Span::Day);
    // Two hours, 90 minutes and one minute ago leave gaps of 30 and 89 minutes, too long to be
    // joined.
    EXPECT_EQ(plot()->lines().size(), 3) << "the three minutes are half an hour and more apart";
    EXPECT_EQ(readout(Now.addSecs(-90 * 60)), local(Now.addSecs(-90 * 60)) + u" - 41 players"_s);
    EXPECT_EQ(readout(Now.addSecs(-3 * 86400)), QString());

    // The counts three days ago, at 21:30 and 21:31, share an hour, and tonight's fall in the
    // hours from 19:00, 20:00 and 21:00, which makes 4 rows. The month adds the one from twenty
    // days ago. The 0 marks the day, which shows minutes instead of hours.
    const struct
    {
        Qt::Key key;
        ZoneHistoryWindow::Span span;
        int hourlyRows;
    } steps[] = {{Qt::Key_W, ZoneHistoryWindow::Span::Week, 4}, {Qt::Key_M, ZoneHistoryWindow::Span::Month, 5},
                 {Qt::Key_D, ZoneHistoryWindow::Span::Day, 0}};
    for (const auto& step : steps) {
        QTest::keyClick(window.get(), step.key, Qt::AltModifier);
        // A mnemonic presses its button the way a click does, a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->span() == step.span; }));
        if (step.hourlyRows > 0) {
            qsizetype rows = 0;
            // Missing hours split the plot into several lines, so the rows are summed over all of
            // them.
            for (const QPolygonF& line : plot()->lines()) {
                rows += line.size();
            }
            EXPECT_EQ(rows, step.hourlyRows);
            // Three days ago: the hour folded from its two minutes.
            const QDateTime hour = QDateTime::fromSecsSinceEpoch(
                (Now.addSecs(-3 * 86400).toSecsSinceEpoch() / 3600) * 3600, Qt::UTC);
            // Counts of 12 and 16 fold into a mean of 14. The pointer is at half past, yet the
            // readout names the start of the hour.
            EXPECT_EQ(readout(hour.addSecs(1800)), local(hour) + u" - min 12, avg 14, max 16"_s);
        }
    }
    // The steps end on the day again, so this shows that single minutes are back: 21:29 reads its
    // own 38, with no minimum or maximum.
    EXPECT_EQ(readout(Now.addSecs(-60)), local(Now.addSecs(-60)) + u" - 38 players"_s);
}

TEST_F(HistoryWindow, SaysWhyItShowsNothing)
{
    showZone(u"Alpha"_s, u"10.0.0.9"_s, 5000);
    EXPECT_EQ(message(), u"No history of this zone yet"_s);
    EXPECT_EQ(window->windowTitle(), u"Zone History - Alpha"_s);
    EXPECT_FALSE(FindControl<QRadioButton>(*window, "weekButton")->isEnabled());

    // Empty texts and port 0 stand for no zone selected, which has a message and a title of its
    // own, unlike a zone without counts.
    showZone({}, {}, 0);
    EXPECT_EQ(message(), u"Select a zone in the list to see its history."_s);
    EXPECT_EQ(window->windowTitle(), u"Zone History"_s);

    showZone(u"Trench Wars"_s, u"10.0.0.1"_s, 5000);
    EXPECT_EQ(message(), QString());
    // The message changes at the refresh that follows, when the window asks for its reader again
    // and gets null.
    reader = nullptr;
    window->refresh();
    EXPECT_EQ(message(), u"Zone history is off."_s);
    // A span chosen meanwhile reads nothing.
    window->setSpan(ZoneHistoryWindow::Span::Month);
}

TEST_F(HistoryWindow, ReadsTheHistoryAgainWhenTold)
{
    showZone(u"Trench Wars"_s, u"10.0.0.1"_s, 5000);
    const QDateTime later = Now.addSecs(3600);
    // Nothing may be read at this time beforehand, or the last check would prove little; the
    // newest count is 61 minutes older.
    ASSERT_EQ(readout(later), QString());
    clock.set(later);
    ASSERT_TRUE(test::recordCounts(history, u"Trench Wars"_s, u"10.0.0.1"_s, 5000, later, {{0, 44}}));
    EXPECT_EQ(readout(later), QString()) << "read only when told";
    // This refresh picks up both changes: the new count and the clock moved on by an hour, which
    // brings that count into the day shown.
    window->refresh();
    EXPECT_EQ(readout(later), local(later) + u" - 44 players"_s);
}
