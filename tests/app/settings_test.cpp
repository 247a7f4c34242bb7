// The settings file through the real window: first start, loading a file written on
// Windows, saving it back, and the values that must not be applied.
#include "MainWindowFixture.h"

#include "core/Cp1252.h"
#include "settings/ProfileStore.h"

#include "app/StatusLogView.h"
#include "game/Registry.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Lines joined with CR LF and encoded as Windows-1252, as a settings file written on Windows.
QByteArray windowsFile(const QStringList& lines)
{
    // The last line gets its CR LF as well, so the file ends the way a written one does.
    return encodeCp1252(QString(lines.join(u"\r\n"_s) + u"\r\n"_s));
}

// "[Section]" and "key=value" lines of a file, in order, without blank lines.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    // A file that can't be opened gives an empty list, which then fails the comparison with the
    // expected lines.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines = decodeCp1252(file.readAll()).split(u"\r\n"_s);
    // The CR LF at the end leaves an empty text after the split. Blank lines between sections go
    // too, so only the order of headings and keys is compared.
    lines.removeAll(QString());
    return lines;
}

} // namespace

// Each test writes a settings file, starts the window on it, and checks either the values the
// window took or, after close(), what it wrote back.
class Settings : public test::MainWindowFixture
{
protected:
    // The file has to be in place before the window starts, so each test starts the window itself.
    bool startsAtOnce() const override { return false; }

    void startWithFile(const QStringList& lines) { startWithBytes(windowsFile(lines)); }

    void firstStartWritesTheDefaults();

    // Loads the file anew at each call, so it sees what close() has just written. An absent key
    // gives "<missing>", not an empty text.
    QString saved(const QString& section, const QString& key)
    {
        ProfileStore store(settingsPath());
        store.load();
        return store.readValue(section, key, u"<missing>"_s);
    }
};

TEST_F(Settings, FirstStartWritesEveryKeyInOrderWithTheDefaults)
{
    // A missing file and an empty one (how a portable copy is made) are both a new file.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "no file");
        // The first round leaves a full settings file when its window closes, so it must go before
        // the second.
        QFile::remove(settingsPath());
        if (empty) {
            QFile file(settingsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(""); // made with touch, as the README says
        }
        firstStartWritesTheDefaults();
        // An ASSERT in the helper returns from the helper alone. Without this check the loop would
        // go on and report the same trouble twice.
        if (HasFailure()) {
            return;
        }
    }
}

