// Pinging 1000 zones on 127.0.0.1 through the project's responder, in one event loop as the
// window would: the time until every latency is known, the CPU it takes, and the longest time
// the loop was held in one go.
#include "dirserver/ZonePingResponder.h"
#include "ping/ZonePinger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_PingZones(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QList<dirserver::ListedZone> zones;
    QList<PingTarget> targets;
    // Ping ports the system hands out as free, so that runs side by side do not collide.
    std::vector<std::unique_ptr<QUdpSocket>> held;
    for (int i = 0; i < count; ++i) {
        held.push_back(std::make_unique<QUdpSocket>());
        held.back()->bind(QHostAddress(QHostAddress::LocalHost), 0);
    }
    QList<quint16> pingPorts;
    for (const auto& socket : held) {
        pingPorts.append(socket->localPort());
    }
    held.clear();
    for (int i = 0; i < count; ++i) {
        const auto port = static_cast<quint16>(pingPorts[i] - 1);
        zones.append(dirserver::ListedZone{0x7F000001, port, static_cast<quint16>(i % 50), u"Zone"_s, {}});
        targets.append(pingTarget(0x7F000001, port));
    }
    // The zones answer from a thread of their own, as servers elsewhere would: the loop
    // measured is the pinger's alone.
    QThread zoneThread;
    zoneThread.start();
    auto* responder = new dirserver::ZonePingResponder(dirserver::PingAnswers{true, 0, 0.0}, 1);
    responder->moveToThread(&zoneThread);
    int answering = 0;
    QMetaObject::invokeMethod(
        responder, [&] { answering = responder->listen(zones, nullptr); }, Qt::BlockingQueuedConnection);

    if (answering < count) {
        state.SkipWithError("the responder could not take every zone's ping port");
    }
    double cpu = 0;
    qint64 longestHoldUs = 0;
    for (auto _ : state) {
        ZonePinger pinger(PingScope::LoopbackOnly);
        int answered = 0;
        QObject::connect(&pinger, &ZonePinger::zoneUpdated, &pinger, [&] { ++answered; });
        // A 1 ms beat: how late it comes says how long the loop was held.
        QElapsedTimer beat;
        QTimer beats;
        beats.setTimerType(Qt::PreciseTimer);
        beats.setInterval(1);
        QObject::connect(&beats, &QTimer::timeout, [&] {
            longestHoldUs = std::max(longestHoldUs, beat.nsecsElapsed() / 1000 - 1000);
            beat.restart();
        });
        const double cpuBefore = cpuSeconds();
        beat.start();
        beats.start();
        pinger.setWanted(targets);
        // The window's own kind of loop: it sleeps until a socket or timer wakes it.
        QEventLoop loop;
        QObject::connect(&pinger, &ZonePinger::zoneUpdated, &loop, [&] {
            if (answered >= answering) {
                loop.quit();
            }
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += cpuSeconds() - cpuBefore;
        if (answered < answering) {
            state.SkipWithError("not every zone answered within 10 s");
        }
    }
    QMetaObject::invokeMethod(responder, &QObject::deleteLater);
    zoneThread.quit();
    zoneThread.wait();
    state.counters["zones"] = answering;
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["longest_hold_ms"] = static_cast<double>(longestHoldUs) / 1000.0;
}
BENCHMARK(BM_PingZones)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
