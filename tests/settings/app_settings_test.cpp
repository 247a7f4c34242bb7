#include "settings/AppSettings.h"
#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

AppSettings defaults()
{
    AppSettings settings;
    ApplyDefaultSettings(settings,
                         {QRect(0, 0, 1920, 1080), u"Pilot"_s, u"secret"_s, u"?chat=alpha,beta"_s});
    return settings;
}

AppSettings loadedFrom(const QByteArray& bytes, AppSettings settings = defaults())
{
    ProfileStore ini(u"unused.ini"_s);
    ini.loadFromBytes(bytes);
    LoadSettings(ini, settings);
    return settings;
}

QByteArray savedBytes(const AppSettings& settings, const QByteArray& before = {})
{
    ProfileStore ini(u"unused.ini"_s);
    ini.loadFromBytes(before);
    SaveSettings(settings, ini);
    return ini.toBytes();
}

} // namespace

TEST(AppSettings, DefaultsCentreTheWindowAndTakeTheGamesLogin)
{
    AppSettings settings;
    settings.Options.HateList = u"kept"_s;
    settings.Zones.push_back({u"10.0.0.1"_s, 5000, u"Kept"_s, {}, u"---"_s, false});
    settings.PerZone.PLZCount = 1;
    settings.PerZone.ZonePasswords(1) = {u"Other"_s, u"pw"_s, u"Zone"_s};
    ApplyDefaultSettings(settings,
                         {QRect(0, 0, 1920, 1080), u"Pilot"_s, u"secret"_s, u"?chat=alpha,beta"_s});

    EXPECT_EQ(settings.Window.Servers.size(), 9);
    EXPECT_EQ(settings.Window.CurrentServer, 0);
    EXPECT_EQ(settings.Options.DirectoryPort, 4990);
    // 1920 x 1080 pixels are 28800 x 16200 twips.
    EXPECT_DOUBLE_EQ(settings.Window.Bounds.left, (28800 - 6900) / 2.0);
    EXPECT_DOUBLE_EQ(settings.Window.Bounds.top, (16200 - 9465) / 2.0);
    EXPECT_EQ(settings.Window.ListFont.Font, u"Terminal"_s);
    EXPECT_EQ(settings.Window.ForeColor, 1102079);
    EXPECT_EQ(settings.Options.DownloadTime, 10);
    EXPECT_EQ(settings.Options.LaunchSleep, 500);
    EXPECT_EQ(settings.PerZone.ZonePasswords(0).PlayerName, u"Pilot"_s);
    EXPECT_EQ(settings.PerZone.ZonePasswords(0).PlayerPassword, u"secret"_s);
    EXPECT_EQ(settings.PerZone.ZoneChannels(0).ChatChannel, u"alpha,beta"_s);
    // The list, its filters and the player's own rows are not settings the defaults replace.
    EXPECT_EQ(settings.Options.HateList, u"kept"_s);
    EXPECT_EQ(settings.Zones.size(), 1u);
    EXPECT_EQ(settings.PerZone.PLZCount, 1);
    EXPECT_EQ(settings.PerZone.ZonePasswords(1).PlayerName, u"Other"_s);
}