void Settings::firstStartWritesTheDefaults()
{
    startFirstTime();
    // It asks for the game folder (the fake cancels); with no Favorite.lst known there is
    // nothing to back up, so the backup question waits for one.
    ASSERT_EQ(fakes.fileDialogs->asked().size(), 1U);
    EXPECT_EQ(fakes.fileDialogs->asked()[0].title, u"SubSpace Path"_s);
    EXPECT_TRUE(driver().askedMessageBoxes().empty());
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 0 online, 0 total zones"_s);
    const QStringList servers = builtInDirectoryServers();
    ASSERT_EQ(driver().directoryServerBox()->count(), servers.size()) << "the built-in servers";
    EXPECT_EQ(driver().directoryServerBox()->currentText(), servers[0]);
    EXPECT_EQ(driver().zoneList()->font().family(), u"Terminal"_s);
    EXPECT_TRUE(driver().commentPane()->isVisible());
    EXPECT_FALSE(driver().statusLog()->isVisible());
    // Closing writes the file, and everything below reads it from disk.
    window->close();

    QStringList expected = {u"[Directory Servers]"_s};
    for (int i = 0; i < servers.size(); ++i) {
        // The Server keys count from 1, but Current=0 below counts from 0, so it means Server1.
        expected << u"Server%1=%2"_s.arg(i + 1).arg(servers[i]);
    }
    expected << QStringList{
        u"Current=0"_s,
        u"Port=4990"_s,
        u"[Window]"_s,
        u"State=0"_s,
        u"Width=6900"_s,
        u"Height=9465"_s,
        u"LEFT"_s,
        u"TOP"_s,
        u"CommentHeight=780"_s,
        u"StatusHeight=450"_s,
        u"[Fonts]"_s,
        u"Font=Terminal"_s,
        u"Size=9"_s,
        u"Bold=False"_s,
        u"Italic=False"_s,
        u"Underline=False"_s,
        u"Strikethru=False"_s,
        u"[Misc]"_s,
        u"Back Color=0"_s,
        u"Fore Color=1102079"_s,
        u"SubSpace Path="_s,
        u"Continuum Path="_s,
        u"Auto download=False"_s,
        u"WarningGiven=False"_s,
        u"Download Time=10"_s,
        u"Download Pause Time=3"_s,
        u"LaunchSleep=500"_s,
        u"FileComment="_s,
        u"[View]"_s,
        u"Status=False"_s,
        u"Comment=True"_s,
        u"Ping=False"_s,
        u"History=True"_s,
        u"[Zones]"_s,
        u"NumZones=0"_s,
        u"TIndex=0"_s,
        u"LIndex=-1"_s,
        u"Hate List="_s,
        u"HZNP List="_s,
        u"[Password List]"_s,
        u"PlayerName0="_s,
        u"PlayerPassword0="_s,
        u"ZoneName0=[All zones]"_s,
        u"PLZCount=0"_s,
        u"PLNCount=0"_s,
        u"[Chat Channels List]"_s,
        u"ChatChannel0="_s,
        u"ZoneName0=[All zones]"_s,
        u"CLZCount=0"_s,
        u"CLCCount=0"_s,
        u"[Priorities]"_s,
        u"SubSpacePriorityInZone=128"_s,
        u"SubSpacePriorityNotInZone=32"_s,
        u"OurAppPriorityInZone=32"_s,
        u"OurAppPriorityNotInZone=32"_s,
        u"EnablePriorities=False"_s,
        u"[Watch]"_s,
        u"Count=0"_s,
    };
    // Order counts here, not just content: a key that is moved, doubled or added fails the
    // comparison.
    QStringList lines = linesOf(settingsPath());
    // Where the window lands depends on the screen; only the keys are fixed.
    for (QString& line : lines) {
        // The numbers are replaced by the same marks that the expected list holds, which still
        // proves that both keys exist and where they stand.
        if (line.startsWith(u"Left="_s)) {
            line = u"LEFT"_s;
        } else if (line.startsWith(u"Top="_s)) {
            line = u"TOP"_s;
        }
    }
    EXPECT_EQ(lines, expected);
    // The mask covers the read, write and execute bits of the group and of others. The owner's
    // bits lie outside it.
    EXPECT_EQ(QFile::permissions(settingsPath()) & 0x0077, 0) << "readable by its owner only";
}

namespace {

// A settings file as written on Windows: every section, numbered lists, þ-joined
// zone rows with a negative port, Windows paths, bytes of Windows-1252.
QStringList windowsWrittenFile()
{
    const QString thorn = QString(QChar(0xFE));
    // Joins players, name, address, port, description and seen. A port above 32767 is written as a
    // negative number: 65536 - 25536 is 40000, and -1 stands for 65535.
    const auto row = [&thorn](const QStringList& fields) -> QString { return fields.join(thorn); };
    // Some entries are there to be changed by a load: Server3 repeats Server2 in another case, and
    // Zone2 is named by the hate list, which moves Zone3, Zone4 and the selection up by one.
    return {
        u"[Directory Servers]"_s,
        u"Server1=sscentral.sscuservers.net"_s,
        u"Server2=ssdir.playsubspace.com"_s,
        u"Server3=SSDIR.playsubspace.com"_s,
        u"Current=1"_s,
        u"Port=4990"_s,
        u""_s,
        u"[Window]"_s,
        u"State=0"_s,
        u"Width=7200"_s,
        u"Height=8400"_s,
        u"Left=1500"_s,
        u"Top=600"_s,
        u""_s,
        u"[Fonts]"_s,
        u"Font=Courier New"_s,
        u"Size=10.5"_s,
        u"Bold=TRUE"_s,
        u"Italic=False"_s,
        u"Underline=1"_s,
        u"Strikethru=False"_s,
        u""_s,
        u"[Misc]"_s,
        u"Back Color=16777215"_s,
        u"Fore Color=255"_s,
        u"SubSpace Path=C:\\Program Files\\SubSpace"_s,
        u"Continuum Path=C:\\Program Files\\Continuum"_s,
        u"Auto download=False"_s,
        u"WarningGiven=True"_s,
        u"Download Time=20"_s,
        u"Download Pause Time=5"_s,
        u"LaunchSleep=750"_s,
        u"FileComment=My zones"_s + thorn + u"Caf\u00e9 \u20ac"_s,
        u""_s,
        u"[View]"_s,
        u"Status=True"_s,
        u"Comment=False"_s,
        u""_s,
        u"[Zones]"_s,
        u"Zone1="_s + row({u"25"_s, u"Trench Wars"_s, u"66.36.241.110"_s, u"5400"_s,
                           u"The best \u00e9 zone"_s, u"True"_s}),
        u"Zone2="_s +
            row({u"---"_s, u"Hated Zone"_s, u"10.0.0.2"_s, u"-25536"_s, u""_s, u"False"_s}),
        u"Zone3="_s + row({u""_s, u"Frozen"_s, u"10.0.0.3"_s, u"2000"_s, u"d"_s, u"True"_s}),
        u"Zone4="_s + row({u"---"_s, u"Offline"_s, u"10.0.0.4"_s, u"-1"_s, u""_s, u"False"_s}),
        u"NumZones=4"_s,
        u"TIndex=0"_s,
        u"LIndex=2"_s,
        u"Hate List=hated zone"_s,
        u"HZNP List=frozen"_s,
        u""_s,
        u"[Password List]"_s,
        u"PlayerName0=J\u00fcrgen"_s,
        u"PlayerPassword0=secret0"_s,
        u"ZoneName0=[All zones]"_s,
        u"PlayerName1=Bob"_s,
        u"PlayerPassword1=pw1"_s,
        u"ZoneName1=trench wars, frozen"_s,
        u"PLZCount=1"_s,
        u"PlayerNameList1=Bob"_s,
        u"PlayerPasswordList1=pw1"_s,
        u"PLNCount=1"_s,
        u""_s,
        u"[Chat Channels List]"_s,
        u"ChatChannel0=public"_s,
        u"ZoneName0=[All zones]"_s,
        u"ChatChannel1=tw,squad"_s,
        u"ZoneName1=trench wars"_s,
        u"CLZCount=1"_s,
        u"ChatChannelsList1=tw,squad"_s,
        u"CLCCount=1"_s,
        u""_s,
        u"[Priorities]"_s,
        u"SubSpacePriorityInZone=256"_s,
        u"SubSpacePriorityNotInZone=64"_s,
        u"OurAppPriorityInZone=64"_s,
        u"OurAppPriorityNotInZone=32"_s,
        u"EnablePriorities=False"_s,
    };
}

} // namespace

