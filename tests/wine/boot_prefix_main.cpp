// Boots the Wine prefix that the Wine tests copy: once, since a first boot takes many seconds
// and a copy a fraction of one. A prefix from an earlier run is kept when its boot finished.
#include "WineTestSupport.h"

#include <QCoreApplication>
#include <QFile>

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
    if (RunToEnd(QStringLiteral("wineboot"), {QStringLiteral("-i")}, environment) != 0) {
        std::fprintf(stderr, "wineboot failed\n");
        EndWine(prefix);
        return 1;
    }
    WaitForWineServerEnd(prefix);
    QFile marker(done);
    return marker.open(QIODevice::WriteOnly) ? 0 : 1;
}