TEST(AppSettings, EverySettingSurvivesASaveAndALoad)
{
    AppSettings saved = defaults();
    saved.Window.Servers = {u"one.example"_s, u"two.example"_s};
    saved.Window.CurrentServer = 1;
    saved.Window.State = 2;
    saved.Window.Bounds = {120, 240, 7000.5, 8000};
    saved.Window.ListFont = {u"Courier"_s, 10.5, true, false, true, true};
    saved.Window.BackColor = 255;
    saved.Window.ForeColor = 65280;
    saved.Window.AutoDownload = true;
    saved.Window.ViewStatus = true;
    saved.Window.ViewComment = false;
    saved.Window.TopIndex = 1;
    saved.Window.ListIndex = 0;
    saved.Options = {3600,
                     u"C:\\Games\\SubSpace\\"_s,
                     u"D:\\Continuum"_s,
                     u"bad zone"_s,
                     u"frozen"_s,
                     u"a note"_s,
                     true,
                     20,
                     5,
                     750,
                     256,
                     64,
                     128,
                     16,
                     true};
    saved.Zones = {{u"10.0.0.1"_s, 5000, u"Alpha"_s, u"first"_s, u"12"_s, true},
                   {u"10.0.0.2"_s, 40000, u"Beta"_s, {}, u"---"_s, false}};
    saved.OnlineZones = 1;
    saved.PerZone.PLZCount = 1;
    saved.PerZone.ZonePasswords(1) = {u"Name"_s, u"Pass"_s, u"Alpha"_s};
    saved.PerZone.PLNCount = 1;
    saved.PerZone.KnownPlayers(1) = {u"Name"_s, u"Pass"_s};
    saved.PerZone.CLZCount = 1;
    saved.PerZone.ZoneChannels(1) = {u"squad"_s, u"Beta"_s};
    saved.PerZone.CLCCount = 1;
    saved.PerZone.KnownChannels(1) = u"squad"_s;

    // Loaded over different settings, so that nothing passes by staying as it was.
    AppSettings other;
    const AppSettings loaded = loadedFrom(savedBytes(saved), other);

    EXPECT_EQ(loaded.Window.Servers, saved.Window.Servers);
    EXPECT_EQ(loaded.Window.CurrentServer, 1);
    EXPECT_EQ(loaded.Window.State, 2);
    EXPECT_DOUBLE_EQ(loaded.Window.Bounds.width, 7000.5);
    EXPECT_DOUBLE_EQ(loaded.Window.Bounds.top, 240);
    EXPECT_EQ(loaded.Window.ListFont.Font, u"Courier"_s);
    EXPECT_DOUBLE_EQ(loaded.Window.ListFont.Size, 10.5);
    EXPECT_TRUE(loaded.Window.ListFont.Bold && loaded.Window.ListFont.Strikethru);
    EXPECT_FALSE(loaded.Window.ListFont.Italic);
    EXPECT_EQ(loaded.Window.BackColor, 255);
    EXPECT_EQ(loaded.Window.ForeColor, 65280);
    EXPECT_TRUE(loaded.Window.AutoDownload && loaded.Window.ViewStatus);
    EXPECT_FALSE(loaded.Window.ViewComment);
    EXPECT_EQ(loaded.Window.TopIndex, std::optional<qint16>(1));
    EXPECT_EQ(loaded.Window.ListIndex, std::optional<qint16>(0));
    const ProgramOptions& o = loaded.Options;
    EXPECT_EQ(o.DirectoryPort, 3600);
    EXPECT_EQ(o.SubSpacePath, u"C:\\Games\\SubSpace\\"_s);
    EXPECT_EQ(o.ContinuumPath, u"D:\\Continuum"_s);
    EXPECT_EQ(o.HateList, u"bad zone"_s);
    EXPECT_EQ(o.HznpList, u"frozen"_s);
    EXPECT_EQ(o.FileComment, u"a note"_s);
    EXPECT_TRUE(o.WarningGiven && o.EnablePriorities);
    EXPECT_EQ(o.DownloadTime, 20);
    EXPECT_EQ(o.DownloadPauseTime, 5);
    EXPECT_EQ(o.LaunchSleep, 750);
    EXPECT_EQ(o.SubSpacePriorityInZone, 256);
    EXPECT_EQ(o.SubSpacePriorityNotInZone, 64);
    EXPECT_EQ(o.OurAppPriorityInZone, 128);
    EXPECT_EQ(o.OurAppPriorityNotInZone, 16);
    EXPECT_EQ(loaded.Zones, saved.Zones);
    EXPECT_EQ(loaded.OnlineZones, 1);
    const PerZoneTables& t = loaded.PerZone;
    EXPECT_EQ(t.PLZCount, 1);
    EXPECT_EQ(t.ZonePasswords(1).PlayerPassword, u"Pass"_s);
    EXPECT_EQ(t.ZonePasswords(0).PlayerName, u"Pilot"_s);
    EXPECT_EQ(t.KnownPlayers(1).PlayerPasswordList, u"Pass"_s);
    EXPECT_EQ(t.ZoneChannels(1).ChatChannel, u"squad"_s);
    EXPECT_EQ(t.KnownChannels(1), u"squad"_s);
}

