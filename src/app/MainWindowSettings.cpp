// The settings between the settings file and the window: the defaults, loading and saving,
// and applying the settings to the controls in the start-up's fixed order.
#include "app/MainWindow.h"

#include "app/WindowPlacement.h"
#include "app/ZoneListView.h"
#include "core/ColorValue.h"
#include "game/Registry.h"
#include "history/HistoryKeeper.h"
#include "ping/LivePings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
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
    applyListLook(defaults.window);
    // Only the check marks: the caller brings the panes and the timer in step.
    m_actionViewStatus->setChecked(defaults.window.viewStatus);
    m_actionViewComment->setChecked(defaults.window.viewComment);
    m_actionPingZones->setChecked(defaults.window.viewPing);
    m_actionKeepHistory->setChecked(defaults.window.viewHistory);
    setPaneHeights(defaults.window);
    m_actionAutoDownload->setChecked(defaults.window.autoDownload);
    m_options = defaults.options;
    m_perZone.zonePasswords(0) = defaults.perZone.zonePasswords(0);
    m_perZone.zoneChannels(0) = defaults.perZone.zoneChannels(0);
}

void MainWindow::loadSettings()
{
    ProfileStore ini(settingsFilePath());
    ini.load();
    AppSettings loaded = settings();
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
    current.onlineZones = m_zones.onlineCount();
    current.perZone = m_perZone;
    current.watches = m_watcher.watches();
    return current;
}

WindowSettings MainWindow::windowSettings() const
{
    WindowSettings window;
    for (int i = 0; i < m_directoryServerBox->count(); ++i) {
        window.servers.append(m_directoryServerBox->itemText(i));
    }
    window.currentServer = static_cast<qint16>(m_directoryServerBox->currentIndex());
    window.state = windowStateNumber(*this);
    // Bounds asked for before the window had its frame are the normal ones until applied.
    window.bounds = m_wantedBounds.value_or(normalOuterBounds(*this));
    const QFont font = m_zoneList->font();
    window.listFont = {font.family(), font.pointSizeF(), font.bold(),
                       font.italic(), font.underline(),  font.strikeOut()};
    window.backColor =
        static_cast<qint32>(valueFromColor(m_zoneList->palette().color(QPalette::Base)));
    window.foreColor =
        static_cast<qint32>(valueFromColor(m_zoneList->palette().color(QPalette::Text)));
    window.autoDownload = m_actionAutoDownload->isChecked();
    window.viewStatus = m_actionViewStatus->isChecked();
    window.viewComment = m_actionViewComment->isChecked();
    window.viewPing = m_actionPingZones->isChecked();
    window.viewHistory = m_actionKeepHistory->isChecked();
    const std::array<int, PaneCount> heights = paneHeights();
    window.commentHeight = toTwips(heights[CommentPane]);
    window.statusHeight = toTwips(heights[StatusPane]);
    window.topIndex = static_cast<qint16>(unfilteredTopIndex());
    window.listIndex = static_cast<qint16>(m_zoneList->listIndex());
    return window;
}

void MainWindow::applySettings(AppSettings settings)
{
    m_options = std::move(settings.options);
    const WindowSettings& window = settings.window;
    applyServers(window);
    applyPlacement(window);
    applyListLook(window);
    m_actionAutoDownload->setChecked(window.autoDownload);
    updateAutoDownloadButton();
    updateAutoDownloadTimer();
    m_actionViewStatus->setChecked(window.viewStatus);
    updateStatusLogPane();
    m_actionViewComment->setChecked(window.viewComment);
    updateCommentPaneVisibility();
    m_actionPingZones->setChecked(window.viewPing);
    m_pings->setEnabled(m_actionPingZones->isChecked());
    m_actionKeepHistory->setChecked(window.viewHistory);
    m_history->setKeeping(m_actionKeepHistory->isChecked());
    setPaneHeights(window);
    updatePriorityTimer();

    m_zones.beginReset();
    m_zones.clear();
    m_zones.reserve(static_cast<int>(settings.zones.size()));
    for (ZoneRecord& zone : settings.zones) {
        m_zones.append(std::move(zone));
    }
    m_zones.setOnlineCount(settings.onlineZones);
    m_zones.endReset();
    updateCaption();
    refillZoneList();
    if (window.topIndex && *window.topIndex >= 0 && *window.topIndex < m_zones.count()) {
        m_zoneList->setTopIndex(*window.topIndex);
    }
    if (window.listIndex && *window.listIndex >= -1 && *window.listIndex < m_zones.count()) {
        m_zoneList->setListIndex(*window.listIndex, false);
    }
    removeHatedZones();
    m_perZone = std::move(settings.perZone);
    m_watcher.setWatches(settings.watches, [this](const QString& address, quint16 port) {
        return shownCount(address, port);
    });
}

void MainWindow::applyServers(const WindowSettings& window)
{
    m_directoryServerBox->clear();
    m_directoryServerBox->addItems(window.servers);
    // Filling the box selects its first item; the settings may name none.
    m_directoryServerBox->setCurrentIndex(window.currentServer);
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

void MainWindow::setPaneHeights(const WindowSettings& window)
{
    // The list's share is a start only: it takes whatever the panes below leave.
    m_paneHeights = {std::max(m_paneHeights[ListPane], 1),
                     toPixels(std::max(0, window.commentHeight)),
                     toPixels(std::max(0, window.statusHeight))};
    applyPaneHeights();
}

void MainWindow::applyListLook(const WindowSettings& window)
{
    const ListFontSettings& look = window.listFont;
    QFont font = m_zoneList->font();
    font.setFamily(look.font);
    if (look.size > 0) {
        font.setPointSizeF(look.size);
    }
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    font.setStrikeOut(look.strikethru);
    // A font missing here (the classic "Terminal") still shows in fixed pitch.
    font.setStyleHint(QFont::TypeWriter);
    m_zoneList->setFont(font);

    QPalette palette = m_zoneList->palette();
    palette.setColor(QPalette::Base, colorFromValue(static_cast<quint32>(window.backColor)));
    palette.setColor(QPalette::Text, colorFromValue(static_cast<quint32>(window.foreColor)));
    m_zoneList->setPalette(palette);
}

} // namespace zonarium
