// The settings between the settings file and the window: the defaults, loading and saving,
// and applying the settings to the controls in the start-up's fixed order.
#include "app/MainWindow.h"

#include "app/DownloadControls.h"
#include "app/PriorityCommands.h"
#include "app/WindowPanes.h"
#include "app/WindowPlacement.h"
#include "app/ZoneFind.h"
#include "app/ZoneListEditing.h"
#include "app/ZoneListLook.h"
#include "app/ZoneListView.h"
#include "game/Registry.h"
#include "history/HistoryKeeper.h"
#include "ping/LivePings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "watch/ZoneWatches.h"
#include "wine/PrefixRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// The available area (without panels) of the screen the bounds lie on most, else of the
// primary screen: a place saved on a monitor that is gone comes back to one that is there.
QRect availableAreaFor(const OuterBoundsTwips& bounds)
{
    const QRect wanted(toPixels(static_cast<int>(bounds.left)),
                       toPixels(static_cast<int>(bounds.top)),
                       toPixels(static_cast<int>(bounds.width)),
                       toPixels(static_cast<int>(bounds.height)));
    const QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestOverlap = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry() & wanted;
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            best = screen;
            bestOverlap = area;
        }
    }
    return best ? best->availableGeometry() : QRect();
}

} // namespace

void MainWindow::applyDefaultSettings()
{
    SystemDefaults system;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        system.screenArea = screen->geometry();
    }
    // Opened for these three reads only: a helper it may start ends with it.
    const std::unique_ptr<RegistryStore> registry = openGameRegistry();
    const GameLogin login = readGameLogin(*registry);
    system.playerName = login.playerName;
    system.playerPassword = login.playerPassword;
    system.chatName = login.chatName;

    AppSettings defaults;
    defaults.window = windowSettings();
    defaults.options = m_options;
    applyDefaults(defaults, system);
    applyServers(defaults.window);
    applyPlacement(defaults.window);
    m_look->apply(defaults.window);
    // Only the check marks: the caller brings the panes and the timer in step.
    m_ui.actionViewStatus->setChecked(defaults.window.viewStatus);
    m_ui.actionViewComment->setChecked(defaults.window.viewComment);
    m_ui.actionPingZones->setChecked(defaults.window.viewPing);
    m_ui.actionKeepHistory->setChecked(defaults.window.viewHistory);
    m_panes->setLowerHeights(toPixels(defaults.window.commentHeight),
                             toPixels(defaults.window.statusHeight));
    m_ui.actionAutoDownload->setChecked(defaults.window.autoDownload);
    m_options = defaults.options;
    m_perZone.zonePasswords(0) = defaults.perZone.zonePasswords(0);
    m_perZone.zoneChannels(0) = defaults.perZone.zoneChannels(0);
}

void MainWindow::loadSettings()
{
    ProfileStore ini(settingsFilePath());
    ini.load();
    // Of the zones only their number matters (a NumZones that does not convert keeps it), so
    // the rows are not copied.
    AppSettings loaded = settingsBesideZones();
    loaded.zones.resize(static_cast<std::size_t>(m_zones.count()));
    readSettingsFrom(ini, loaded);
    applySettings(std::move(loaded));
    if (ini.readAsUtf8()) {
        // An editor saved the file; the next save writes it back in the game's code page.
        appendStatus(u"Settings file read as UTF-8; it is saved as Windows-1252"_s);
    }
}

void MainWindow::saveSettings()
{
    ProfileStore ini(settingsFilePath());
    ini.load();
    // The zones are written straight from the table: copying all of them into the settings
    // value first made the save a third slower.
    writeSettingsTo(settingsBesideZones(), m_zones.rows(), ini);
    m_saveError.clear();
    if (!ini.save(&m_saveError)) {
        // The old file stays whole; say so without showing any setting's value.
        appendStatus(u"Error: can't save the settings: "_s + m_saveError);
    }
}

AppSettings MainWindow::settings() const
{
    AppSettings current = settingsBesideZones();
    current.zones.assign(m_zones.rows().begin(), m_zones.rows().end());
    return current;
}

AppSettings MainWindow::settingsBesideZones() const
{
    AppSettings current;
    current.window = windowSettings();
    current.options = m_options;
    current.onlineZones = static_cast<qint16>(m_zones.onlineCount());
    current.perZone = m_perZone;
    current.watches = m_watches->watches();
    return current;
}

