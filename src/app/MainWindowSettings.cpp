// The settings between the settings file and the window: the defaults, loading and saving,
// and applying the settings to the controls in the start-up's fixed order.
#include "app/MainWindow.h"

#include "app/WindowPlacement.h"
#include "app/ZoneListView.h"
#include "core/ColorValue.h"
#include "game/Registry.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "wine/PrefixRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

QString registryText(RegistryStore& registry, const QString& key, const QString& name)
{
    qint32 type = REG_SZ;
    RegistryValue value;
    GetRegistryValue(registry, HKEY_CURRENT_USER_ROOT, key, name, type, value);
    const QString* held = std::get_if<QString>(&value);
    return held ? *held : QString();
}

} // namespace

void MainWindow::applyDefaultSettings()
{
    SystemDefaults system;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        system.ScreenArea = screen->geometry();
    }
    const QString dialog = u"Software\\Virgin\\SubSpace\\Dialog"_s;
    // Opened for these three reads only: a helper it may start ends with it.
    const std::unique_ptr<RegistryStore> registry = OpenGameRegistry();
    system.PlayerName = registryText(*registry, dialog, u"PlayerName"_s);
    system.PlayerPassword = registryText(*registry, dialog, u"PlayerPassword"_s);
    system.ChatName =
        registryText(*registry, u"Software\\Virgin\\SubSpace\\Messages"_s, u"ChatName"_s);

    AppSettings defaults;
    defaults.Window = windowSettings();
    defaults.Options = m_options;
    ApplyDefaultSettings(defaults, system);
    applyServers(defaults.Window);
    applyPlacement(defaults.Window);
    applyListLook(defaults.Window);
    // Only the check marks: the caller brings the panes and the timer in step.
    m_actionViewStatus->setChecked(defaults.Window.ViewStatus);
    m_actionViewComment->setChecked(defaults.Window.ViewComment);
    m_actionAutoDownload->setChecked(defaults.Window.AutoDownload);
    m_options = defaults.Options;
    m_perZone.ZonePasswords(0) = defaults.PerZone.ZonePasswords(0);
    m_perZone.ZoneChannels(0) = defaults.PerZone.ZoneChannels(0);
}

void MainWindow::loadSettings()
{
    ProfileStore ini(SettingsFilePath());
    ini.load();
    AppSettings loaded = settings();
    LoadSettings(ini, loaded);
    applySettings(std::move(loaded));
    // Once the settings are in place: a game folder to work in, then the one-time warning.
    ensureGameFolder();
    offerFavoriteBackupOnce();
    if (ini.readAsUtf8()) {
        // An editor saved the file; the next save writes it back in the game's code page.
        appendStatus(u"Settings file read as UTF-8; it is saved as Windows-1252"_s);
    }
}

void MainWindow::saveSettings()
{
    ProfileStore ini(SettingsFilePath());
    ini.load();
    // The zones are written straight from the table: copying all of them into the settings
    // value first made the save a third slower.
    SaveSettings(settingsBesideZones(), m_zones.rows(), ini);
    m_saveError.clear();
    if (!ini.save(&m_saveError)) {
        // The old file stays whole; say so without showing any setting's value.
        appendStatus(u"Error: can't save the settings: "_s + m_saveError);
    }
}

AppSettings MainWindow::settings() const
{
    AppSettings current = settingsBesideZones();
    current.Zones.assign(m_zones.rows().begin(), m_zones.rows().end());
    return current;
}

AppSettings MainWindow::settingsBesideZones() const
{
    AppSettings current;
    current.Window = windowSettings();
    current.Options = m_options;
    current.OnlineZones = m_zones.onlineCount();
    current.PerZone = m_perZone;
    return current;
}