TEST(AppSettings, AValueThatDoesNotFitKeepsItsSettingAndTheRestLoads)
{
    const AppSettings loaded = loadedFrom("[Directory Servers]\r\nServer1=a.example\r\n"
                                          "Server2=A.EXAMPLE\r\nServer3=b.example\r\n"
                                          "Server5=after.a.gap\r\nCurrent=7\r\nPort=70000\r\n"
                                          "[Window]\r\nState=3\r\nWidth=1e999\r\nHeight=5000\r\n"
                                          "[Fonts]\r\nSize=0\r\nBold=maybe\r\n"
                                          "[Misc]\r\nDownload Time=256\r\nBack Color=x\r\n"
                                          "LaunchSleep=900\r\n"
                                          "[Zones]\r\nNumZones=2\r\nZone1=1\xfeOne\xfe"
                                          "10.0.0.1\xfe"
                                          "5000\xfe\xfeTrue\r\nTIndex=2\r\nLIndex=-1\r\n"
                                          "[Password List]\r\nPLZCount=40000\r\n");
    const AppSettings base = defaults();
    // Servers up to the first gap, each once whatever its letter case; a current one past
    // the list is none.
    EXPECT_EQ(loaded.Window.Servers, QStringList({u"a.example"_s, u"b.example"_s}));
    EXPECT_EQ(loaded.Window.CurrentServer, -1);
    EXPECT_EQ(loaded.Options.DirectoryPort, base.Options.DirectoryPort);
    EXPECT_EQ(loaded.Window.State, 0);
    EXPECT_DOUBLE_EQ(loaded.Window.Bounds.width, base.Window.Bounds.width);
    EXPECT_DOUBLE_EQ(loaded.Window.Bounds.height, 5000);
    EXPECT_DOUBLE_EQ(loaded.Window.ListFont.Size, base.Window.ListFont.Size);
    EXPECT_EQ(loaded.Window.ListFont.Bold, base.Window.ListFont.Bold);
    EXPECT_EQ(loaded.Options.DownloadTime, base.Options.DownloadTime);
    EXPECT_EQ(loaded.Window.BackColor, base.Window.BackColor);
    EXPECT_EQ(loaded.Options.LaunchSleep, 900);
    // A missing zone row is a blank zone; a top line past the list leaves the list alone.
    ASSERT_EQ(loaded.Zones.size(), 2u);
    EXPECT_EQ(loaded.Zones[0].Name, u"One"_s);
    EXPECT_EQ(loaded.Zones[1], ZoneRecord());
    EXPECT_EQ(loaded.OnlineZones, 1);
    EXPECT_EQ(loaded.Window.TopIndex, std::nullopt);
    EXPECT_EQ(loaded.Window.ListIndex, std::optional<qint16>(-1));
    EXPECT_EQ(loaded.PerZone.PLZCount, base.PerZone.PLZCount);
}

TEST(AppSettings, ASaveDropsWhatTheListsNoLongerHold)
{
    AppSettings settings = defaults();
    settings.PerZone.PLZCount = 2;
    settings.PerZone.ZonePasswords(2) = {u"Gone"_s, u"old-secret"_s, u"Zone"_s};
    settings.Zones = {{u"10.0.0.1"_s, 5000, u"Alpha"_s, {}, u"---"_s, false},
                      {u"10.0.0.2"_s, 5001, u"Removed"_s, {}, u"---"_s, false}};
    const QByteArray before = savedBytes(settings);
    ASSERT_TRUE(before.contains("old-secret"));

    settings.PerZone.PLZCount = 1;
    settings.Zones.pop_back();
    const QByteArray after = savedBytes(settings, before);
    EXPECT_FALSE(after.contains("old-secret"));
    EXPECT_FALSE(after.contains("Removed"));
    EXPECT_TRUE(after.contains("Alpha"));
}
