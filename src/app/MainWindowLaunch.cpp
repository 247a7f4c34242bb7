// The launch entries, Enter and the double-click in the zone list: the game started into the
// selected zone.
#include "app/MainWindow.h"

#include "app/ZoneListView.h"
#include "game/Registry.h"
#include "wine/GameLauncher.h"

namespace zonarium {

// Starts the game from a request built of the options and the selected row, with the launcher and
// the game side made on first use and then kept. The path that launch returns replaces the stored
// one, so the next launch starts from it.
void MainWindow::launchSelectedZone(int index)
{
    Q_EMIT launchRequested(index);
    if (!m_launcher) {
        m_launcher = std::make_unique<GameLauncher>(gameSide(), *m_platform.messageBoxes,
                                                    *m_platform.programs, this);
        connect(m_launcher.get(), &GameLauncher::status, this, &MainWindow::appendStatus);
    }
    LaunchRequest request;
    // An index outside 0 to 2 is clamped before the cast: 5 becomes 2 and -1 becomes 0.
    request.mode = static_cast<LaunchMode>(qBound(0, index, 2));
    const std::optional<int> row = m_ui.zoneList->listIndex();
    if (row && *row < m_zones.count()) {
        request.zone = m_zones.at(*row);
    }
    request.subSpacePath = m_options.subSpacePath;
    request.prefix = winePrefixFolder();
    request.launchSleep = m_options.launchSleep;
    m_options.subSpacePath = m_launcher->launch(request, m_perZone);
}

WineGameSide& MainWindow::gameSide()
{
    if (!m_gameSide) {
        m_gameSide =
            std::make_unique<WineGameSide>(winePrefixFolder(), qEnvironmentVariable("DISPLAY"));
    }
    return *m_gameSide;
}

} // namespace zonarium
