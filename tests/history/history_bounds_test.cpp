// The history's bounds on real files: a clock that jumps, and lists long enough to fill a disk.
#include "LiveDownloads.h"
#include "history/ZoneHistory.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Saturday 7 March 2026, 20:00 UTC.
const QDateTime Now(QDate(2026, 3, 7), QTime(20, 0), Qt::UTC);
constexpr qint64 KiB = 1024;

HistorySample zone(int i, int players)
{
    return HistorySample{u"10.1.%1.%2"_s.arg(i / 250).arg(i % 250), 5000, u"Zone %1"_s.arg(i),
                         players};
}

QList<HistorySample> zones(int first, int count, int players = 7)
{
    QList<HistorySample> samples;
    for (int i = first; i < first + count; ++i) {
        samples.append(zone(i, players));
    }
    return samples;
}

// A number the file gives a reader of its own, as another program would see it.
qint64 askFile(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const qint64 value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

qint64 bytesInUse(const QString& path)
{
    return (askFile(path, "PRAGMA page_count") - askFile(path, "PRAGMA freelist_count")) *
           askFile(path, "PRAGMA page_size");
}

using HourRows = QList<std::tuple<QDateTime, int, double, int, int>>;

HourRows hoursOf(ZoneHistory& history, const HistorySample& sample, const QDateTime& from,
                 const QDateTime& to)
{
    HourRows rows;
    for (const HistoryHour& row : history.hours(sample.address, sample.port, from, to)) {
        rows.append({row.time, row.minimum, row.mean, row.maximum, row.samples});
    }
    return rows;
}

// What a year of zone 0 leaves before Now's hour: its hourly rows, and its raw minutes in
// each 24 hours of the week.
struct Kept
{
    HourRows hours;
    QList<qsizetype> rawMinutes;
    bool operator==(const Kept&) const = default;
};

Kept keptOf(ZoneHistory& history)
{
    Kept kept{hoursOf(history, zone(0, 0), Now.addDays(-ZoneHistory::YearDays - 1), Now), {}};
    for (int day = 0; day < ZoneHistory::RawDays; ++day) {
        kept.rawMinutes.append(history.lastDay(zone(0, 0).address, 5000, Now.addDays(-day)).size());
    }
    return kept;
}

class HistoryBounds : public ::testing::Test
{
protected:
    // A year as the running program leaves it: zone 0 counted every 12 hours, then every 20
    // minutes for the last week, up to Now; zone 1 only in the year's first months.
    void liveYear()
    {
        int round = 0;
        for (QDateTime at = Now.addDays(-ZoneHistory::YearDays + 1);
             at < Now.addDays(-ZoneHistory::RawDays); at = at.addSecs(12 * 3600)) {
            m_live.batch(
                at < Now.addDays(-250) ? zones(0, 2, ++round % 50) : zones(0, 1, ++round % 50), at);
        }
        for (QDateTime at = Now.addDays(-ZoneHistory::RawDays); at <= Now;
             at = at.addSecs(20 * 60)) {
            m_live.batch(zones(0, 1, ++round % 50), at);
        }
    }

    test::TempFolder m_folder;
    QString m_path = m_folder.file(u"history.sqlite"_s);
    ZoneHistory m_history{m_path};
    test::LiveDownloads m_live{m_history, {zone(0, 7)}};
};

// However far the clock jumps, and for however many batches and hours, the history it ran
// ahead of (or behind) is all there once it is right again; what it wrote ahead stays too.
TEST_F(HistoryBounds, AClockThatJumpsAndComesBackLosesNothing)
{
    struct Case
    {
        const char* what;
        QDateTime at;
    };
    const Case cases[] = {
        {"years ahead", Now.addYears(5)},
        {"two days ahead", Now.addDays(2)},
        {"back in 2000", QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m_history.clear(), QString());
        liveYear();
        const Kept before = keptOf(m_history);
        ASSERT_EQ(before.rawMinutes.size(), 7);
        ASSERT_GT(before.rawMinutes.back(), 0);
        ASSERT_GT(before.hours.size(), 700);
        // A batch every 20 minutes across three hours, each new hour compacting.
        for (int minutes = 0; minutes <= 180; minutes += 20) {
            EXPECT_EQ(m_live.batch(zones(0, 1), c.at.addSecs(minutes * 60)), QString());
        }
        EXPECT_EQ(m_live.batch(zones(0, 1), Now.addSecs(30 * 60)), QString());
        EXPECT_EQ(keptOf(m_history), before);
        if (c.at > Now) {
            EXPECT_EQ(m_history.lastDay(zone(0, 0).address, 5000, c.at.addSecs(3 * 3600)).size(),
                      10);
        }
        // And folding follows the clock again: a week on, Now's minutes are folded into hours.
        m_live.until(Now.addDays(ZoneHistory::RawDays + 1));
        EXPECT_TRUE(m_history.lastDay(zone(0, 0).address, 5000, Now).isEmpty());
        EXPECT_EQ(hoursOf(m_history, zone(0, 0), Now.addDays(-1), Now).size(), 24);
    }
}

// A player back after 400 days: the old year goes, but only once the clock has held for a
// week of days with counts.
TEST_F(HistoryBounds, AfterALongAbsenceTheOldYearGoesOnceTheClockHasHeldAWeek)
{
    liveYear();
    const QDateTime back(Now.date().addDays(400), QTime(0, 30), Qt::UTC);
    const auto yearStillThere = [&] {
        return hoursOf(m_history, zone(0, 0), Now.addDays(-30), Now.addDays(-29)).size() == 2 &&
               m_history.lastDay(zone(0, 0).address, 5000, Now).size() == 72 &&
               m_history.findZone(u"Zone 1"_s).has_value();
    };
    for (int hour = 0; hour < 6 * 24; ++hour) {
        m_live.batch(zones(0, 1), back.addSecs(hour * 3600));
    }
    EXPECT_TRUE(yearStillThere()) << "after six days of counts";
    // A clock years ahead for a few batches now: its one day does not make up the week.
    for (int minutes = 0; minutes <= 120; minutes += 20) {
        m_live.batch(zones(0, 1), back.addYears(3).addSecs(minutes * 60));
    }
    m_live.batch(zones(0, 1), back.addSecs((6 * 24 - 1) * 3600 + 20 * 60));
    EXPECT_TRUE(yearStillThere()) << "after the clock ran ahead";
    // The seventh day's first batch: its compaction has seen counts on six days only.
    m_live.batch(zones(0, 1), back.addSecs(6 * 24 * 3600));
    EXPECT_TRUE(yearStillThere()) << "on the seventh day";

    m_live.batch(zones(0, 1), back.addSecs((6 * 24 + 1) * 3600));
    EXPECT_TRUE(hoursOf(m_history, zone(0, 0), Now.addYears(-2), Now.addDays(1)).isEmpty());
    EXPECT_FALSE(m_history.findZone(u"Zone 1"_s).has_value());
    EXPECT_EQ(m_history.lastDay(zone(0, 0).address, 5000, back.addSecs(100 * 3600)).size(), 24);
}

// Sixty zones counted every two hours for a month, in a file of 384 KiB: the minutes beyond
// the last day are folded early, then the oldest days go, and the file stays within its budget.
TEST_F(HistoryBounds, PastItsBudgetTheFileFoldsMinutesEarlyThenDropsTheOldestDays)
{
    const qint64 budget = 384 * KiB;
    m_history.setSizeBudget(budget);
    qint64 most = 0;
    for (QDateTime at = Now; at <= Now.addDays(30); at = at.addSecs(2 * 3600)) {
        ASSERT_EQ(m_live.batch(zones(0, 60), at), QString());
        most = std::max(most, bytesInUse(m_path));
    }
    const QDateTime end = m_live.now();
    // One batch past it at most: the pages of an hour's raw rows.
    EXPECT_LE(most, budget + 16 * KiB);
    EXPECT_EQ(m_history.lastDay(zone(59, 0).address, 5000, end).size(), 12);
    EXPECT_TRUE(m_history.lastDay(zone(59, 0).address, 5000, end.addDays(-2)).isEmpty());
    // Hourly rows from some day on, none missing since, and the first days gone.
    const HourRows rows = hoursOf(m_history, zone(59, 0), Now, end.addSecs(3600));
    ASSERT_FALSE(rows.isEmpty());
    const QDateTime first = std::get<0>(rows.front());
    EXPECT_GT(first, Now.addDays(5));
    EXPECT_LT(first, end.addDays(-10));
    EXPECT_EQ(rows.size(), first.secsTo(end) / 7200 + 1);
}

// A list naming a hundred new zones at every download: the zones seen least recently go, the
// newest of them first, so the zones the list always names keep every count.
TEST_F(HistoryBounds, ZonesNewAtEveryDownloadGrowNeitherTheFileNorTheZoneTable)
{
    const qint64 budget = 384 * KiB;
    m_history.setSizeBudget(budget);
    const qint64 mostZones = budget / 3072;
    for (int minute = 0; minute < 150; ++minute) {
        ASSERT_EQ(
            m_live.batch(zones(0, 20) + zones(1000 + minute * 100, 100), Now.addSecs(minute * 60)),
            QString());
        ASSERT_LE(askFile(m_path, "SELECT count(*) FROM zone"), mostZones + 100);
        ASSERT_LE(bytesInUse(m_path), budget);
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(m_history.lastDay(zone(i, 0).address, 5000, m_live.now()).size(), 150);
    }
}

// A file of an older Zonarium gives no freed page back until a VACUUM turns incremental
// auto-vacuum on, done once at open; from then on, pages freed beyond a small reserve go.
TEST_F(HistoryBounds, AnOlderFileIsConvertedAtOpenAndGivesFreedPagesBack)
{
    for (int hour = 0; hour < 48; ++hour) {
        ASSERT_EQ(m_live.batch(zones(0, 300), Now.addSecs(hour * 3600)), QString());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA auto_vacuum=NONE; VACUUM", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(askFile(m_path, "PRAGMA auto_vacuum"), 0);
    const qint64 size = QFileInfo(m_path).size();

    ZoneHistory reopened(m_path);
    EXPECT_EQ(askFile(m_path, "PRAGMA auto_vacuum"), 2);
    EXPECT_EQ(reopened.lastDay(zone(299, 0).address, 5000, Now.addSecs(47 * 3600)).size(), 24);
    const qint64 budget = 1536 * KiB;
    reopened.setSizeBudget(budget);
    EXPECT_EQ(reopened.compactIfDue(Now.addSecs(48 * 3600)), QString());
    EXPECT_EQ(reopened.lastDay(zone(299, 0).address, 5000, Now.addSecs(47 * 3600)).size(), 24);
    EXPECT_EQ(hoursOf(reopened, zone(299, 0), Now, Now.addDays(1)).size(), 24);
    EXPECT_LT(QFileInfo(m_path).size(), size - 512 * KiB);
    EXPECT_LE(QFileInfo(m_path).size(), budget + budget / 16);
}

} // namespace
