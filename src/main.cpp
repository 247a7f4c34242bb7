// Zonarium: a desktop companion for SubSpace that keeps the player's zone list.
#include "app/MainWindow.h"
#include "cli/CommandLine.h"
#include "game/Registry.h"
#include "platform/ChildStartThread.h"
#include "platform/TerminationSignals.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLock.h"

#include <QApplication>

#include <csignal>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // A save that meets the file-size limit (or a full disk) must fail and keep the old file,
    // not end the program with SIGXFSZ in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before anything else, so an early SIGTERM still takes the normal close path.
    zonarium::TerminationSignals::install();

    if (zonarium::wantsCommandLine(argc)) {
        // No window: no display is needed, and no window library is set up.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(u"Zonarium"_s);
        // After the application, whose absence its event loop would report on stderr; the
        // command line changes no priority.
        zonarium::ChildStartThread::run([] {});
        return zonarium::runCommandLine(QCoreApplication::arguments());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Zonarium"_s);
    // Made before any priority changes, so that every program started later begins at the
    // nice value this one started with; after the application, whose absence its event loop
    // would report on stderr at every start.
    zonarium::ChildStartThread::run([] {});
    QApplication::setQuitOnLastWindowClosed(false);

    zonarium::Platform platform = zonarium::Platform::system(zonarium::winePrefixFolder());
    zonarium::TerminationSignals terminationSignals;
    zonarium::SettingsLock lock(zonarium::settingsFilePath());
    {
        // A signal while the "already running" box is up ends the program like its button.
        const auto early =
            QObject::connect(&terminationSignals, &zonarium::TerminationSignals::received, &app,
                             [](int) { QCoreApplication::exit(1); });
        const bool claimed = zonarium::claimSettingsFile(lock, *platform.messageBoxes);
        QObject::disconnect(early);
        if (!claimed) {
            return 1;
        }
    }

    zonarium::MainWindow window(std::move(platform));
    QObject::connect(&terminationSignals, &zonarium::TerminationSignals::received, &window,
                     [&window](int) { window.closeForSignal(); });
    // The desktop session ending closes the window like its close box does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.close(); });

    window.start();
    return QApplication::exec();
}
