// Zonarium: a desktop companion for SubSpace that keeps the player's zone list.
#include "app/frmZonarium.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Before anything else, so an early SIGTERM still takes the normal close path.
    zonarium::TerminationSignals::install();

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Zonarium"_s);
    QApplication::setQuitOnLastWindowClosed(false);

    zonarium::frmZonarium window(zonarium::Platform::system());
    zonarium::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &zonarium::TerminationSignals::received, &window,
                     [&window](int) { window.close(); });
    // The desktop session ending closes the window like its close box does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.close(); });

    window.start();
    return QApplication::exec();
}
