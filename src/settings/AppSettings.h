#pragma once

#include "core/OuterBounds.h"
#include "core/PerZoneTables.h"
#include "core/ZoneTable.h"
#include "watch/ZoneWatch.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace zonarium {

class ProfileStore;

// The zone list's font as the settings file keeps it.
struct ListFontSettings
{
    QString font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
};

// What the main window's controls hold: the directory servers, the window's place, the
// list's look, the panes and where the list stands.
struct WindowSettings
{
    QStringList servers;
    // -1 for none.
    qint16 currentServer = -1;
    // 0 normal, 1 minimised, 2 maximised.
    qint16 state = 0;
    OuterBoundsTwips bounds;
    ListFontSettings listFont;
    qint32 backColor = 0;
    qint32 foreColor = 0;
    bool autoDownload = false;
    bool viewStatus = false;
    bool viewComment = true;
    // Live pings of the zones in view; off until the player turns them on.
    bool viewPing = false;
    // Every zone's player counts kept over time; on until the player turns it off.
    bool viewHistory = true;
    // The heights of the comment pane and the status log in twips, a hidden pane's as it was
    // last shown. The zone list above them takes what the window's height leaves.
    qint32 commentHeight = 780;
    qint32 statusHeight = 450;
    // The list's top line and selection; nothing leaves the list where filling it put it.
    std::optional<qint16> topIndex;
    std::optional<qint16> listIndex;
};

// The settings the program itself holds and its commands and dialogs edit.
struct ProgramOptions
{
    quint16 directoryPort = 0;
    QString subSpacePath;
    QString continuumPath;
    QString hateList;
    QString hznpList;
    QString fileComment;
    bool warningGiven = false;
    quint8 downloadTime = 0;
    quint8 downloadPauseTime = 0;
    qint32 launchSleep = 0;
    qint32 subSpacePriorityInZone = 0;
    qint32 subSpacePriorityNotInZone = 0;
    qint32 ourAppPriorityInZone = 0;
    qint32 ourAppPriorityNotInZone = 0;
    bool enablePriorities = false;
};

// Every setting the settings file names.
struct AppSettings
{
    WindowSettings window;
    ProgramOptions options;
    std::vector<ZoneRecord> zones;
    // How many of the zones the latest download saw.
    qint16 onlineZones = 0;
    PerZoneTables perZone;
    // In the order they were made; one per zone.
    std::vector<ZoneWatch> watches;
};

// What the defaults take from the system: the screen the window is centred on (none when
// there is no screen) and the login the game keeps.
struct SystemDefaults
{
    QRect screenArea;
    QString playerName;
    QString playerPassword;
    QString chatName;
};

// The built-in settings over settings: the zone list, the filters, the warning and the
// per-zone rows past the first are left as they are.
void applyDefaults(AppSettings& settings, const SystemDefaults& system);

// Reads the file's settings over settings in their fixed order. A value that does not
// convert or does not fit leaves its setting as it was, and the rest loads. The directory
// servers and the zone list are replaced by the file's; a new file (ProfileStore::isNew)
// keeps the servers given. A watch row that is not one is skipped.
void readSettingsFrom(const ProfileStore& ini, AppSettings& settings);

// Writes every setting, and removes the numbered keys past each list's end: what a list no
// longer holds (a removed password) must not stay in the file.
void writeSettingsTo(const AppSettings& settings, ProfileStore& ini);
// The same with the zone list read from zones instead of settings.Zones, so that a caller
// that holds the list already does not copy every zone into the value first.
void writeSettingsTo(const AppSettings& settings, std::span<const ZoneRecord> zones,
                     ProfileStore& ini);

// Public SubSpace directory servers, as the zone servers' own sample configuration lists them.
QStringList builtInDirectoryServers();

} // namespace zonarium