WindowSettings MainWindow::windowSettings() const
{
    WindowSettings window;
    for (int i = 0; i < m_ui.directoryServerBox->count(); ++i) {
        window.servers.append(m_ui.directoryServerBox->itemText(i));
    }
    window.currentServer = static_cast<qint16>(m_ui.directoryServerBox->currentIndex());
    window.state = static_cast<qint16>(windowStateNumber(*this));
    // Bounds asked for before the window had its frame are the normal ones until applied.
    window.bounds = m_wantedBounds.value_or(normalOuterBounds(*this));
    m_look->read(window);
    window.autoDownload = m_ui.actionAutoDownload->isChecked();
    window.viewStatus = m_ui.actionViewStatus->isChecked();
    window.viewComment = m_ui.actionViewComment->isChecked();
    window.viewPing = m_ui.actionPingZones->isChecked();
    window.viewHistory = m_ui.actionKeepHistory->isChecked();
    const WindowPanes::Heights heights = m_panes->heights();
    window.commentHeight = toTwips(heights[WindowPanes::CommentPane]);
    window.statusHeight = toTwips(heights[WindowPanes::StatusPane]);
    // The file's numbers: 0 for an empty list's top, -1 for no selection.
    window.topIndex = static_cast<qint16>(m_find->unfilteredTopIndex().value_or(0));
    window.listIndex = static_cast<qint16>(m_ui.zoneList->listIndex().value_or(-1));
    return window;
}

void MainWindow::applySettings(AppSettings settings)
{
    m_options = std::move(settings.options);
    const WindowSettings& window = settings.window;
    applyServers(window);
    applyPlacement(window);
    m_look->apply(window);
    m_ui.actionAutoDownload->setChecked(window.autoDownload);
    m_downloadControls->autoDownloadChanged();
    m_ui.actionViewStatus->setChecked(window.viewStatus);
    updateStatusLogPane();
    m_ui.actionViewComment->setChecked(window.viewComment);
    updateCommentPaneVisibility();
    m_ui.actionPingZones->setChecked(window.viewPing);
    m_pings->setEnabled(m_ui.actionPingZones->isChecked());
    m_ui.actionKeepHistory->setChecked(window.viewHistory);
    m_history->setKeeping(m_ui.actionKeepHistory->isChecked());
    // The list's share is a start only: it takes whatever the panes below leave.
    m_panes->setLowerHeights(toPixels(window.commentHeight), toPixels(window.statusHeight));
    m_priorities->optionsChanged();

    m_zones.beginReset();
    m_zones.clear();
    m_zones.reserve(static_cast<int>(settings.zones.size()));
    for (ZoneRecord& zone : settings.zones) {
        m_zones.append(std::move(zone));
    }
    m_zones.setOnlineCount(settings.onlineZones);
    // One reset of the list for the whole load.
    m_zones.endReset();
    updateCaption();
    updateCommentPane();
    if (window.topIndex && *window.topIndex >= 0 && *window.topIndex < m_zones.count()) {
        m_ui.zoneList->setTopIndex(*window.topIndex);
    }
    if (window.listIndex && *window.listIndex >= -1 && *window.listIndex < m_zones.count()) {
        m_ui.zoneList->setListIndex(*window.listIndex, false);
    }
    m_editing->removeHated(m_options.hateList);
    m_perZone = std::move(settings.perZone);
    m_watches->setWatches(settings.watches);
}

void MainWindow::applyServers(const WindowSettings& window)
{
    m_ui.directoryServerBox->clear();
    m_ui.directoryServerBox->addItems(window.servers);
    // Filling the box selects its first item; the settings may name none.
    m_ui.directoryServerBox->setCurrentIndex(window.currentServer);
}

void MainWindow::applyPlacement(const WindowSettings& window)
{
    // The bounds are those of the normal state, whatever state follows.
    setWindowStateNumber(*this, 0);
    const OuterBoundsTwips bounds = fitIntoArea(window.bounds, availableAreaFor(window.bounds));
    setOuterWidth(*this, bounds.width);
    setOuterHeight(*this, bounds.height);
    setOuterLeft(*this, bounds.left);
    setOuterTop(*this, bounds.top);
    rememberOuterBounds();
    setWindowStateNumber(*this, window.state);
}

} // namespace zonarium
