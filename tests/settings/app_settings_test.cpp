/*
 * Checks the defaults and the way settings travel to profile text and back, all in memory. The
 * helpers below do the work: one builds settings with the defaults for a fixed screen and login,
 * one loads bytes over given settings, one saves settings over earlier bytes. The tests chain them
 * to show that saved values return, that an unusable value leaves the others to load, and that
 * removed rows vanish from the text.
 */
#include "settings/AppSettings.h"
#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// The base that the loading and saving tests start from. Each call builds a new value, so a test
// may change its own copy freely.
AppSettings defaults()
{
    AppSettings settings;
    applyDefaults(settings,
                  {QRect(0, 0, 1920, 1080), u"Pilot"_s, u"secret"_s, u"?chat=alpha,beta"_s});
    return settings;
}

// The bytes are read over the settings passed in, so a value the text lacks or that is refused
// shows up as what was there before. Without a second argument that is the default.
AppSettings loadedFrom(const QByteArray& bytes, AppSettings settings = defaults())
{
    ProfileStore ini(u"unused.ini"_s);
    ini.loadFromBytes(bytes);
    readSettingsFrom(ini, settings);
    return settings;
}

// Loads the earlier text first and writes into it, as a save over an existing profile does. With
// nothing given it starts from an empty one.
QByteArray savedBytes(const AppSettings& settings, const QByteArray& before = {})
{
    ProfileStore ini(u"unused.ini"_s);
    ini.loadFromBytes(before);
    writeSettingsTo(settings, ini);
    return ini.toBytes();
}

} // namespace

TEST(AppSettings, DefaultsCentreTheWindowAndTakeTheGamesLogin)
{
    AppSettings settings;
    settings.options.hateList = u"kept"_s;
    settings.zones.push_back({u"10.0.0.1"_s, 5000, u"Kept"_s, {}, PlayerCount::notListed(), false});
    settings.perZone.plzCount = 1;
    // Row 1 is the player's own and must survive, while row 0 is the one applyDefaults fills with
    // the game's login.
    settings.perZone.zonePasswords(1) = {u"Other"_s, u"pw"_s, u"Zone"_s};
    applyDefaults(settings,
                  {QRect(0, 0, 1920, 1080), u"Pilot"_s, u"secret"_s, u"?chat=alpha,beta"_s});

    EXPECT_EQ(settings.window.servers.size(), 9);
    EXPECT_EQ(settings.window.currentServer, 0);
    EXPECT_EQ(settings.options.directoryPort, 4990);
    // 1920 x 1080 pixels are 28800 x 16200 twips.
    EXPECT_DOUBLE_EQ(settings.window.bounds.left, (28800 - 6900) / 2.0);
    // That is 6735 / 2 = 3367.5 twips, so the comparison has to be made in floating point.
    EXPECT_DOUBLE_EQ(settings.window.bounds.top, (16200 - 9465) / 2.0);
    EXPECT_EQ(settings.window.listFont.font, u"Terminal"_s);
    EXPECT_EQ(settings.window.foreColor, 1102079);
    EXPECT_EQ(settings.options.downloadTime, 10);
    EXPECT_EQ(settings.options.launchSleep, 500);
    EXPECT_EQ(settings.perZone.zonePasswords(0).playerName, u"Pilot"_s);
    EXPECT_EQ(settings.perZone.zonePasswords(0).playerPassword, u"secret"_s);
    // Only the channel names are kept: the ?chat= in front of them is cut off.
    EXPECT_EQ(settings.perZone.zoneChannels(0).chatChannel, u"alpha,beta"_s);
    // The list, its filters and the player's own rows are not settings the defaults replace.
    EXPECT_EQ(settings.options.hateList, u"kept"_s);
    EXPECT_EQ(settings.zones.size(), 1u);
    EXPECT_EQ(settings.perZone.plzCount, 1);
    EXPECT_EQ(settings.perZone.zonePasswords(1).playerName, u"Other"_s);
}

