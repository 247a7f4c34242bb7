// One tick of the priority timer while no game runs, on a machine with a few hundred
// processes: the search of /proc is all it costs, and it runs every second.
#include "game/Registry.h"
#include "platform/LinuxProcessPriorities.h"
#include "platform/SystemClock.h"
#include "priorities/PrioritySwitcher.h"
#include "settings/AppSettings.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <csignal>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace zonarium;

namespace {

constexpr int WantedProcesses = 300;

// Sleeping children that bring the machine to WantedProcesses processes; ended with the bench.
class ExtraProcesses final
{
public:
    ExtraProcesses()
    {
        const int running = static_cast<int>(
            QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        for (int i = running; i < WantedProcesses; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                pause();
                _exit(0);
            }
            if (child > 0) {
                m_children.push_back(child);
            }
        }
    }
    ~ExtraProcesses()
    {
        for (const pid_t child : m_children) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    ExtraProcesses(const ExtraProcesses&) = delete;
    ExtraProcesses& operator=(const ExtraProcesses&) = delete;

private:
    std::vector<pid_t> m_children;
};

void BM_PriorityTickNoGame(benchmark::State& state)
{
    const ExtraProcesses extra;
    LinuxProcessPriorities processes(winePrefixFolder());
    const SystemClock clock;
    int styleReads = 0;
    PrioritySwitcher switcher(
        processes, clock,
        [&](const PrioritySwitcher::StyleReply& reply) {
            ++styleReads;
            reply(0);
        },
        [](const QString&) {});
    PriorityChoice choice;
    choice.gameInZone = HighPriorityClass;
    choice.gameNotInZone = NormalPriorityClass;
    choice.ownInZone = NormalPriorityClass;
    choice.ownNotInZone = NormalPriorityClass;
    for (auto _ : state) {
        switcher.tick(choice);
    }
    if (styleReads != 0) {
        state.SkipWithError("a game process was found");
    }
    state.counters["processes"] = static_cast<double>(
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
BENCHMARK(BM_PriorityTickNoGame)->Unit(benchmark::kMicrosecond);

} // namespace
