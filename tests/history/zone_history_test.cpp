// The history store on real SQLite files in temporary folders.
#include "LiveDownloads.h"
#include "history/HistoryRecorder.h"
#include "history/ZoneHistory.h"
#include "support/TempFolder.h"
#include "support/WithoutRootFileAccess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <numeric>
#include <tuple>

// googletest finds PrintTo by argument-dependent lookup, so it must stand in the namespace of
// QString. The macros name that namespace if Qt was built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Status lines in failures as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Saturday 7 March 2026, 20:00 UTC.
const QDateTime Saturday8pm(QDate(2026, 3, 7), QTime(20, 0), Qt::UTC);

// Both zones use port 5000, so only the address tells their samples apart in a lookup.
HistorySample zoneA(int players)
{
    return HistorySample{u"10.0.0.1"_s, 5000, u"Alpha"_s, players};
}
HistorySample zoneB(int players)
{
    return HistorySample{u"10.0.0.2"_s, 5000, u"Beta"_s, players};
}

// Pairs compare with == and print in a failure, so a test can check times and counts of a whole
// list at once.
QList<std::pair<QDateTime, int>> pointsOf(const QList<HistoryPoint>& points)
{
    QList<std::pair<QDateTime, int>> plain;
    for (const HistoryPoint& point : points) {
        plain.append({point.time, point.players});
    }
    return plain;
}

// Opens its own read-only store on each call, so it sees what has reached the file, not what a
// writer still holds. Before C++23 that temporary store is destroyed before the loop's first pass,
// so the points must not refer back to it.
QList<int> countsOfAlpha(const QString& path, const QDateTime& now)
{
    QList<int> counts;
    for (const HistoryPoint& point : ZoneHistory(path, ZoneHistory::Access::ReadOnly).lastDay(u"10.0.0.1"_s, 5000, now)) {
        counts.append(point.players);
    }
    return counts;
}

