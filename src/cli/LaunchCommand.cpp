/*
 * Runs one game launch from the command line and turns its outcome into an exit status. The zone
 * is looked up first, so an unknown name ends the command before anything is started. The launcher
 * reports through its finished signal, and a local event loop keeps the command waiting until that
 * arrives.
 */
#include "cli/LaunchCommand.h"

#include "cli/CommandSettings.h"
#include "cli/StreamMessageBoxes.h"
#include "game/Registry.h"
#include "platform/LinuxPrograms.h"
#include "wine/GameLauncher.h"

#include <QEventLoop>

using namespace Qt::StringLiterals;

namespace zonarium {

std::optional<ZoneRecord> findZoneByName(const std::vector<ZoneRecord>& zones,
                                         const QString& text)
{
    for (const ZoneRecord& zone : zones) {
        if (zone.name.contains(text, Qt::CaseInsensitive)) {
            return zone;
        }
    }
    return std::nullopt;
}

int launchZoneCommand(const AppSettings& settings, const QString& text)
{
    LaunchRequest request;
    request.mode = LaunchMode::GoToZone;
    request.zone = findZoneByName(settings.zones, text);
    if (!request.zone) {
        writeError(u"zonarium: no zone in the list has \"%1\" in its name\n"_s.arg(text));
        return 1;
    }
    request.subSpacePath = settings.options.subSpacePath;
    request.prefix = winePrefixFolder();
    request.launchSleep = settings.options.launchSleep;

    // These three are declared before the launcher that is given them, so they are destroyed after
    // it.
    WineGameSide side(request.prefix, qEnvironmentVariable("DISPLAY"));
    StreamMessageBoxes boxes;
    LinuxPrograms programs;
    GameLauncher launcher(side, boxes, programs);
    QEventLoop loop;
    // Stays empty until finished arrives, which tells a launch that is already over from one still
    // running.
    std::optional<bool> succeeded;
    QObject::connect(&launcher, &GameLauncher::finished, &loop,
                     [&](bool done, const QString& reason) {
                         succeeded = done;
                         // A failure shown in a box is on standard error already.
                         if (!done && reason != boxes.lastText()) {
                             writeError(u"zonarium: "_s + QString(reason).replace(u'\n', u' ') +
                                        u'\n');
                         }
                         loop.quit();
                     });
    launcher.launch(request, settings.perZone);
    // A launch that fails before its first wait has finished already.
    if (!succeeded && loop.exec() != 0) {
        writeError(u"zonarium: the launch was ended by a signal\n"_s);
        return 1;
    }
    return succeeded.value_or(false) ? 0 : 1;
}

} // namespace zonarium
