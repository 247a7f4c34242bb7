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
void forEachPlainSetting(Settings& settings, SettingsRun run, Visit&& visit)
{
    using namespace settingskeys;
    auto& w = settings.window;
    auto& f = w.listFont;
    auto& o = settings.options;
    switch (run) {
    case SettingsRun::BeforeZones:
        visit(DirectoryServers, u"Port"_s, o.directoryPort);
        visit(Window, u"State"_s, w.state);
        visit(Window, u"Width"_s, w.bounds.width);
        visit(Window, u"Height"_s, w.bounds.height);
        visit(Window, u"Left"_s, w.bounds.left);
        visit(Window, u"Top"_s, w.bounds.top);
        visit(Window, u"CommentHeight"_s, w.commentHeight);
        visit(Window, u"StatusHeight"_s, w.statusHeight);
        visit(Fonts, u"Font"_s, f.font);
        visit(Fonts, u"Size"_s, f.size);
        visit(Fonts, u"Bold"_s, f.bold);
        visit(Fonts, u"Italic"_s, f.italic);
        visit(Fonts, u"Underline"_s, f.underline);
        visit(Fonts, u"Strikethru"_s, f.strikethru);
        visit(Misc, u"Back Color"_s, w.backColor);
        visit(Misc, u"Fore Color"_s, w.foreColor);
        visit(Misc, u"SubSpace Path"_s, o.subSpacePath);
        visit(Misc, u"Continuum Path"_s, o.continuumPath);
        visit(Misc, u"Auto download"_s, w.autoDownload);
        visit(View, u"Status"_s, w.viewStatus);
        visit(View, u"Comment"_s, w.viewComment);
        visit(View, u"Ping"_s, w.viewPing);
        visit(View, u"History"_s, w.viewHistory);
        break;
    case SettingsRun::BeforePerZone:
        visit(Zones, u"Hate List"_s, o.hateList);
        visit(Zones, u"HZNP List"_s, o.hznpList);
        visit(Misc, u"WarningGiven"_s, o.warningGiven);
        break;
    case SettingsRun::Last:
        visit(Misc, u"Download Time"_s, o.downloadTime);
        visit(Misc, u"Download Pause Time"_s, o.downloadPauseTime);
        for (auto [key, holder] :
             {std::pair{u"SubSpacePriorityInZone"_s, &o.subSpacePriorityInZone},
              std::pair{u"SubSpacePriorityNotInZone"_s, &o.subSpacePriorityNotInZone},
              std::pair{u"OurAppPriorityInZone"_s, &o.ourAppPriorityInZone},
              std::pair{u"OurAppPriorityNotInZone"_s, &o.ourAppPriorityNotInZone}}) {
            visit(Priorities, key, *holder);
        }
        visit(Priorities, u"EnablePriorities"_s, o.enablePriorities);
        visit(Misc, u"LaunchSleep"_s, o.launchSleep);
        visit(Misc, u"FileComment"_s, o.fileComment);
        break;
    }
}

} // namespace zonarium

namespace zonarium {

// Calls visit(section, countKey, count, first, stems, fields) for each numbered list of the
// per-zone tables: keys numbered first to count, and fields(i, put) hands put each field of
// key number i in the order of stems ("PlayerName3" is stem "PlayerName" of number 3). The
// file numbers the pick lists from 1; the tables count their entries from 0.
template <typename Tables, typename Visit> void forEachPerZoneList(Tables& tables, Visit&& visit)
{
    using namespace settingskeys;
    visit(PasswordList, u"PLZCount"_s, tables.plzCount, 0,
          QStringList{u"PlayerName"_s, u"PlayerPassword"_s, u"ZoneName"_s},
          [&tables](int i, auto&& put) {
              auto& row = tables.zonePasswords(i);
              put(row.playerName);
              put(row.playerPassword);
              put(row.zoneName);
          });
    visit(PasswordList, u"PLNCount"_s, tables.plnCount, 1,
          QStringList{u"PlayerNameList"_s, u"PlayerPasswordList"_s}, [&tables](int i, auto&& put) {
              auto& entry = tables.knownPlayers(i - 1);
              put(entry.playerNameList);
              put(entry.playerPasswordList);
          });
    visit(ChatChannelsList, u"CLZCount"_s, tables.clzCount, 0,
          QStringList{u"ChatChannel"_s, u"ZoneName"_s}, [&tables](int i, auto&& put) {
              auto& row = tables.zoneChannels(i);
              put(row.chatChannel);
              put(row.zoneName);
          });
    visit(ChatChannelsList, u"CLCCount"_s, tables.clcCount, 1, QStringList{u"ChatChannelsList"_s},
          [&tables](int i, auto&& put) { put(tables.knownChannels(i - 1)); });
}

} // namespace zonarium
