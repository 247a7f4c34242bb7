// The plot and the heat map as drawn offscreen: the readouts in local time, the gaps left
// open, the axis marks and the heat map's colours.
#include "historyview/HistoryPlot.h"
#include "historyview/WeekHeatMap.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Saturday 12 December 2026, 21:30 UTC.
const QDateTime Now(QDate(2026, 12, 12), QTime(21, 30), Qt::UTC);

// Days count within December 2026, the month of Now, so utc(12, 19) lies two and a half hours
// before Now and utc(5, 23) almost seven days before it.
QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC);
}

// A plot of a size a window gives it, in a time zone an hour east of UTC.
struct Plot
{
    explicit Plot(bool compact = false)
    {
        widget.setCompact(compact);
        // No test here shows the widget, so no layout sizes it; xFor needs a width to turn times
        // into pixels.
        widget.resize(600, compact ? 50 : 240);
        // A fixed offset keeps the expected texts the same whatever time zone the machine is set
        // to.
        widget.setTimeZone(QTimeZone(3600));
    }
    // The x comes from the plot's own mapping of its range, so give it points or hours before
    // asking for a position.
    QPoint at(const QDateTime& time) const { return {widget.xFor(time), widget.height() / 2}; }
    HistoryPlot widget;
};

// One length for each drawn line, in order: {2, 1, 2} is a pair, a lone sample and another pair,
// so a gap shows up as an extra entry.
QList<qsizetype> runLengths(const HistoryPlot& plot)
{
    QList<qsizetype> lengths;
    for (const QPolygonF& line : plot.lines()) {
        lengths.append(line.size());
    }
    return lengths;
}

} // namespace

TEST(HistoryPlot, ReadsOutTheNearestSampleInLocalTime)
{
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        Plot raw(compact);
        // At 600 pixels for a day, 41 minutes are about 17 pixels at most, so each sample must win
        // at its own place. The second has a count of 1 to catch a wrong plural.
        raw.widget.setPoints({{utc(12, 19, 0), 41}, {utc(12, 19, 41), 1}}, Now.addDays(-1), Now);
        EXPECT_EQ(raw.widget.readoutAt(raw.at(utc(12, 19, 0))), u"Sat 12 Dec 20:00 - 41 players"_s);
        EXPECT_EQ(raw.widget.readoutAt(raw.at(utc(12, 19, 41))), u"Sat 12 Dec 20:41 - 1 player"_s);
        EXPECT_EQ(raw.widget.readoutAt(raw.at(utc(12, 10, 0))), QString()) << "nothing near";

        Plot hourly(compact);
        // Thirty days are 720 hours on 600 pixels, so an hour is narrower than a pixel and the
        // readout has to pick the nearest one. The means also fix the rounding: 4.25 reads 4.3,
        // while 41.4 reads 41.
        hourly.widget.setHours({{utc(5, 23), 3, 4.25, 6, 60}, {utc(12, 19), 30, 41.4, 52, 60}},
                               Now.addDays(-30), Now);
        EXPECT_EQ(hourly.widget.readoutAt(hourly.at(utc(12, 19, 30))),
                  u"Sat 12 Dec 20:00 - min 30, avg 41, max 52"_s);
        // Past midnight in local time: the next day.
        EXPECT_EQ(hourly.widget.readoutAt(hourly.at(utc(5, 23, 30))),
                  u"Sun 6 Dec 00:00 - min 3, avg 4.3, max 6"_s);
    }
}

TEST(HistoryPlot, ReadsOutInTheSystemTimeZoneByDefault)
{
    // A zone far from UTC, so that a readout in UTC would show another day.
    const std::optional<QByteArray> oldZone =
        qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
    // Set before the plot is built, so that the plot finds this zone whenever it looks the system
    // zone up.
    qputenv("TZ", "Pacific/Chatham");
    HistoryPlot plot;
    plot.resize(600, 240);
    plot.setPoints({{utc(12, 19, 0), 41}}, Now.addDays(-1), Now);
    const QString local = QLocale::c().toString(utc(12, 19, 0).toLocalTime(), u"ddd d MMM HH:mm"_s);
    EXPECT_EQ(plot.readoutAt({plot.xFor(utc(12, 19, 0)), 100}), local + u" - 41 players"_s);
    // Proves that the changed variable took effect: 19:00 UTC is 08:45 the next day there. Without
    // this check, the comparison above would also pass if both sides had stayed in the old zone.
    EXPECT_TRUE(local.startsWith(u"Sun 13 Dec 08:45"_s)) << local.toStdString();
    // Later tests in this process share the environment. An unset variable is unset again rather
    // than left empty, and as the checks above don't return on failure, this line is reached
    // either way.
    oldZone ? qputenv("TZ", *oldZone) : qunsetenv("TZ");
}