TEST_F(Settings, LoadsAFileWrittenOnWindows)
{
    startWithFile(windowsWrittenFile());
    EXPECT_EQ(driver().directoryServerBox()->count(), 2) << "a server is listed once, in any case";
    // Current=1 counts from 0 and means Server2. Dropping the repeated Server3 doesn't disturb it.
    EXPECT_EQ(driver().directoryServerBox()->currentText(), u"ssdir.playsubspace.com"_s);
    EXPECT_EQ(window->options().directoryPort, 4990);
    // The file's units are 15 to a pixel: 7200 / 15 is 480 pixels and 8400 / 15 is 560, frame
    // included.
    EXPECT_EQ(window->frameGeometry().width() * 15, 7200) << "the outer width";
    EXPECT_EQ(window->frameGeometry().height() * 15, 8400);

    const QFont font = driver().zoneList()->font();
    EXPECT_EQ(font.family(), u"Courier New"_s);
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.5);
    EXPECT_TRUE(font.bold()) << "Bold=TRUE";
    EXPECT_TRUE(font.underline()) << "Underline=1";
    EXPECT_FALSE(font.italic());
    // Colours are stored as one number with red in the lowest byte: 16777215 has all three bytes
    // full and is white, 255 fills only the lowest and is red.
    EXPECT_EQ(driver().zoneList()->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(driver().zoneList()->palette().color(QPalette::Text), QColor(255, 0, 0));

    EXPECT_EQ(window->options().subSpacePath, u"C:\\Program Files\\SubSpace"_s);
    EXPECT_TRUE(window->options().warningGiven);
    EXPECT_EQ(window->options().downloadTime, 20);
    EXPECT_EQ(window->options().downloadPauseTime, 5);
    EXPECT_EQ(window->options().launchSleep, 750);
    // The options keep the thorn as it is in the file; it turns into a line break only in the
    // comment's editor.
    EXPECT_EQ(window->options().fileComment, u"My zones\u00feCaf\u00e9 \u20ac"_s);
    EXPECT_TRUE(driver().statusLog()->isVisible());
    EXPECT_FALSE(driver().commentPane()->isVisible());

    // The hated zone went at load; two of the three left were seen.
    ASSERT_EQ(window->zones().count(), 3);
    // Trench Wars and Frozen were saved as True and Offline as False, which makes 2 of 3.
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 2 online, 3 total zones"_s);
    const ZoneRecord& first = window->zones().at(0);
    EXPECT_EQ(first.players, PlayerCount(25));
    EXPECT_EQ(first.name, u"Trench Wars"_s);
    EXPECT_EQ(first.address, u"66.36.241.110"_s);
    EXPECT_EQ(first.port, 5400);
    EXPECT_EQ(first.description, u"The best \u00e9 zone"_s);
    EXPECT_TRUE(first.seen);
    // Index 2 is the file's Zone4, moved up because Zone2 was removed.
    EXPECT_EQ(window->zones().at(2).port, 65535) << "-1 is port 65535";
    EXPECT_EQ(driver().zoneList()->listIndex(), 1) << "LIndex=2, moved up by the hated zone above";

    const PerZoneTables& perZone = window->perZone();
    EXPECT_EQ(perZone.plzCount, 1);
    EXPECT_EQ(window->perZone().zonePasswords(0).playerName, u"J\u00fcrgen"_s);
    // The row numbers of this table match the file, since row 0 is the one for all zones: row 1 is
    // ZoneName1.
    EXPECT_EQ(window->perZone().zonePasswords(1).zoneName, u"trench wars, frozen"_s);
    // The known players have no such row 0, so index 0 here is PlayerPasswordList1. The known
    // channels below count the same way.
    EXPECT_EQ(window->perZone().knownPlayers(0).playerPasswordList, u"pw1"_s);
    EXPECT_EQ(window->perZone().zoneChannels(1).chatChannel, u"tw,squad"_s);
    EXPECT_EQ(window->perZone().knownChannels(0), u"tw,squad"_s);
    EXPECT_EQ(window->options().subSpacePriorityInZone, 256);
    EXPECT_EQ(window->options().subSpacePriorityNotInZone, 64);
}