WindowSettings MainWindow::windowSettings() const
{
    WindowSettings window;
    for (int i = 0; i < m_directoryServerBox->count(); ++i) {
        window.Servers.append(m_directoryServerBox->itemText(i));
    }
    window.CurrentServer = static_cast<qint16>(m_directoryServerBox->currentIndex());
    window.State = WindowStateNumber(*this);
    // Bounds asked for before the window had its frame are the normal ones until applied.
    window.Bounds = m_wantedBounds.value_or(NormalOuterBounds(*this));
    const QFont font = m_zoneList->font();
    window.ListFont = {font.family(), font.pointSizeF(), font.bold(),
                       font.italic(), font.underline(),  font.strikeOut()};
    window.BackColor =
        static_cast<qint32>(ValueFromColor(m_zoneList->palette().color(QPalette::Base)));
    window.ForeColor =
        static_cast<qint32>(ValueFromColor(m_zoneList->palette().color(QPalette::Text)));
    window.AutoDownload = m_actionAutoDownload->isChecked();
    window.ViewStatus = m_actionViewStatus->isChecked();
    window.ViewComment = m_actionViewComment->isChecked();
    window.TopIndex = static_cast<qint16>(m_zoneList->topIndex());
    window.ListIndex = static_cast<qint16>(m_zoneList->listIndex());
    return window;
}

void MainWindow::applySettings(AppSettings settings)
{
    m_options = std::move(settings.Options);
    const WindowSettings& window = settings.Window;
    applyServers(window);
    applyPlacement(window);
    applyListLook(window);
    m_actionAutoDownload->setChecked(window.AutoDownload);
    updateAutoDownloadButton();
    updateAutoDownloadTimer();
    m_actionViewStatus->setChecked(window.ViewStatus);
    updateStatusLogPane();
    m_actionViewComment->setChecked(window.ViewComment);
    updateCommentPaneVisibility();
    updatePriorityTimer();

    m_zones.beginReset();
    m_zones.clear();
    m_zones.reserve(static_cast<int>(settings.Zones.size()));
    for (ZoneRecord& zone : settings.Zones) {
        m_zones.append(std::move(zone));
    }
    m_zones.setOnlineCount(settings.OnlineZones);
    m_zones.endReset();
    updateCaption();
    refillZoneList();
    if (window.TopIndex && *window.TopIndex >= 0 && *window.TopIndex < m_zones.count()) {
        m_zoneList->setTopIndex(*window.TopIndex);
    }
    if (window.ListIndex && *window.ListIndex >= -1 && *window.ListIndex < m_zones.count()) {
        m_zoneList->setListIndex(*window.ListIndex, false);
    }
    removeHatedZones();
    m_perZone = std::move(settings.PerZone);
}

void MainWindow::applyServers(const WindowSettings& window)
{
    m_directoryServerBox->clear();
    m_directoryServerBox->addItems(window.Servers);
    // Filling the box selects its first item; the settings may name none.
    m_directoryServerBox->setCurrentIndex(window.CurrentServer);
}

void MainWindow::applyPlacement(const WindowSettings& window)
{
    // The bounds are those of the normal state, whatever state follows.
    SetWindowStateNumber(*this, 0);
    SetOuterWidth(*this, window.Bounds.width);
    SetOuterHeight(*this, window.Bounds.height);
    SetOuterLeft(*this, window.Bounds.left);
    SetOuterTop(*this, window.Bounds.top);
    rememberOuterBounds();
    SetWindowStateNumber(*this, window.State);
}

void MainWindow::applyListLook(const WindowSettings& window)
{
    const ListFontSettings& look = window.ListFont;
    QFont font = m_zoneList->font();
    font.setFamily(look.Font);
    if (look.Size > 0) {
        font.setPointSizeF(look.Size);
    }
    font.setBold(look.Bold);
    font.setItalic(look.Italic);
    font.setUnderline(look.Underline);
    font.setStrikeOut(look.Strikethru);
    // A font missing here (the classic "Terminal") still shows in fixed pitch.
    font.setStyleHint(QFont::TypeWriter);
    m_zoneList->setFont(font);

    QPalette palette = m_zoneList->palette();
    palette.setColor(QPalette::Base, ColorFromValue(static_cast<quint32>(window.BackColor)));
    palette.setColor(QPalette::Text, ColorFromValue(static_cast<quint32>(window.ForeColor)));
    m_zoneList->setPalette(palette);
}

} // namespace zonarium