// Runs this thread's event loop until the spy has enough signals or ten seconds have passed; false
// means time ran out. The 20 ms caps one round of events and is no pause, so the loop spins while
// nothing is pending. More signals than asked for also count as success.
bool waitFor(QSignalSpy& spy, int count)
{
    const QDeadlineTimer deadline(10000);
    while (spy.count() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return spy.count() >= count;
}

class History : public ::testing::Test
{
protected:
    // Declared before m_path, whose initializer calls it: members are initialized in the order of
    // their declaration.
    test::TempFolder m_folder;
    // Tests that put a file here by hand make the data folder first; the others expect a writing
    // ZoneHistory to open without that.
    QString m_path = m_folder.file(u"data/history.sqlite"_s);
};

TEST_F(History, KeepsOneSamplePerZoneAndMinuteForTheLastDay)
{
    {
        ZoneHistory history(m_path);
        ASSERT_TRUE(history.isOpen()) << history.openMessage().toStdString();
        EXPECT_EQ(history.openMessage(), QString());
        const QDateTime t = Saturday8pm;
        EXPECT_EQ(history.record({zoneA(1)}, t.addSecs(-25 * 3600)), QString());
        EXPECT_EQ(history.record({zoneA(2)}, t.addSecs(-24 * 3600)), QString()); // just out of the day
        // A sample is stored under the start of its minute: 20:00:10 and 20:00:50 both become
        // 20:00, so 7 takes the place of 5, while 20:01:05 becomes 20:01.
        EXPECT_EQ(history.record({zoneA(5), zoneB(3)}, t.addSecs(10)), QString());
        EXPECT_EQ(history.record({zoneA(7)}, t.addSecs(50)), QString()); // same minute: replaces
        EXPECT_EQ(history.record({zoneA(9)}, t.addSecs(65)), QString());
    }
    // Reopened, as at the next start.
    ZoneHistory history(m_path);
    // Read at 20:01:30, the day reaches back to 20:01:30 on Friday, so the sample of Friday 20:00
    // misses it by 90 seconds.
    const QDateTime now = Saturday8pm.addSecs(90);
    EXPECT_EQ(pointsOf(history.lastDay(u"10.0.0.1"_s, 5000, now)),
              (QList<std::pair<QDateTime, int>>{{Saturday8pm, 7}, {Saturday8pm.addSecs(60), 9}}));
    EXPECT_EQ(pointsOf(history.lastDay(u"10.0.0.2"_s, 5000, now)),
              (QList<std::pair<QDateTime, int>>{{Saturday8pm, 3}}));
    // The address is known but the port is not: a zone is the pair of both.
    EXPECT_TRUE(history.lastDay(u"10.0.0.2"_s, 5001, now).isEmpty());
}

TEST_F(History, FindsAZoneByPartOfItsLastName)
{
    ZoneHistory history(m_path);
    history.record({zoneA(1), zoneB(1), HistorySample{u"10.0.0.3"_s, 6000, u"alpha beta"_s, 2}}, Saturday8pm);
    // Beta is renamed: the old name no longer finds it.
    history.record({HistorySample{u"10.0.0.2"_s, 5000, u"Gamma"_s, 1}}, Saturday8pm.addSecs(60));
    struct Case
    {
        QString text;
        // Empty when no zone may be found; the name is then not compared.
        std::optional<quint16> port;
        QString name;
    };
    const Case cases[] = {
        {u"ALPHA"_s, 5000, u"Alpha"_s},
        {u"beta"_s, 6000, u"alpha beta"_s},
        {u"gam"_s, 5000, u"Gamma"_s},
        {u"Delta"_s, std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new store for each case, so the names come from the file and not from anything the
        // recording store remembers.
        const std::optional<HistoryZone> zone = ZoneHistory(m_path).findZone(c.text);
        // Stops the test on a mismatch, so a zone found below also means that c.port holds a value
        // to dereference.
        ASSERT_EQ(zone.has_value(), c.port.has_value());
        if (zone) {
            EXPECT_EQ(zone->port, *c.port);
            EXPECT_EQ(zone->name, c.name);
        }
    }
}

TEST_F(History, FoldsRawSamplesIntoHoursAfterAWeekAndDropsThemAfterAYear)
{
    ZoneHistory history(m_path);
    // Beta's downloads go on throughout, as while the program runs.
    test::LiveDownloads live(history, {zoneB(1)});
    for (const auto& [minutes, players] : {std::pair{0, 10}, {20, 20}, {40, 30}, {60, 40}}) {
        live.batch({zoneA(players)}, Saturday8pm.addSecs(minutes * 60));
    }
    // Turns hourly rows into tuples, so that one comparison covers the time, the minimum, the
    // mean, the maximum and the number of samples.
    const auto hoursOfA = [&](const QDateTime& from, const QDateTime& to) {
        QList<std::tuple<QDateTime, int, double, int, int>> rows;
        for (const HistoryHour& row : history.hours(u"10.0.0.1"_s, 5000, from, to)) {
            rows.append({row.time, row.minimum, row.mean, row.maximum, row.samples});
        }
        return rows;
    };
    // The hour from 20:00 holds 10, 20 and 30, hence a mean of 20 over three samples; the 40 taken
    // at 21:00 opens the next hour alone. The same rows are expected before, during and after the
    // folding.
    const QList<std::tuple<QDateTime, int, double, int, int>> folded{
        {Saturday8pm, 10, 20.0, 30, 3}, {Saturday8pm.addSecs(3600), 40, 40.0, 40, 1}};
    // This is 21:00 on the same Saturday. A last day that ends here takes in all four samples, the
    // one at 21:00 included.
    const QDateTime dayAfter = Saturday8pm.addSecs(3600);

    // Under a week old: still raw samples, and the hours are summed up from them.
    live.until(Saturday8pm.addDays(7).addSecs(-3600));
    EXPECT_EQ(history.lastDay(u"10.0.0.1"_s, 5000, dayAfter).size(), 4);
    EXPECT_EQ(hoursOfA(Saturday8pm, Saturday8pm.addDays(1)), folded);

    // Over a week: folded into hourly rows and the raw samples gone, whole hours only.
    live.until(Saturday8pm.addDays(7).addSecs(3600 + 1800));
    // It is now 21:30 a week later. The hour from 20:00 ended more than a week ago and is folded;
    // the hour from 21:00 is only half past that limit, so its one sample stays raw. An hour later
    // it goes too.
    EXPECT_EQ(history.lastDay(u"10.0.0.1"_s, 5000, dayAfter).size(), 1);
    // One row now comes from the folded table and the other from a raw sample, and the caller must
    // not notice the difference.
    EXPECT_EQ(hoursOfA(Saturday8pm, Saturday8pm.addDays(1)), folded);
    live.until(Saturday8pm.addDays(7).addSecs(2 * 3600 + 1800));
    EXPECT_TRUE(history.lastDay(u"10.0.0.1"_s, 5000, dayAfter).isEmpty());
    EXPECT_EQ(hoursOfA(Saturday8pm, Saturday8pm.addDays(1)), folded);

    // A late sample of an hour already folded joins that hour's row.
    history.record({zoneA(100)}, Saturday8pm.addSecs(30 * 60));
    live.until(Saturday8pm.addDays(8));
    // The mean is weighted by samples: (3 * 20 + 100) / 4 = 40, where averaging the two means
    // would give 60. The end of the range is exclusive, or the row of 21:00 would appear as well.
    EXPECT_EQ(hoursOfA(Saturday8pm, dayAfter),
              (QList<std::tuple<QDateTime, int, double, int, int>>{{Saturday8pm, 10, 40.0, 100, 4}}));

    // Over a year: gone; a later row stays.
    const QDateTime later = Saturday8pm.addDays(200);
    live.until(later);
    live.batch({zoneA(3)}, later);
    ASSERT_EQ(history.lastDay(u"10.0.0.1"_s, 5000, later).size(), 1);
    live.until(Saturday8pm.addDays(ZoneHistory::YearDays + 1));
    EXPECT_TRUE(hoursOfA(Saturday8pm, Saturday8pm.addDays(1)).isEmpty());
    // Age is judged row by row: the zone's old hours are gone while its row from day 200 remains.
    EXPECT_EQ(hoursOfA(later, later.addSecs(3600)).size(), 1);
}

TEST_F(History, SumsUpWeekdaysAndHoursInTheLocalTime)
{
    ZoneHistory history(m_path);
    // Two Saturdays at 20:00 (one folded, one still raw) and a Monday at 03:00, in UTC.
    history.record({zoneA(30)}, Saturday8pm);
    history.record({zoneA(50)}, Saturday8pm.addDays(7));
    history.record({zoneA(5)}, Saturday8pm.addDays(8).addSecs(7 * 3600));
    // At 22:00 on the second Saturday the first one's hour is over a week old and gets folded,
    // while the second one's is two hours old and stays raw. The week has to draw on both kinds.
    history.compact(Saturday8pm.addDays(7).addSecs(2 * 3600));

    struct Case
    {
        QTimeZone timeZone;
        int saturdayHour;
        int mondayHour;
    };
    // A fixed offset has no daylight saving, so both weeks move by the same two hours: 20 to 22
    // and 3 to 5, with no change of weekday.
    const Case cases[] = {{QTimeZone::utc(), 20, 3}, {QTimeZone(2 * 3600), 22, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeZone.id().toStdString());
        const WeekHours week = history.weekHours(u"10.0.0.1"_s, 5000, c.timeZone);
        // Days count from Monday as 0, so Saturday is 5.
        const int saturday = WeekHours::cell(5, c.saturdayHour);
        const int monday = WeekHours::cell(0, c.mondayHour);
        EXPECT_EQ(week.hoursSeen[saturday], 2);
        // Each hour seen weighs the same: (30 + 50) / 2 = 40.
        EXPECT_DOUBLE_EQ(week.mean[saturday], 40.0);
        EXPECT_EQ(week.hoursSeen[monday], 1);
        EXPECT_DOUBLE_EQ(week.mean[monday], 5.0);
        // Two Saturdays and one Monday make three, so no hour has landed in another cell.
        EXPECT_EQ(std::accumulate(week.hoursSeen.begin(), week.hoursSeen.end(), 0), 3);
        EXPECT_EQ(busiestLine(week), u"Busiest: Sat %1:00-%2:00 (avg 40)"_s.arg(c.saturdayHour).arg(c.saturdayHour + 1));
    }
}

TEST(BusiestLine, TakesThePeakAndItsBusyNeighboursOnOneWeekday)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<int, int, double>> cells; // day from Monday, hour, mean
        QString line;
    };
    // In the long run the peak is 45 at 21:00; 38 and 40 join it, 20 and 30 do not, and (38 + 45 +
    // 40) / 3 = 41. The 44 at Sunday 00:00 is high enough but lies on another weekday. In the tie,
    // Tuesday wins though Friday is listed first: the order is that of the week.
    const Case cases[] = {
        {"nothing known", {}, QString()},
        {"nobody ever played", {{2, 10, 0.0}}, QString()},
        {"a run around the peak",
         {{5, 19, 20}, {5, 20, 38}, {5, 21, 45}, {5, 22, 40}, {5, 23, 30}, {6, 0, 44}},
         u"Busiest: Sat 20:00-23:00 (avg 41)"_s},
        {"up to midnight, not past it", {{6, 22, 10}, {6, 23, 12}, {0, 0, 11}}, u"Busiest: Sun 22:00-24:00 (avg 11)"_s},
        {"a tie goes to the earlier", {{4, 8, 7}, {1, 18, 7}}, u"Busiest: Tue 18:00-19:00 (avg 7)"_s},
        {"a gap ends the run", {{3, 1, 9}, {3, 3, 9}}, u"Busiest: Thu 01:00-02:00 (avg 9)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeekHours week;
        for (const auto& [day, hour, mean] : c.cells) {
            week.mean[WeekHours::cell(day, hour)] = mean;
            // Marks the hour as known, which sets a mean of 0.0 apart from an hour without data.
            week.hoursSeen[WeekHours::cell(day, hour)] = 1;
        }
        EXPECT_EQ(busiestLine(week), c.line);
    }
}

// The bytes follow a fixed pattern, so a failure repeats and a kept copy can be compared exactly.
// The first byte is 11, not the "S" that opens an SQLite header, so a file starting with them is
// no database.
QByteArray garbage(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 37 + 11);
    }
    return bytes;
}

