// Boots the Wine prefix that the Wine tests copy: once, since a first boot takes many seconds
// and a copy a fraction of one. A prefix from an earlier run is kept when its boot finished.
#include "WineTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

using namespace zonarium::test;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: zonarium_wine_boot_prefix FOLDER\n");
        return 2;
    }
    const QString prefix = QDir(arguments[1]).absolutePath();
    const QString done = prefix + QStringLiteral("/.zonarium-booted");
    if (QFile::exists(done)) {
        return 0;
    }
    QDir(prefix).removeRecursively();

    // Wine's desktop process takes the display of the prefix's first Wine process.
    const XvfbDisplay display;
    if (display.name().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    QProcessEnvironment environment = WineEnvironment(prefix, display.name());
    // No Mono or Gecko installer questions (the helper and the stand-in game need neither), and
    // no menu entries written into the home folder of whoever runs the tests.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"),
                       QStringLiteral("mscoree,mshtml,winemenubuilder.exe="));
    // A boot that fails at once (a server of a killed earlier run still going away) is tried
    // once more on a fresh folder; what Wine said is shown when both fail.
    QByteArray said;
    bool booted = false;
    for (int attempt = 0; attempt < 2 && !booted; ++attempt) {
        if (attempt > 0) {
            EndWine(prefix);
            QDir(prefix).removeRecursively();
        }
        QProcess wineboot;
        wineboot.setProcessEnvironment(environment);
        wineboot.setProcessChannelMode(QProcess::MergedChannels);
        wineboot.start(QStringLiteral("wineboot"), {QStringLiteral("-i")});
        booted = wineboot.waitForFinished(120000) && wineboot.exitStatus() == QProcess::NormalExit
                 && wineboot.exitCode() == 0;
        if (!booted) {
            wineboot.kill();
            wineboot.waitForFinished();
            said += wineboot.readAll();
        }
    }
    if (!booted) {
        std::fprintf(stderr, "wineboot failed:\n%s\n", said.right(4000).constData());
        EndWine(prefix);
        return 1;
    }
    WaitForWineServerEnd(prefix);
    QFile marker(done);
    return marker.open(QIODevice::WriteOnly) ? 0 : 1;
}
