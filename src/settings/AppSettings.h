#pragma once

#include "core/OuterBounds.h"
#include "core/PerZoneTables.h"
#include "core/ZoneTable.h"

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
    QString Font;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethru = false;
};

// What the main window's controls hold: the directory servers, the window's place, the
// list's look, the panes and where the list stands.
struct WindowSettings
{
    QStringList Servers;
    // -1 for none.
    qint16 CurrentServer = -1;
    // 0 normal, 1 minimised, 2 maximised.
    qint16 State = 0;
    OuterBoundsTwips Bounds;
    ListFontSettings ListFont;
    qint32 BackColor = 0;
    qint32 ForeColor = 0;
    bool AutoDownload = false;
    bool ViewStatus = false;
    bool ViewComment = true;
    // The list's top line and selection; nothing leaves the list where filling it put it.
    std::optional<qint16> TopIndex;
    std::optional<qint16> ListIndex;
};

// The settings the program itself holds and its commands and dialogs edit.
struct ProgramOptions
{
    quint16 DirectoryPort = 0;
    QString SubSpacePath;
    QString ContinuumPath;
    QString HateList;
    QString HznpList;
    QString FileComment;
    bool WarningGiven = false;
    quint8 DownloadTime = 0;
    quint8 DownloadPauseTime = 0;
    qint32 LaunchSleep = 0;
    qint32 SubSpacePriorityInZone = 0;
    qint32 SubSpacePriorityNotInZone = 0;
    qint32 OurAppPriorityInZone = 0;
    qint32 OurAppPriorityNotInZone = 0;
    bool EnablePriorities = false;
};

// Every setting the settings file names.
struct AppSettings
{
    WindowSettings Window;
    ProgramOptions Options;
    std::vector<ZoneRecord> Zones;
    // How many of the zones the latest download saw.
    qint16 OnlineZones = 0;
    PerZoneTables PerZone;
};

// What the defaults take from the system: the screen the window is centred on (none when
// there is no screen) and the login the game keeps.
struct SystemDefaults
{
    QRect ScreenArea;
    QString PlayerName;
    QString PlayerPassword;
    QString ChatName;
};

// The built-in settings over settings: the zone list, the filters, the warning and the
// per-zone rows past the first are left as they are.
void ApplyDefaultSettings(AppSettings& settings, const SystemDefaults& system);

// Reads the file's settings over settings in their fixed order. A value that does not
// convert or does not fit leaves its setting as it was, and the rest loads. The directory
// servers and the zone list are replaced by the file's.
void LoadSettings(const ProfileStore& ini, AppSettings& settings);

// Writes every setting, and removes the numbered keys past each list's end: what a list no
// longer holds (a removed password) must not stay in the file.
void SaveSettings(const AppSettings& settings, ProfileStore& ini);
// The same with the zone list read from zones instead of settings.Zones, so that a caller
// that holds the list already does not copy every zone into the value first.
void SaveSettings(const AppSettings& settings, std::span<const ZoneRecord> zones,
                  ProfileStore& ini);

// Public SubSpace directory servers, as the zone servers' own sample configuration lists them.
QStringList BuiltInDirectoryServers();

} // namespace zonarium
