// Benchmarks run with a QApplication (offscreen unless told otherwise), so those that
// measure the real window can create it.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Nothing a benchmark does pings beyond this machine.
    if (qEnvironmentVariableIsEmpty("ZONARIUM_PING")) {
        qputenv("ZONARIUM_PING", "loopback");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