TEST_F(History, SetsACorruptFileAsideAndStartsAgain)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray bytes = garbage(8192);
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ZoneHistory history(m_path);
    ASSERT_TRUE(history.isOpen());
    const QStringList aside = QFileInfo(m_path).absoluteDir().entryList({u"history.sqlite.corrupt-*"_s});
    ASSERT_EQ(aside.size(), 1);
    // The message has to name the new file, or the player could not find it.
    EXPECT_TRUE(history.openMessage().contains(aside.front())) << history.openMessage().toStdString();
    QFile kept(QFileInfo(m_path).absoluteDir().filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file is moved as it was, not repaired or cut short.
    EXPECT_EQ(kept.readAll(), bytes);

    EXPECT_EQ(history.record({zoneA(4)}, Saturday8pm), QString());
    EXPECT_EQ(history.lastDay(u"10.0.0.1"_s, 5000, Saturday8pm).size(), 1);
}

TEST_F(History, SetsAsideAFileFoundCorruptWhileRecording)
{
    {
        // Closed before the damage is done: closing the last connection brings the journal into
        // the main file, so the table pages are there to be overwritten.
        ZoneHistory history(m_path);
        history.record({zoneA(1)}, Saturday8pm);
    }
    // The first page (header and schema) stays readable, so the file opens; the tables don't.
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Also keeps the size passed to garbage() above zero.
        ASSERT_GT(file.size(), 4096);
        file.seek(4096);
        file.write(garbage(static_cast<int>(file.size()) - 4096));
    }
    ZoneHistory history(m_path);
    ASSERT_TRUE(history.isOpen());
    // Opening did not notice the damage; the first write does. Its own batch is lost with the old
    // file, so neither 1 nor 2 is among the points read at the end.
    const QString said = history.record({zoneA(2)}, Saturday8pm.addSecs(60));
    EXPECT_TRUE(said.startsWith(u"Zone history could not be read ("_s)) << said.toStdString();
    EXPECT_EQ(QFileInfo(m_path).absoluteDir().entryList({u"history.sqlite.corrupt-*"_s}).size(), 1);
    EXPECT_EQ(history.record({zoneA(3)}, Saturday8pm.addSecs(120)), QString());
    EXPECT_EQ(pointsOf(history.lastDay(u"10.0.0.1"_s, 5000, Saturday8pm.addSecs(120))),
              (QList<std::pair<QDateTime, int>>{{Saturday8pm.addSecs(120), 3}}));
}

