#include "BenchPlatform.h"

#include "app/MainWindow.h"
#include "app/ZoneListView.h"
#include "core/ZoneTable.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

ZoneRecord benchZone(int i)
{
    ZoneRecord zone;
    zone.address = u"10."_s + QString::number(i / 65536) + u'.' + QString::number(i / 256 % 256) +
                   u'.' + QString::number(i % 256);
    zone.port = static_cast<quint16>(5000 + i % 7);
    zone.name = u"Zone number "_s + QString::number(i);
    zone.description = u"Sector "_s + QString::number(i % 97) + u" league"_s;
    zone.players = PlayerCount(i % 100);
    zone.seen = i % 2 == 0;
    return zone;
}

void fill(ZoneTable& table, int rows)
{
    for (int i = 0; i < rows; ++i) {
        table.append(benchZone(i));
    }
}

} // namespace

// A download's merge looks every listed zone up once: n look-ups in a table of n rows.
void BM_FindZone(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    ZoneTable table;
    fill(table, rows);
    std::vector<ZoneRecord> lookups;
    for (int i = 0; i < rows; ++i) {
        lookups.push_back(benchZone(i * 7 % rows));
    }
    for (auto _ : state) {
        table.setRecord(0, table.at(0)); // the index starts stale, as after an edit
        int found = 0;
        for (const ZoneRecord& zone : lookups) {
            found += table.findZone(zone.address, zone.port) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindZone)->Arg(30000)->Unit(benchmark::kMillisecond);

// Rebuilding the list of the real window from a full table, and showing its last page.
void BM_FillZoneList(benchmark::State& state)
{
    bench::BenchPlatform platform;
    MainWindow window(platform.make());
    window.show();
    fill(window.zones(), static_cast<int>(state.range(0)));
    auto* list = window.findChild<ZoneListView*>(u"zoneList"_s);
    for (auto _ : state) {
        window.refillZoneList();
        list->setTopIndex(window.zones().count() - 1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillZoneList)->Arg(30000)->Unit(benchmark::kMillisecond);

// "Remove offline zones" on a full table where every other zone is offline, its question
// answered at once.
void BM_RemoveOfflineZones(benchmark::State& state)
{
    bench::BenchPlatform platform;
    MainWindow window(platform.make());
    window.show();
    QAction* removeOffline = window.findChild<QAction*>(u"actionRemoveOfflineZones"_s);
    for (auto _ : state) {
        state.PauseTiming();
        window.zones().clear();
        fill(window.zones(), static_cast<int>(state.range(0)));
        platform.answerNextQuestion(MsgResult::Yes);
        state.ResumeTiming();
        removeOffline->trigger();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RemoveOfflineZones)->Arg(30000)->Unit(benchmark::kMillisecond);

// Typing into the Find box over a full table: each iteration is one keystroke, the list
// refiltered, laid out and painted. The keys narrow the list by name ("ber 29"), then
// Backspace widens it back to every zone; the slowest keystroke is reported beside the mean.
void BM_FindKeystroke(benchmark::State& state)
{
    bench::BenchPlatform platform;
    MainWindow window(platform.make());
    window.show();
    fill(window.zones(), static_cast<int>(state.range(0)));
    window.refillZoneList();
    window.findChild<QAction*>(u"actionFind"_s)->trigger();
    auto* find = window.findChild<QLineEdit*>(u"findEdit"_s);
    QApplication::processEvents();
    const QString typed = u"ber 29"_s;
    std::vector<std::pair<int, QString>> keys;
    for (const QChar c : typed) {
        keys.emplace_back(c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - u'a') : c.unicode(),
                          QString(c));
    }
    keys.insert(keys.end(), typed.size(), {Qt::Key_Backspace, QString()});
    std::size_t next = 0;
    double slowest = 0;
    bool typedAll = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto& [key, text] = keys[next];
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(find, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(find, &release);
        QApplication::processEvents();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        typedAll = typedAll || find->text() == typed;
        next = (next + 1) % keys.size();
    }
    if (!typedAll && state.iterations() >= static_cast<benchmark::IterationCount>(typed.size())) {
        state.SkipWithError("the keys did not reach the Find box");
    }
    state.counters["slowest_ms"] = slowest;
    platform.requireNoQuestion(state);
}
BENCHMARK(BM_FindKeystroke)->Arg(30000)->Unit(benchmark::kMillisecond);