TEST(HistoryPlot, LeavesGapsWhereNothingIsKnown)
{
    // A case fills either points or hours; the loop below takes the hours when there are some and
    // the points otherwise.
    struct Case
    {
        const char* what;
        QList<HistoryPoint> points;
        QList<HistoryHour> hours;
        QList<qsizetype> runs;
    };
    // The first two cases sit on either side of the limit: from 10:01 to 10:16 is 15 minutes and
    // joins, from 10:01 to 10:17 is 16 and splits.
    const Case cases[] = {
        {"minutes a quarter hour apart are joined",
         {{utc(12, 10, 0), 5}, {utc(12, 10, 1), 6}, {utc(12, 10, 16), 7}},
         {},
         {3}},
        {"a longer silence splits the line, a lone sample is a point",
         {{utc(12, 10, 0), 5}, {utc(12, 10, 1), 6}, {utc(12, 10, 17), 7}, {utc(12, 14, 0), 8},
          {utc(12, 14, 5), 9}},
         {},
         {2, 1, 2}},
        {"adjacent hours are joined, a missing hour splits them",
         {},
         {{utc(12, 10), 1, 2, 3, 1}, {utc(12, 11), 1, 2, 3, 1}, {utc(12, 13), 1, 2, 3, 1}},
         {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plot plot;
        if (c.hours.isEmpty()) {
            plot.widget.setPoints(c.points, Now.addDays(-1), Now);
        } else {
            plot.widget.setHours(c.hours, Now.addDays(-7), Now);
        }
        EXPECT_EQ(runLengths(plot.widget), c.runs);
    }
}

TEST(HistoryPlot, CountsFromZeroToARoundTop)
{
    struct Case
    {
        int highest;
        int top;
    };
    // The top is a round number above the highest count, as 41 gives 50. A count of 0 gives
    // LowestTop, so that the scale keeps a height even for an empty zone.
    for (const Case c : {Case{0, HistoryPlot::LowestTop}, Case{7, 8}, Case{41, 50}, Case{130, 150}}) {
        SCOPED_TRACE(c.highest);
        Plot plot;
        plot.widget.setPoints({{utc(12, 10), c.highest}}, Now.addDays(-1), Now);
        EXPECT_EQ(plot.widget.top(), c.top);
    }
    // An hour's highest count counts, not only its mean.
    Plot hourly;
    hourly.widget.setHours({{utc(12, 10), 2, 10, 97, 60}}, Now.addDays(-7), Now);
    EXPECT_EQ(hourly.widget.top(), 100);
}

TEST(HistoryPlot, MarksLocalHoursWeekdaysOrDates)
{
    // Half an hour off UTC: the marks still fall on the local hours and midnights.
    const QTimeZone india(5 * 3600 + 1800);
    const QRegularExpression hour(u"^\\d\\d:00$"_s);
    const QRegularExpression date(u"^\\d{1,2} (Nov|Dec)$"_s);
    const QStringList weekdays{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
    for (const int days : {1, 7, 30}) {
        SCOPED_TRACE(days);
        HistoryPlot plot;
        plot.resize(700, 240);
        plot.setTimeZone(india);
        // No hours are given, so the marks must come from the range alone. In this zone Now is
        // Sunday 13 December 03:00, so the week begins on the 6th at 03:00 and holds seven
        // midnights, one for each weekday.
        plot.setHours({}, Now.addDays(-days), Now);
        const QList<HistoryPlot::Tick> ticks = plot.ticks();
        ASSERT_GE(ticks.size(), days == 1 ? 4 : 5);
        QStringList labels;
        for (const HistoryPlot::Tick& tick : ticks) {
            const QDateTime local = tick.at.toTimeZone(india);
            EXPECT_EQ(local.time().minute(), 0) << tick.label.toStdString();
            if (days > 1) {
                EXPECT_EQ(local.time(), QTime(0, 0)) << tick.label.toStdString();
            }
            labels.append(tick.label);
        }
        for (const QString& label : labels) {
            if (days == 1) {
                EXPECT_TRUE(hour.match(label).hasMatch()) << label.toStdString();
            } else if (days == 7) {
                // A week's mark may go without a name; the check after the loop makes sure that no
                // weekday is lost by it.
                EXPECT_TRUE(label.isEmpty() || weekdays.contains(label)) << label.toStdString();
            } else {
                EXPECT_TRUE(date.match(label).hasMatch()) << label.toStdString();
            }
        }
        if (days == 7) {
            // Each of the week's whole days is named, Sunday to Saturday before the present one.
            EXPECT_TRUE(QSet<QString>(labels.begin(), labels.end()).contains(QSet<QString>(weekdays.begin(), weekdays.end())));
        }
    }
}

namespace {

// The distinct colours of a cell as drawn.
QSet<QRgb> colorsOf(const QImage& image, const QRect& cell)
{
    QSet<QRgb> colors;
    // The bottom and right of a QRect are the last row and column inside it, hence <= in both
    // loops. The cell must be in the image's own pixels.
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            colors.insert(image.pixel(x, y));
        }
    }
    return colors;
}

} // namespace

TEST(WeekHeatMap, ColoursKnownCellsByMeanAndHatchesUnknownOnes)
{
    WeekHours week;
    // Two arrays tell three kinds of cell apart: a mean with hours seen, a mean of 0 with hours
    // seen, and no hours seen at all, which is unknown rather than empty.
    week.mean[WeekHours::cell(5, 20)] = 41;
    week.hoursSeen[WeekHours::cell(5, 20)] = 3;
    week.mean[WeekHours::cell(2, 12)] = 20.5;
    week.hoursSeen[WeekHours::cell(2, 12)] = 1;
    week.hoursSeen[WeekHours::cell(0, 3)] = 1; // nobody played
    WeekHeatMap map;
    map.resize(600, 200);
    const QColor back(255, 255, 240);
    map.setBackColor(back);
    map.setWeek(week);

    EXPECT_EQ(map.cellColor(5, 20), WeekHeatMap::busyColor());
    EXPECT_EQ(map.cellColor(0, 3), back);
    // 20.5 is half of 41, the week's highest mean, so the colour should lie halfway between the
    // back colour and the busy one; 2 allows for rounding.
    const QColor half = *map.cellColor(2, 12);
    EXPECT_NEAR(half.red(), (back.red() + WeekHeatMap::busyColor().red()) / 2, 2);
    EXPECT_NEAR(half.blue(), (back.blue() + WeekHeatMap::busyColor().blue()) / 2, 2);
    EXPECT_EQ(map.cellColor(1, 1), std::nullopt);

    const QImage image = map.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const auto drawn = [&](int day, int hour) {
        const QRect cell = map.cellRect(day, hour);
        // Cell rects are in widget coordinates, but the grabbed image may have more pixels, so the
        // corners are scaled by its ratio. Leaving out a pixel on each side keeps a neighbour's
        // edge from adding a colour.
        return colorsOf(image, QRect((cell.topLeft() + QPoint(1, 1)) * ratio, (cell.bottomRight() - QPoint(1, 1)) * ratio));
    };
    EXPECT_EQ(drawn(5, 20), QSet<QRgb>{WeekHeatMap::busyColor().rgb()});
    EXPECT_EQ(drawn(0, 3), QSet<QRgb>{back.rgb()});
    EXPECT_GT(drawn(1, 1).size(), 1u) << "hatched, unlike the cell where nobody played";

    const auto readout = [&](int day, int hour) { return map.readoutAt(map.cellRect(day, hour).center()); };
    EXPECT_EQ(readout(5, 20), u"Sat 20:00 - avg 41"_s);
    EXPECT_EQ(readout(2, 12), u"Wed 12:00 - avg 21"_s);
    EXPECT_EQ(readout(0, 3), u"Mon 03:00 - avg 0"_s);
    EXPECT_EQ(readout(1, 1), u"Tue 01:00 - nothing recorded"_s);
    EXPECT_EQ(map.readoutAt({1, 1}), QString()) << "over the weekday names";
}