TEST_F(History, AnUnwritableFolderTurnsHistoryOffWithAMessage)
{
    // Permission bits do not hold root back, so the folder would stay writable for it. True means
    // there is nothing left to do in this process.
    if (test::RanWithoutRootFileAccess()) {
        return;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    // The folder can still be entered and listed, but no file can be made in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    ZoneHistory history(m_path);
    EXPECT_FALSE(history.isOpen());
    EXPECT_TRUE(history.openMessage().startsWith(u"Zone history is off: "_s)) << history.openMessage().toStdString();
    // The reason was given once in openMessage(); later calls do nothing and return no message, so
    // it is not repeated for each batch.
    EXPECT_EQ(history.record({zoneA(4)}, Saturday8pm), QString());
    EXPECT_EQ(history.compact(Saturday8pm), QString());
    EXPECT_TRUE(history.lastDay(u"10.0.0.1"_s, 5000, Saturday8pm).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_path));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(History, AFailedWriteDropsItsBatchAndSaysSoOnce)
{
    ZoneHistory history(m_path);
    history.record({zoneA(1)}, Saturday8pm);
    // Another writer holds the file: each batch waits briefly, then is dropped.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_path).constData(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nobody.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString first = history.record({zoneA(2), zoneB(2)}, Saturday8pm.addSecs(60));
    EXPECT_TRUE(first.startsWith(u"Zone history could not save ("_s)) << first.toStdString();
    // This batch fails as well, but the failure has already been reported.
    EXPECT_EQ(history.record({zoneA(3)}, Saturday8pm.addSecs(120)), QString());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(history.record({zoneA(4), zoneB(4)}, Saturday8pm.addSecs(180)), QString());
    // The minutes 20:01 and 20:02 are missing: dropped batches are not kept for a later try.
    EXPECT_EQ(pointsOf(history.lastDay(u"10.0.0.1"_s, 5000, Saturday8pm.addSecs(180))),
              (QList<std::pair<QDateTime, int>>{{Saturday8pm, 1}, {Saturday8pm.addSecs(180), 4}}));
    // Beta was in the first failed batch too; only its sample of 20:03 is there, so a batch is
    // dropped whole.
    EXPECT_EQ(history.lastDay(u"10.0.0.2"_s, 5000, Saturday8pm.addSecs(180)).size(), 1);
}

TEST_F(History, ClearLeavesAnEmptyWorkingFile)
{
    ZoneHistory history(m_path);
    history.record({zoneA(1), zoneB(2)}, Saturday8pm);
    EXPECT_EQ(history.clear(), QString());
    EXPECT_TRUE(history.lastDay(u"10.0.0.1"_s, 5000, Saturday8pm).isEmpty());
    EXPECT_EQ(history.record({zoneB(6)}, Saturday8pm), QString());
    // Opened while the first store is still open, so this checks the file itself and not the state
    // of the store that cleared it.
    ZoneHistory reopened(m_path);
    EXPECT_TRUE(reopened.lastDay(u"10.0.0.1"_s, 5000, Saturday8pm).isEmpty());
    EXPECT_EQ(reopened.lastDay(u"10.0.0.2"_s, 5000, Saturday8pm).size(), 1);
}

TEST(HistoryFile, LivesInTheDataFolderOrBesideAPortableSettingsFile)
{
    qputenv("XDG_DATA_HOME", "/tmp/zonarium-data-home");
    EXPECT_EQ(historyFilePath(), u"/tmp/zonarium-data-home/Zonarium/history.sqlite"_s);
    // With a settings file given, XDG_DATA_HOME has no say, though it is still set here.
    EXPECT_EQ(historyFilePath(u"/opt/zonarium/Zonarium.ini"_s), u"/opt/zonarium/history.sqlite"_s);
    // The environment belongs to the whole process, so tests that run later would see the value.
    qunsetenv("XDG_DATA_HOME");
}

// The writer on its thread and the readers beside it.
TEST_F(History, TheRecorderStoresEveryBatchInOrderBeforeItGoesAndClearsOnRequest)
{
    const QString& path = m_path;
    {
        HistoryRecorder recorder(path);
        QSignalSpy ready(&recorder, &HistoryRecorder::ready);
        QSignalSpy recorded(&recorder, &HistoryRecorder::recorded);
        recorder.start();
        // Sent without waiting for ready: batches given while the file is still being opened must
        // queue up and keep their order.
        for (int minute = 0; minute < 5; ++minute) {
            recorder.record({zoneA(minute)}, Saturday8pm.addSecs(minute * 60));
        }
        ASSERT_TRUE(waitFor(ready, 1));
        ASSERT_TRUE(waitFor(recorded, 5));
        EXPECT_EQ(countsOfAlpha(path, Saturday8pm.addSecs(300)), (QList<int>{0, 1, 2, 3, 4}));
        // Given just before the recorder goes: still stored.
        recorder.record({zoneA(9)}, Saturday8pm.addSecs(360));
    }
    EXPECT_EQ(countsOfAlpha(path, Saturday8pm.addSecs(360)).size(), 6);

    HistoryRecorder recorder(path);
    QSignalSpy replaced(&recorder, &HistoryRecorder::fileReplaced);
    QSignalSpy lines(&recorder, &HistoryRecorder::statusLine);
    recorder.start();
    // Asked for right after the start, so it too may have to wait for the file to open.
    recorder.clear();
    ASSERT_TRUE(waitFor(replaced, 1));
    EXPECT_TRUE(countsOfAlpha(path, Saturday8pm.addSecs(360)).isEmpty());
    // Checked without more waiting, so the line must be sent no later than fileReplaced.
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.at(0).at(0).toString(), u"Zone history cleared."_s);
}