// Compares the saved file with the original key by key, in both cases through a ProfileStore, so
// that blank lines and the order of keys don't matter. The few values a load changes on purpose
// are listed as exceptions.
TEST_F(Settings, SavingUnchangedGivesBackTheSameKeysAndValues)
{
    const QStringList original = windowsWrittenFile();
    startWithFile(original);
    window->close();

    ProfileStore before(settingsPath() + u".orig"_s);
    // This store is filled from memory, so the original stays at hand after the window has
    // overwritten the settings file.
    before.loadFromBytes(windowsFile(original));
    ProfileStore after(settingsPath());
    after.load();
    QString section;
    int compared = 0;
    for (const QString& line : original) {
        if (line.startsWith(u'[')) {
            // Drops the two brackets, so "[Zones]" becomes "Zones". The name holds for the lines
            // after it until the next heading.
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Blank lines have no equals sign and carry nothing to compare.
        if (equals < 0) {
            continue;
        }
        // The first equals sign ends the key, so a value may contain more of them.
        const QString key = line.left(equals);
        QString expected = before.readValue(section, key, QString());
        // The load took the hated zone out, so the rows after it moved up by one; the
        // list's selection moved with its zone.
        if (section == u"Zones"_s && key == u"Zone2"_s) {
            // Zone2 was removed at load, so the file's Zone2 must now hold the old Zone3, and
            // Zone3 the old Zone4.
            expected = before.readValue(section, u"Zone3"_s, QString());
        } else if (section == u"Zones"_s && key == u"Zone3"_s) {
            expected = before.readValue(section, u"Zone4"_s, QString());
        } else if ((section == u"Zones"_s && key == u"Zone4"_s) || key == u"Server3"_s) {
            expected = u"<missing>"_s; // past the count written, so gone from the file
        } else if (section == u"Zones"_s && key == u"NumZones"_s) {
            expected = u"3"_s;
        } else if (section == u"Zones"_s && key == u"LIndex"_s) {
            // LIndex was 2, the zone Frozen, which now stands at 1.
            expected = u"1"_s;
        } else if (key == u"Bold"_s || key == u"Underline"_s) {
            expected = u"True"_s; // TRUE and 1 were read as true
        }
        // A key that the save left out reads as "<missing>" and fails, unless that is what is
        // expected.
        EXPECT_EQ(after.readValue(section, key, u"<missing>"_s), expected)
            << section.toStdString() << "/" << key.toStdString();
        ++compared;
    }
    // Guards against a loop that skips its lines and passes without comparing: the original has 59
    // keys.
    EXPECT_GT(compared, 55);
}

TEST_F(Settings, ValuesThatDoNotConvertOrFitAreNotApplied)
{
    const QString thorn = QString(QChar(0xFE));
    // Each value is wrong in its own way: too large, fractional, no number, no Boolean, too long,
    // negative or beyond the list. One bad value must not keep the others from loading.
    startWithFile({
        u"[Misc]"_s,
        u"Download Time=300"_s,
        u"Download Pause Time=2.5"_s,
        u"LaunchSleep=abc"_s,
        u"WarningGiven=maybe"_s,
        u"FileComment="_s + QString(1500, u'x'),
        u"[Fonts]"_s,
        u"Size=-4"_s,
        u"[Window]"_s,
        u"State=7"_s,
        u"[Zones]"_s,
        u"NumZones=3"_s,
        u"Zone1=5"_s + thorn + u"Short"_s,
        u"Zone3=1"_s + thorn + u"Third"_s + thorn + u"1.2.3.4"_s + thorn + u"70000"_s + thorn +
            u"d"_s + thorn + u"yes"_s,
        u"LIndex=3"_s,
        u"TIndex=-1"_s,
        u"[Password List]"_s,
        u"PLZCount=-3"_s,
        u"PLNCount=40000"_s,
    });
    EXPECT_EQ(window->options().downloadTime, 10) << "300 does not fit 0..255";
    // A half is rounded to the even neighbour, so 2.5 gives 2, where ordinary rounding would give
    // 3.
    EXPECT_EQ(window->options().downloadPauseTime, 2) << "2.5 goes to the even neighbour";
    EXPECT_EQ(window->options().launchSleep, 0) << "a text with no number reads as 0";
    EXPECT_FALSE(window->options().warningGiven)
        << "not a Boolean, so it stays false (the warning waits for a Favorite.lst)";
    // The 1500 characters are cut to the 1023 that a comment holds, not rejected.
    EXPECT_EQ(window->options().fileComment.size(), 1023);
    // A negative size is ignored and the default of 9 points stays.
    EXPECT_DOUBLE_EQ(driver().zoneList()->font().pointSizeF(), 9);
    // 7 is no window state, so the window opens as a normal one.
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);

    ASSERT_EQ(window->zones().count(), 3) << "a missing row still counts";
    EXPECT_EQ(window->zones().at(0).players, PlayerCount(5));
    // The row has just two fields. Those present are used and the rest stay empty.
    EXPECT_EQ(window->zones().at(0).name, u"Short"_s);
    EXPECT_TRUE(window->zones().at(0).address.isEmpty());
    // Zone2 has no line in the file. It loads as an empty record, so Zone3 keeps its place at
    // index 2.
    EXPECT_EQ(window->zones().at(1), ZoneRecord{});
    EXPECT_EQ(window->zones().at(2).port, 0) << "70000 is no 16-bit number";
    EXPECT_FALSE(window->zones().at(2).seen) << "yes is no Boolean";
    // Three zones have the indexes 0 to 2, so LIndex=3 selects nothing instead of the last one.
    EXPECT_EQ(driver().zoneList()->listIndex(), std::nullopt) << "LIndex beyond the list";
    // Both a negative count and one that is too large become 0; 40000 is not cut down to some
    // limit.
    EXPECT_EQ(window->perZone().plzCount, 0);
    EXPECT_EQ(window->perZone().plnCount, 0);
}

