// The zone history with 1000 zones: recording one download, and a year of history (written
// here into a temporary folder, once per process) for its file size, the 24-hour plot's query,
// the weekday x hour summary, opening it at start-up and the Zone History window's month.
#include "BenchPlatform.h"

#include "app/MainWindow.h"
#include "core/Cp1252.h"
#include "history/HistoryRows.h"
#include "history/HistoryKeeper.h"
#include "history/ZoneHistory.h"
#include "historyview/ZoneHistoryWindow.h"
#include "settings/SettingsFile.h"
#include "support/FakeClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

constexpr int Zones = 1000;
const QDateTime Now(QDate(2026, 12, 12), QTime(21, 30), Qt::UTC);

QList<HistorySample> download(int round)
{
    QList<HistorySample> samples;
    samples.reserve(Zones);
    for (int i = 0; i < Zones; ++i) {
        samples.append(HistorySample{u"10.1.%1.%2"_s.arg(i / 250).arg(i % 250), static_cast<quint16>(5000 + i),
                                     u"Zone %1"_s.arg(i), (i + round) % 60});
    }
    return samples;
}

// A zone's count at a time: busier in the evening and at the weekend.
int playersAt(int zone, qint64 secs)
{
    const double hour = static_cast<double>(secs % 86400) / 3600;
    const bool weekend = (secs / 86400 + 3) % 7 >= 5;
    const double wave = 1 + std::sin((hour - 14) * M_PI / 12);
    return static_cast<int>((zone % 40 + 1) * wave * (weekend ? 1.5 : 1));
}

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A year of 1000 zones: hourly day rows for the year before the week, a raw sample every
// minute for the week (the most the file keeps). Written in key order, as the program's own
// writes come. Empty on failure.
QString yearFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(u"history.sqlite"_s);
        const QList<HistorySample> zones = download(0);
        {
            ZoneHistory history(file);
            if (!history.isOpen() || !history.record(zones, Now).isEmpty()) {
                return QString();
            }
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        sqlite3_stmt* putDay = nullptr;
        sqlite3_stmt* putHour = nullptr;
        bool ok = run(db, "PRAGMA synchronous=OFF") && run(db, "BEGIN") && run(db, "DELETE FROM recent") &&
                  sqlite3_prepare_v2(db, "INSERT INTO day(zone, day, hours) VALUES(?1, ?2, ?3)", -1, &putDay, nullptr) ==
                      SQLITE_OK &&
                  sqlite3_prepare_v2(db, "INSERT INTO recent(hour, zone, minutes) VALUES(?1, ?2, ?3)", -1,
                                     &putHour, nullptr) == SQLITE_OK;
        const qint64 nowSecs = Now.toSecsSinceEpoch();
        const qint64 rawFrom = nowSecs - ZoneHistory::RawDays * 86400;
        for (int zone = 1; ok && zone <= Zones; ++zone) {
            for (qint64 day = rawFrom / 86400 - ZoneHistory::YearDays; ok && day <= rawFrom / 86400; ++day) {
                DayCells cells;
                for (int hour = 0; hour < 24; ++hour) {
                    const int players = playersAt(zone, day * 86400 + hour * 3600);
                    cells[hour] = HourCell{12, players / 2, players * 2, static_cast<double>(players)};
                }
                const QByteArray bytes = encodeDay(cells);
                sqlite3_bind_int64(putDay, 1, zone);
                sqlite3_bind_int64(putDay, 2, day);
                sqlite3_bind_blob(putDay, 3, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                ok = sqlite3_step(putDay) == SQLITE_DONE;
                sqlite3_reset(putDay);
            }
        }
        for (qint64 hour = rawFrom / 3600 + 1; ok && hour <= nowSecs / 3600; ++hour) {
            for (int zone = 1; ok && zone <= Zones; ++zone) {
                MinuteCounts minutes;
                for (int minute = 0; minute < 60; ++minute) {
                    minutes[minute] = playersAt(zone, hour * 3600 + minute * 60);
                }
                const QByteArray bytes = encodeHour(minutes);
                sqlite3_bind_int64(putHour, 1, hour);
                sqlite3_bind_int64(putHour, 2, zone);
                sqlite3_bind_blob(putHour, 3, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                ok = sqlite3_step(putHour) == SQLITE_DONE;
                sqlite3_reset(putHour);
            }
        }
        sqlite3_finalize(putDay);
        sqlite3_finalize(putHour);
        ok = ok && run(db, "COMMIT") && run(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close(db);
        return ok ? file : QString();
    }();
    return path;
}

void BM_HistoryRecordDownload(benchmark::State& state)
{
    QTemporaryDir folder;
    ZoneHistory history(folder.filePath(u"history.sqlite"_s));
    const QList<HistorySample> samples = download(1);
    QDateTime now = Now;
    history.record(samples, now); // the zones are known, as in a running program
    for (auto _ : state) {
        now = now.addSecs(60);
        if (!history.record(samples, now).isEmpty()) {
            state.SkipWithError("recording failed");
        }
    }
    state.counters["zones"] = Zones;
}
BENCHMARK(BM_HistoryRecordDownload)->Unit(benchmark::kMillisecond);

// Runs body against the year's file, reported with the file's size.
template<typename Body>
void withYear(benchmark::State& state, Body body)
{
    const QString file = yearFile();
    if (file.isEmpty()) {
        state.SkipWithError("the simulated year could not be written");
        return;
    }
    body(file);
    state.counters["file_mb"] = static_cast<double>(QFileInfo(file).size()) / (1024 * 1024);
}

void BM_HistoryYearLastDay(benchmark::State& state)
{
    withYear(state, [&](const QString& file) {
        ZoneHistory history(file);
        int zone = 0;
        std::size_t points = 0;
        for (auto _ : state) {
            const int i = zone++ % Zones;
            points += static_cast<std::size_t>(
                history.lastDay(u"10.1.%1.%2"_s.arg(i / 250).arg(i % 250), static_cast<quint16>(5000 + i), Now).size());
        }
        state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
    });
}
BENCHMARK(BM_HistoryYearLastDay)->Unit(benchmark::kMillisecond);

void BM_HistoryYearWeekHours(benchmark::State& state)
{
    withYear(state, [&](const QString& file) {
        ZoneHistory history(file);
        int zone = 0;
        for (auto _ : state) {
            const int i = zone++ % Zones;
            const WeekHours week =
                history.weekHours(u"10.1.%1.%2"_s.arg(i / 250).arg(i % 250), static_cast<quint16>(5000 + i));
            benchmark::DoNotOptimize(busiestLine(week));
        }
    });
}
BENCHMARK(BM_HistoryYearWeekHours)->Unit(benchmark::kMillisecond);

void BM_HistoryYearOpen(benchmark::State& state)
{
    withYear(state, [&](const QString& file) {
        for (auto _ : state) {
            ZoneHistory history(file);
            if (!history.isOpen()) {
                state.SkipWithError("the year's file did not open");
            }
        }
    });
}
BENCHMARK(BM_HistoryYearOpen)->Unit(benchmark::kMillisecond);

// The Zone History window on the month of a zone of the year's file.
template <typename Body> void withMonthWindow(benchmark::State& state, Body body)
{
    withYear(state, [&](const QString& file) {
        ZoneHistory history(file);
        test::FakeClock clock;
        clock.set(Now);
        ZoneHistoryWindow window(clock, [&] { return &history; });
        window.setSpan(ZoneHistoryWindow::Span::Month);
        window.setZone(u"Zone 7"_s, u"10.1.0.7"_s, 5007);
        window.refresh();
        body(window);
    });
}

// Reading the zone again: the month's hours and the weekday summary.
void BM_HistoryWindowMonthRead(benchmark::State& state)
{
    withMonthWindow(state, [&](ZoneHistoryWindow& window) {
        for (auto _ : state) {
            window.refresh();
        }
    });
}
BENCHMARK(BM_HistoryWindowMonthRead)->Unit(benchmark::kMillisecond);

// Painting the whole window, the month's plot and the heat map.
void BM_HistoryWindowMonthPaint(benchmark::State& state)
{
    withMonthWindow(state, [&](ZoneHistoryWindow& window) {
        // Each round a width of its own, as while the player drags the window's edge: the
        // plot's band and line are drawn anew, not taken from the last picture.
        int round = 0;
        for (auto _ : state) {
            window.resize(900 + round++ % 2, 650);
            benchmark::DoNotOptimize(window.grab());
        }
    });
}
BENCHMARK(BM_HistoryWindowMonthPaint)->Unit(benchmark::kMillisecond);

// The window's start over a settings file of one selected zone, with history off (0) and on
// over the year's file (1): the difference is what keeping history costs a start, until the
// window reads the file and shows the zone's history.
void BM_HistoryStartUp(benchmark::State& state)
{
    withYear(state, [&](const QString& file) {
        const bool on = state.range(0) == 1;
        const QString folder = QFileInfo(file).absolutePath();
        QDir(folder).mkpath(u"SubSpace"_s);
        const QString thorn = QString(QChar(0xFE));
        const QString settings =
            u"[Misc]\r\nWarningGiven=True\r\nSubSpace Path=%1/SubSpace/\r\n[View]\r\nHistory=%2\r\n"
            u"[Zones]\r\nZone1=5%3Zone 0%310.1.0.0%35000%3A zone%3True\r\nNumZones=1\r\nLIndex=0\r\n"_s
                .arg(folder, on ? u"True"_s : u"False"_s, thorn);
        setSettingsFilePathOverride(folder + u"/Zonarium.ini"_s);
        QFile out(settingsFilePath());
        if (!out.open(QIODevice::WriteOnly) || out.write(encodeCp1252(settings)) <= 0) {
            state.SkipWithError("the settings file could not be written");
            return;
        }
        out.close();
        qputenv("WINEPREFIX", QFile::encodeName(folder + u"/wine"_s));
        for (auto _ : state) {
            bench::BenchPlatform platform;
            auto window = std::make_unique<MainWindow>(platform.make());
            window->loadSettings();
            const QDeadlineTimer deadline(10000);
            while (on && window->history().reader() == nullptr && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
            if (on && window->history().reader() == nullptr) {
                state.SkipWithError("the history did not open");
            }
            state.PauseTiming();
            window.reset();
            platform.requireNoQuestion(state);
            state.ResumeTiming();
        }
        setSettingsFilePathOverride(QString());
    });
}
BENCHMARK(BM_HistoryStartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Folding as the program would, once an hour: each round folds the hour that turned a week old.
// The hour's download comes first, untimed: without fresh counts behind it, folding would
// take the clock for one that jumped and hold back. Last, since it changes the year's file.
void BM_HistoryYearCompactHour(benchmark::State& state)
{
    withYear(state, [&](const QString& file) {
        ZoneHistory history(file);
        const QList<HistorySample> samples = download(2);
        QDateTime now = Now;
        for (auto _ : state) {
            state.PauseTiming();
            const bool recorded = history.record(samples, now).isEmpty();
            now = now.addSecs(3600);
            state.ResumeTiming();
            if (!recorded || !history.compact(now).isEmpty()) {
                state.SkipWithError("folding failed");
            }
        }
    });
}
BENCHMARK(BM_HistoryYearCompactHour)->Unit(benchmark::kMillisecond);

} // namespace
