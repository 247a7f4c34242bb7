#pragma once

#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

#include <utility>

namespace zonarium {

// The plain settings come in three runs around the zone list and the per-zone tables.
enum class SettingsRun
{
    BeforeZones,
    BeforePerZone,
    Last
};

// Calls visit(section, key, holder) for each plain setting of a run, in the order a save
// writes them: that order places new keys and sections in a new file, so it is the file's
// layout. Loading and saving both walk it, so each setting is named once.
template <typename Settings, typename Visit>
void ForEachPlainSetting(Settings& settings, SettingsRun run, Visit&& visit)
{
    using namespace settingskeys;
    auto& w = settings.Window;
    auto& f = w.ListFont;
    auto& o = settings.Options;
    switch (run) {
    case SettingsRun::BeforeZones:
        visit(DirectoryServers, u"Port"_s, o.DirectoryPort);
        visit(Window, u"State"_s, w.State);
        visit(Window, u"Width"_s, w.Bounds.width);
        visit(Window, u"Height"_s, w.Bounds.height);
        visit(Window, u"Left"_s, w.Bounds.left);
        visit(Window, u"Top"_s, w.Bounds.top);
        visit(Fonts, u"Font"_s, f.Font);
        visit(Fonts, u"Size"_s, f.Size);
        visit(Fonts, u"Bold"_s, f.Bold);
        visit(Fonts, u"Italic"_s, f.Italic);
        visit(Fonts, u"Underline"_s, f.Underline);
        visit(Fonts, u"Strikethru"_s, f.Strikethru);
        visit(Misc, u"Back Color"_s, w.BackColor);
        visit(Misc, u"Fore Color"_s, w.ForeColor);
        visit(Misc, u"SubSpace Path"_s, o.SubSpacePath);
        visit(Misc, u"Continuum Path"_s, o.ContinuumPath);
        visit(Misc, u"Auto download"_s, w.AutoDownload);
        visit(View, u"Status"_s, w.ViewStatus);
        visit(View, u"Comment"_s, w.ViewComment);
        break;
    case SettingsRun::BeforePerZone:
        visit(Zones, u"Hate List"_s, o.HateList);
        visit(Zones, u"HZNP List"_s, o.HznpList);
        visit(Misc, u"WarningGiven"_s, o.WarningGiven);
        break;
    case SettingsRun::Last:
        visit(Misc, u"Download Time"_s, o.DownloadTime);
        visit(Misc, u"Download Pause Time"_s, o.DownloadPauseTime);
        for (auto [key, holder] :
             {std::pair{u"SubSpacePriorityInZone"_s, &o.SubSpacePriorityInZone},
              std::pair{u"SubSpacePriorityNotInZone"_s, &o.SubSpacePriorityNotInZone},
              std::pair{u"OurAppPriorityInZone"_s, &o.OurAppPriorityInZone},
              std::pair{u"OurAppPriorityNotInZone"_s, &o.OurAppPriorityNotInZone}}) {
            visit(Priorities, key, *holder);
        }
        visit(Priorities, u"EnablePriorities"_s, o.EnablePriorities);
        visit(Misc, u"LaunchSleep"_s, o.LaunchSleep);
        visit(Misc, u"FileComment"_s, o.FileComment);
        break;
    }
}

} // namespace zonarium

namespace zonarium {

// Calls visit(section, countKey, count, first, stems, fields) for each numbered list of the
// per-zone tables: entries first to count, and fields(i, put) hands put each field of entry
// i in the order of stems ("PlayerName3" is stem "PlayerName" of entry 3).
template <typename Tables, typename Visit> void ForEachPerZoneList(Tables& tables, Visit&& visit)
{
    using namespace settingskeys;
    visit(PasswordList, u"PLZCount"_s, tables.PLZCount, 0,
          QStringList{u"PlayerName"_s, u"PlayerPassword"_s, u"ZoneName"_s},
          [&tables](int i, auto&& put) {
              auto& row = tables.ZonePasswords(i);
              put(row.PlayerName);
              put(row.PlayerPassword);
              put(row.ZoneName);
          });
    visit(PasswordList, u"PLNCount"_s, tables.PLNCount, 1,
          QStringList{u"PlayerNameList"_s, u"PlayerPasswordList"_s}, [&tables](int i, auto&& put) {
              auto& entry = tables.KnownPlayers(i);
              put(entry.PlayerNameList);
              put(entry.PlayerPasswordList);
          });
    visit(ChatChannelsList, u"CLZCount"_s, tables.CLZCount, 0,
          QStringList{u"ChatChannel"_s, u"ZoneName"_s}, [&tables](int i, auto&& put) {
              auto& row = tables.ZoneChannels(i);
              put(row.ChatChannel);
              put(row.ZoneName);
          });
    visit(ChatChannelsList, u"CLCCount"_s, tables.CLCCount, 1, QStringList{u"ChatChannelsList"_s},
          [&tables](int i, auto&& put) { put(tables.KnownChannels(i)); });
}

} // namespace zonarium