TEST_F(Settings, CountsThatDoNotFitLoadWhatTheTablesHold)
{
    const struct
    {
        const char* numZones;
        int rows;
    } cases[] = {{"abc", 0}, {"-5", 0}, {"40000", 0}, {"2", 2}};
    for (const auto& c : cases) {
        startWithFile({u"[Zones]"_s, u"NumZones="_s + QString::fromLatin1(c.numZones), u"Zone1=1"_s,
                       u"Zone2=2"_s});
        EXPECT_EQ(window->zones().count(), c.rows) << c.numZones;
        // The window goes before the next round writes its file and starts another.
        window.reset();
    }
}

TEST_F(Settings, ServersWithoutACurrentOneLeaveNoneSelected)
{
    startWithFile({u"[Directory Servers]"_s, u"Server1=a.example"_s, u"Server2=b.example"_s,
                   u"Server4=not.read"_s});
    // Server3 is absent, so reading stops there and Server4 is not reached.
    EXPECT_EQ(driver().directoryServerBox()->count(), 2) << "up to the first missing number";
    // Without a Current key nothing is selected; the first server is not taken in its place.
    EXPECT_EQ(driver().directoryServerBox()->currentIndex(), -1);
    window.reset();
    startWithFile({u"[Directory Servers]"_s, u"Server1=a.example"_s, u"Current=5"_s});
    // One server has only the index 0, so 5 selects none and is not moved to the nearest.
    EXPECT_EQ(driver().directoryServerBox()->currentIndex(), -1) << "an index beyond the list";
}

