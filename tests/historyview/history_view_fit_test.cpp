// The Zone History window shows its controls and texts whole at the desktop's scale, at scale
// 2 and with a larger font.
#include "history/ZoneHistory.h"
#include "historyview/ZoneHistoryWindow.h"
#include "support/FakeClock.h"
#include "support/LayoutChecks.h"
#include "support/TempFolder.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

TEST(ZoneHistoryWindowFit, ShowsEveryControlAndTextWholeAtTheNormalFontAndALargerOne)
{
    test::TempFolder folder;
    ZoneHistory history(folder.file(u"history.sqlite"_s));
    test::FakeClock clock;
    const QDateTime now(QDate(2026, 12, 12), QTime(21, 30), Qt::UTC);
    clock.set(now);
    for (int hour = 1; hour < 48; ++hour) {
        history.record({{u"10.0.0.1"_s, 5000, u"Trench Wars"_s, hour % 24}}, now.addSecs(-hour * 3600));
    }
    for (const double factor : {1.0, 1.6}) {
        SCOPED_TRACE(factor);
        const test::LargerFont font(factor);
        ZoneHistoryWindow window(clock);
        window.setHistory(&history, u"Zone history is off: turn it on in View > Keep Zone History."_s);
        window.showZone(u"Trench Wars"_s, u"10.0.0.1"_s, 5000);
        EXPECT_EQ(test::layoutFaults(window).join(u'\n'), QString());
        window.setHistory(nullptr, u"Zone history is off: turn it on in View > Keep Zone History."_s);
        EXPECT_EQ(test::layoutFaults(window).join(u'\n'), QString());
    }
}