TEST(AppSettings, EverySettingSurvivesASaveAndALoad)
{
    AppSettings saved = defaults();
    saved.window.servers = {u"one.example"_s, u"two.example"_s};
    saved.window.currentServer = 1;
    saved.window.state = 2;
    saved.window.bounds = {120, 240, 7000.5, 8000};
    saved.window.listFont = {u"Courier"_s, 10.5, true, false, true, true};
    saved.window.backColor = 255;
    saved.window.foreColor = 65280;
    saved.window.autoDownload = true;
    saved.window.viewStatus = true;
    saved.window.viewComment = false;
    saved.window.topIndex = 1;
    saved.window.listIndex = 0;
    // Filled by position, so the order must follow the members of ProgramOptions. Swapping two
    // numbers of the same type would still compile; the checks by name further down would catch
    // it.
    saved.options = {3600,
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
    saved.zones = {{u"10.0.0.1"_s, 5000, u"Alpha"_s, u"first"_s, PlayerCount(12), true},
                   {u"10.0.0.2"_s, 40000, u"Beta"_s, {}, PlayerCount::notListed(), false}};
    saved.onlineZones = 1;
    saved.perZone.plzCount = 1;
    saved.perZone.zonePasswords(1) = {u"Name"_s, u"Pass"_s, u"Alpha"_s};
    saved.perZone.plnCount = 1;
    saved.perZone.knownPlayers(0) = {u"Name"_s, u"Pass"_s};
    saved.perZone.clzCount = 1;
    saved.perZone.zoneChannels(1) = {u"squad"_s, u"Beta"_s};
    saved.perZone.clcCount = 1;
    saved.perZone.knownChannels(0) = u"squad"_s;

    // Loaded over different settings, so that nothing passes by staying as it was.
    AppSettings other;
    // Starts from a bare AppSettings instead of the defaults, which is why the Pilot found in row
    // 0 below must have come from the saved bytes.
    const AppSettings loaded = loadedFrom(savedBytes(saved), other);

    EXPECT_EQ(loaded.window.servers, saved.window.servers);
    EXPECT_EQ(loaded.window.currentServer, 1);
    EXPECT_EQ(loaded.window.state, 2);
    EXPECT_DOUBLE_EQ(loaded.window.bounds.width, 7000.5);
    EXPECT_DOUBLE_EQ(loaded.window.bounds.top, 240);
    EXPECT_EQ(loaded.window.listFont.font, u"Courier"_s);
    EXPECT_DOUBLE_EQ(loaded.window.listFont.size, 10.5);
    EXPECT_TRUE(loaded.window.listFont.bold && loaded.window.listFont.strikethru);
    EXPECT_FALSE(loaded.window.listFont.italic);
    EXPECT_EQ(loaded.window.backColor, 255);
    EXPECT_EQ(loaded.window.foreColor, 65280);
    EXPECT_TRUE(loaded.window.autoDownload && loaded.window.viewStatus);
    EXPECT_FALSE(loaded.window.viewComment);
    // The optional itself is compared, so a missing line number fails the test instead of being
    // read as a value.
    EXPECT_EQ(loaded.window.topIndex, std::optional<qint16>(1));
    EXPECT_EQ(loaded.window.listIndex, std::optional<qint16>(0));
    const ProgramOptions& o = loaded.options;
    EXPECT_EQ(o.directoryPort, 3600);
    EXPECT_EQ(o.subSpacePath, u"C:\\Games\\SubSpace\\"_s);
    EXPECT_EQ(o.continuumPath, u"D:\\Continuum"_s);
    EXPECT_EQ(o.hateList, u"bad zone"_s);
    EXPECT_EQ(o.hznpList, u"frozen"_s);
    EXPECT_EQ(o.fileComment, u"a note"_s);
    EXPECT_TRUE(o.warningGiven && o.enablePriorities);
    EXPECT_EQ(o.downloadTime, 20);
    EXPECT_EQ(o.downloadPauseTime, 5);
    EXPECT_EQ(o.launchSleep, 750);
    EXPECT_EQ(o.subSpacePriorityInZone, 256);
    EXPECT_EQ(o.subSpacePriorityNotInZone, 64);
    EXPECT_EQ(o.ourAppPriorityInZone, 128);
    EXPECT_EQ(o.ourAppPriorityNotInZone, 16);
    EXPECT_EQ(loaded.zones, saved.zones);
    EXPECT_EQ(loaded.onlineZones, 1);
    const PerZoneTables& t = loaded.perZone;
    EXPECT_EQ(t.plzCount, 1);
    EXPECT_EQ(t.zonePasswords(1).playerPassword, u"Pass"_s);
    EXPECT_EQ(t.zonePasswords(0).playerName, u"Pilot"_s);
    EXPECT_EQ(t.knownPlayers(0).playerPasswordList, u"Pass"_s);
    EXPECT_EQ(t.zoneChannels(1).chatChannel, u"squad"_s);
    EXPECT_EQ(t.knownChannels(0), u"squad"_s);
}

TEST(AppSettings, AValueThatDoesNotFitKeepsItsSettingAndTheRestLoads)
{
    // The literals are split after some \xfe on purpose: a hex escape takes in every hex digit
    // that follows, so \xfe written directly before 5000 would be read as one overlong escape. The
    // byte separates the fields of a zone row.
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
    EXPECT_EQ(loaded.window.servers, QStringList({u"a.example"_s, u"b.example"_s}));
    // Current=7 points past the two servers that are left, so no server is current.
    EXPECT_EQ(loaded.window.currentServer, -1);
    // 70000 is more than the highest port, 65535. Likewise 1e999 below overflows a double and a
    // font size of 0 is refused, each leaving the value from before.
    EXPECT_EQ(loaded.options.directoryPort, base.options.directoryPort);
    EXPECT_EQ(loaded.window.state, 0);
    EXPECT_DOUBLE_EQ(loaded.window.bounds.width, base.window.bounds.width);
    // Stands in the same section as the refused width, which shows that one bad value does not
    // spoil its neighbours.
    EXPECT_DOUBLE_EQ(loaded.window.bounds.height, 5000);
    EXPECT_DOUBLE_EQ(loaded.window.listFont.size, base.window.listFont.size);
    EXPECT_EQ(loaded.window.listFont.bold, base.window.listFont.bold);
    EXPECT_EQ(loaded.options.downloadTime, base.options.downloadTime);
    EXPECT_EQ(loaded.window.backColor, base.window.backColor);
    EXPECT_EQ(loaded.options.launchSleep, 900);
    // A missing zone row is a blank zone; a top line past the list leaves the list alone.
    ASSERT_EQ(loaded.zones.size(), 2u);
    EXPECT_EQ(loaded.zones[0].name, u"One"_s);
    // NumZones says 2 but only Zone1 is given. The count decides the length of the list, and the
    // missing row becomes an empty record.
    EXPECT_EQ(loaded.zones[1], ZoneRecord());
    EXPECT_EQ(loaded.onlineZones, 1);
    // TIndex=2 is one past the last of two zones, whose places are 0 and 1, so no top line is
    // kept. The -1 of LIndex is accepted as it is.
    EXPECT_EQ(loaded.window.topIndex, std::nullopt);
    EXPECT_EQ(loaded.window.listIndex, std::optional<qint16>(-1));
    EXPECT_EQ(loaded.perZone.plzCount, base.perZone.plzCount);
}

TEST(AppSettings, ASaveDropsWhatTheListsNoLongerHold)
{
    AppSettings settings = defaults();
    settings.perZone.plzCount = 2;
    settings.perZone.zonePasswords(2) = {u"Gone"_s, u"old-secret"_s, u"Zone"_s};
    settings.zones = {{u"10.0.0.1"_s, 5000, u"Alpha"_s, {}, PlayerCount::notListed(), false},
                      {u"10.0.0.2"_s, 5001, u"Removed"_s, {}, PlayerCount::notListed(), false}};
    const QByteArray before = savedBytes(settings);
    // Makes sure the password was written at all. Without this the check that it is gone later
    // would prove nothing.
    ASSERT_TRUE(before.contains("old-secret"));

    // Only the count is lowered; row 2 is not cleared in memory. The save must go by the count and
    // also remove the row that the earlier text still has.
    settings.perZone.plzCount = 1;
    settings.zones.pop_back();
    const QByteArray after = savedBytes(settings, before);
    EXPECT_FALSE(after.contains("old-secret"));
    EXPECT_FALSE(after.contains("Removed"));
    EXPECT_TRUE(after.contains("Alpha"));
}