TEST_F(History, TheRecorderSetsACorruptFileAsideAndSaysSo)
{
    const QString& path = m_path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    HistoryRecorder recorder(path);
    QSignalSpy lines(&recorder, &HistoryRecorder::statusLine);
    QSignalSpy ready(&recorder, &HistoryRecorder::ready);
    recorder.start();
    ASSERT_TRUE(waitFor(ready, 1));
    // The line has to be out by the time of ready, as nothing is waited for after it.
    ASSERT_EQ(lines.count(), 1);
    EXPECT_TRUE(lines.at(0).at(0).toString().startsWith(u"Zone history could not be read"_s));
}

// A reader neither makes a file nor touches one it cannot read: only the writer may set a
// file aside.
TEST_F(History, AReaderNeverWritesAndReadsWhatTheWriterKept)
{
    const QString& path = m_path;
    const test::TempFolder& folder = m_folder;
    EXPECT_FALSE(ZoneHistory(path, ZoneHistory::Access::ReadOnly).isOpen());
    EXPECT_FALSE(QFile::exists(path));

    // The writer comes first because a reader cannot make the file it needs.
    ZoneHistory writer(path);
    ZoneHistory reader(path, ZoneHistory::Access::ReadOnly);
    ASSERT_TRUE(reader.isOpen());
    writer.record({zoneA(4)}, Saturday8pm);
    // The reader was open before the sample was stored, so each query looks at the file anew.
    EXPECT_EQ(reader.lastDay(u"10.0.0.1"_s, 5000, Saturday8pm).size(), 1);
    // Writing through a reader is ignored, not reported: both calls return an empty message, and
    // the check below finds the 4 alone, neither joined by the 5 nor cleared.
    EXPECT_EQ(reader.record({zoneA(5)}, Saturday8pm.addSecs(60)), QString());
    EXPECT_EQ(reader.clear(), QString());
    EXPECT_EQ(countsOfAlpha(path, Saturday8pm.addSecs(60)), QList<int>{4});

    // From here on the name hides the garbage() function. The file lies in the temporary folder
    // itself, not under data, which is why the last check lists that folder.
    const QString garbage = folder.file(u"garbage.sqlite"_s);
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    EXPECT_FALSE(ZoneHistory(garbage, ZoneHistory::Access::ReadOnly).isOpen());
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
    EXPECT_EQ(QDir(folder.path()).entryList({u"*.corrupt-*"_s}).size(), 0);
}

} // namespace
