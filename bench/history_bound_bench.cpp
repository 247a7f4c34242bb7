// The zone history's size bound: a directory that lists 30000 zones (the zone table's limit),
// downloaded every minute for a week, kept through the writer's own compactIfDue() and
// record() with a clock that is only ever told the time. Reports the file with its journal:
// its size at the end and the largest it was at any moment, sampled on a thread of its own.
#include "history/ZoneHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

constexpr int Zones = 30000;
const QDateTime Start(QDate(2026, 12, 1), QTime(0, 30), Qt::UTC);

qint64 sizeOf(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<qint64>(size);
}

// The history file and its journal together, as the disk holds them, looked at every 2 ms.
class SizeWatch final
{
public:
    explicit SizeWatch(const QString& path)
        : m_file(QFile::encodeName(path).toStdString()), m_journal(m_file.string() + "-wal"),
          m_thread([this] {
              while (!m_done.load()) {
                  m_largest.store(std::max(m_largest.load(), now()));
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {
    }
    ~SizeWatch() { stop(); }
    SizeWatch(const SizeWatch&) = delete;
    SizeWatch& operator=(const SizeWatch&) = delete;

    qint64 now() const { return sizeOf(m_file) + sizeOf(m_journal); }
    qint64 largest()
    {
        stop();
        return std::max(m_largest.load(), now());
    }

private:
    void stop()
    {
        m_done.store(true);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    std::filesystem::path m_file;
    std::filesystem::path m_journal;
    std::atomic<bool> m_done = false;
    std::atomic<qint64> m_largest = 0;
    std::thread m_thread;
};

// range(0) days of downloads. One batch an hour stands for the hour's sixty: an hour's raw row
// always holds all sixty minutes (encodeHour() writes them, counted or not) and a later batch
// of the hour rewrites the same rows and pages in place, so only the first batch of an hour
// ever grows the file or sets off a compaction; the rest would only take 59 times as long.
void BM_HistoryLongListBound(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    QList<HistorySample> samples;
    for (int i = 0; i < Zones; ++i) {
        samples.append(
            HistorySample{u"10.%1.%2.%3"_s.arg(i / 65536).arg(i / 256 % 256).arg(i % 256),
                          static_cast<quint16>(5000 + i % 7), u"Zone %1"_s.arg(i), 0});
    }
    double end = 0;
    double largest = 0;
    for (auto _ : state) {
        // In memory where the system has a folder for it: only the size is measured, and a
        // disk shared with other work would make the run several times as long.
        const QString memory = u"/dev/shm"_s;
        QTemporaryDir folder((QDir(memory).exists() ? memory : QDir::tempPath()) +
                             u"/zonarium-bench-XXXXXX"_s);
        const QString path = folder.filePath(u"history.sqlite"_s);
        ZoneHistory history(path);
        SizeWatch watch(path);
        for (int hour = 0; hour < days * 24; ++hour) {
            const QDateTime now = Start.addSecs(hour * 3600);
            for (int i = 0; i < Zones; ++i) {
                samples[i].players = (i + hour) % 50;
            }
            const QString compacted = history.compactIfDue(now);
            if (!compacted.isEmpty() || !history.record(samples, now).isEmpty()) {
                state.SkipWithError("the history failed");
                return;
            }
        }
        end = static_cast<double>(watch.now()) / (1024 * 1024);
        largest = static_cast<double>(watch.largest()) / (1024 * 1024);
    }
    state.counters["end_mb"] = end;
    state.counters["largest_mb"] = largest;
    state.counters["budget_mb"] = static_cast<double>(ZoneHistory::SizeBudget) / (1024 * 1024);
}
BENCHMARK(BM_HistoryLongListBound)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