TEST_F(Settings, MaximisedWindowKeepsItsNormalBounds)
{
    startWithFile({u"[Window]"_s, u"State=2"_s, u"Width=7200"_s, u"Height=8400"_s, u"Left=1500"_s,
                   u"Top=600"_s});
    EXPECT_EQ(window->windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
    // Closed while maximised, so the size on screen differs from the normal one. The file must get
    // the normal bounds, or the window could not go back to them after the next start.
    window->close();
    EXPECT_EQ(saved(u"Window"_s, u"State"_s), u"2"_s);
    EXPECT_EQ(saved(u"Window"_s, u"Width"_s), u"7200"_s);
    EXPECT_EQ(saved(u"Window"_s, u"Height"_s), u"8400"_s);
    EXPECT_EQ(saved(u"Window"_s, u"Left"_s), u"1500"_s);
    EXPECT_EQ(saved(u"Window"_s, u"Top"_s), u"600"_s);
}

TEST_F(Settings, DefaultsOfTheAllZonesRowsComeFromTheGame)
{
    // The login and the chat text have to be in the registry before the window starts, since the
    // start takes its defaults from there.
    setGameLogin(u"Ace"_s, u"hunter2"_s);
    const auto registry = openWinePrefixRegistry();
    // The game keeps its channels as a chat command. The "?chat=" in front is dropped and
    // "squad,pub" remains.
    setRegistryValue(*registry, HKEY_CURRENT_USER_ROOT, u"Software\\Virgin\\SubSpace\\Messages"_s,
                     u"ChatName"_s, u"?chat=squad,pub"_s, REG_SZ);
    startWindow();
    // The game's texts end in their NUL, as the registry holds them.
    EXPECT_EQ(window->perZone().zonePasswords(0).playerName.section(QChar(0), 0, 0), u"Ace"_s);
    EXPECT_EQ(window->perZone().zonePasswords(0).playerPassword.section(QChar(0), 0, 0),
              u"hunter2"_s);
    EXPECT_EQ(window->perZone().zoneChannels(0).chatChannel.section(QChar(0), 0, 0),
              u"squad,pub"_s);
    EXPECT_EQ(window->perZone().zonePasswords(0).zoneName, u"[All zones]"_s);
    window->close();
    // In the file the text ends before the NUL, so the comparison needs no section() here.
    EXPECT_EQ(saved(u"Password List"_s, u"PlayerName0"_s), u"Ace"_s);
    EXPECT_EQ(saved(u"Chat Channels List"_s, u"ChatChannel0"_s), u"squad,pub"_s);
    // The password may be used and saved, but no line of the status log may show it.
    for (const QString& line : driver().statusLines()) {
        EXPECT_FALSE(line.contains(u"hunter2"_s));
    }
}

TEST_F(Settings, ABadSettingsFileNeverStopsTheStart)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"binary junk", QByteArray("\x00\xff[\x01=\x02\r\n\r\r=\n[Zones\nNumZones=2\x00\n", 31)},
        {"one long line", QByteArray(3 * 1024 * 1024, 'z')},
        {"zones without rows", "[Zones]\r\nNumZones=30000\r\n"},
    };
    for (const auto& c : cases) {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing flushes the bytes to disk before the window reads them.
        file.close();
        startWindow();
        EXPECT_TRUE(window->isVisible()) << c.what;
        window.reset();
    }

    // The last round left a file here, and a folder can't be made while it is in the way.
    QFile::remove(settingsPath());
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    startWindow();
    EXPECT_TRUE(window->isVisible()) << "a folder in the file's place";
    // The player is asked about the failed save and closes without it.
    driver().answerMessageBox(MsgResult::CloseAnyway);
    window->close();
    // Only the failed save: with no Favorite.lst there is no backup to offer at the start.
    EXPECT_EQ(driver().askedMessageBoxes().size(), 1u);
    EXPECT_EQ(driver().askedMessageBoxes().back().buttons, MsgButtons::RetryCloseAnyway);
    // The folder must still be there: a save may not delete what it can't replace.
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir()) << "the save fails and leaves it";
}
