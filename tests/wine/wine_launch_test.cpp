// The launch end to end on real Wine: the real main window (offscreen), a real Enter and
// double-click in the zone list, and the stand-in game in a copy of the booted prefix,
// showing its window on an Xvfb display of the test's own.
#include "WineHelperFixture.h"
#include "app/MainWindow.h"
#include "app/StatusLogView.h"
#include "app/ZoneListView.h"
#include "core/Cp1252.h"
#include "game/Registry.h"
#include "platform/LinuxProcessPriorities.h"
#include "platform/LinuxPrograms.h"
#include "settings/SettingsFile.h"
#include "support/DialogDriver.h"
#include "support/FakeClock.h"
#include "support/FakeMessageBoxes.h"
#include "support/ListClicks.h"
#include "support/ThreadNices.h"
#include "wine/PrefixRegistry.h"
#include "zonelists/ChatChannelsWindow.h"
#include "zonelists/PasswordListWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include <sys/resource.h>

using namespace zonarium;
using namespace zonarium::test;
using namespace Qt::StringLiterals;

namespace {

const QString Thorn = QString(QChar(0xFE));

class WineLaunchTest : public WineHelperTest
{
protected:
    void SetUp() override
    {
        WineHelperTest::SetUp();
        m_game = m_folder.file(u"Sub Space Game"_s);
        ASSERT_TRUE(QDir().mkpath(m_game));
        for (const QString& name : {u"subspace.exe"_s, u"subspace.bin"_s}) {
            ASSERT_TRUE(QFile::copy(u"" ZONARIUM_STANDIN "/"_s + name, m_game + u'/' + name));
        }
        // The window starts the game with the program's own environment.
        m_oldEnvironment = QProcessEnvironment::systemEnvironment();
        qputenv("WINEPREFIX", QFile::encodeName(m_prefix));
        qputenv("DISPLAY", m_display.name().toLatin1());
        qputenv("WINEDEBUG", "-all");
        writeSettings();
        setSettingsFilePathOverride(m_folder.file(u"Zonarium.ini"_s));
        startWindow();
    }
    // The real window over the settings file, as the program starts it.
    void startWindow()
    {
        m_window.reset();
        Platform platform;
        platform.messageBoxes = std::make_unique<FakeMessageBoxes>();
        platform.clock = std::make_unique<FakeClock>();
        platform.programs = std::make_unique<LinuxPrograms>();
        platform.processes = std::make_unique<LinuxProcessPriorities>(m_prefix);
        platform.quit = [](int) {};
        m_window = std::make_unique<MainWindow>(std::move(platform));
        m_window->start();
        m_list = m_window->findChild<ZoneListView*>(u"zoneList"_s);
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        setSettingsFilePathOverride(QString());
        WineHelperTest::TearDown();
        for (const char* name : {"WINEPREFIX", "DISPLAY", "WINEDEBUG"}) {
            const QString old = m_oldEnvironment.value(QString::fromLatin1(name));
            if (m_oldEnvironment.contains(QString::fromLatin1(name))) {
                qputenv(name, old.toLocal8Bit());
            } else {
                qunsetenv(name);
            }
        }
    }
    void writeSettings() const
    {
        const auto zone = [](const QString& name, const QString& address, const QString& port,
                             const QString& description) {
            return QStringList{u"---"_s, name, address, port, description, u"False"_s}.join(Thorn);
        };
        // The file keeps a port as a signed 16-bit number: -25536 is port 40000.
        const QStringList lines = {
            u"[Misc]"_s,
            u"SubSpace Path="_s + m_game + u'/',
            u"WarningGiven=True"_s,
            u"LaunchSleep=10"_s,
            // High and Idle for the game, Idle and Normal for the program: each switch shows.
            u"[Priorities]"_s,
            u"SubSpacePriorityInZone=128"_s,
            u"SubSpacePriorityNotInZone=64"_s,
            u"OurAppPriorityInZone=64"_s,
            u"OurAppPriorityNotInZone=32"_s,
            u"EnablePriorities="_s + (m_enablePriorities ? u"True"_s : u"False"_s),
            u"[Zones]"_s,
            u"Zone1="_s + zone(u"Alpha"_s, u"10.0.0.5"_s, u"-25536"_s, u"Fast action"_s),
            u"Zone2="_s + zone(u"Beta Zone"_s, u"10.0.0.6"_s, u"5000"_s, u"Caf\u00E9"_s),
            u"Zone3="_s + zone(u"Gamma"_s, u"10.0.0.7"_s, u"6000"_s, QString()),
            u"NumZones=3"_s,
            u"[Password List]"_s,
            u"PlayerName0=Nobody"_s,
            u"PlayerPassword0=none"_s,
            u"ZoneName0=[All zones]"_s,
            u"PlayerName1=Ann"_s,
            u"PlayerPassword1=alpha pw"_s,
            u"ZoneName1=alpha"_s,
            u"PlayerName2=J\u00F6rg"_s,
            u"PlayerPassword2=beta pw"_s,
            u"ZoneName2=the beta zone"_s,
            u"PLZCount=2"_s,
            u"[Chat Channels List]"_s,
            u"ChatChannel0=all"_s,
            u"ZoneName0=[All zones]"_s,
            u"ChatChannel1=alphachat"_s,
            u"ZoneName1=alpha"_s,
            u"CLZCount=1"_s,
        };
        QFile file(m_folder.file(u"Zonarium.ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeCp1252(QString(lines.join(u"\r\n"_s) + u"\r\n"_s)));
    }
    QStringList statusLines() const
    {
        const auto* log = m_window->findChild<StatusLogView*>(u"statusLog"_s);
        QStringList lines;
        for (int i = 0; log != nullptr && i < log->count(); ++i) {
            lines << log->text(i);
        }
        return lines;
    }
    // Waits for the launch to press Enter in the game (or give up); the window goes on
    // processing events meanwhile.
    bool waitForStatus(const QString& line, int times)
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = statusLines();
                return lines.filter(line).size() >= times ||
                       !lines.filter(u"did not appear"_s).isEmpty();
            },
            120000);
    }
    // The lines of the stand-in's record from the first to before the last, as one text so
    // that a failure shows them whole.
    std::string record(qsizetype first, qsizetype count,
                       const QString& name = u"standin-record.txt"_s) const
    {
        QFile file(m_game + u'/' + name);
        const QList<QByteArray> lines =
            file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
        return lines.mid(first, count).join('\n').toStdString();
    }
    std::string expectedStart(const QByteArray& favorites, const QByteArray& name,
                              const QByteArray& password, const QByteArray& chat) const
    {
        const QByteArray folder = "Z:" + QString(m_game).replace(u'/', u'\\').toUtf8();
        return QList<QByteArray>{"folder " + folder.toHex(),
                                 "favorite " + favorites.toHex(),
                                 "PlayerName 1 " + QByteArray(name + '\0').toHex(),
                                 "PlayerPassword 1 " + QByteArray(password + '\0').toHex(),
                                 "ChatName 1 " + QByteArray(chat + '\0').toHex(),
                                 "enter"}
            .join('\n')
            .toStdString();
    }

    QString m_game;
    bool m_enablePriorities = false;
    QProcessEnvironment m_oldEnvironment;
    std::unique_ptr<MainWindow> m_window;
    ZoneListView* m_list = nullptr;
};

TEST_F(WineLaunchTest, EnterThenDoubleClickStartTheGameIntoEachZone)
{
    m_list->setFocus();
    m_list->setCurrentIndex(m_list->model()->index(0, 0));
    QTest::keyClick(m_list, Qt::Key_Return);
    ASSERT_TRUE(waitForStatus(u"Sent Enter to the game"_s, 1))
        << statusLines().join(u'\n').toStdString();
    ASSERT_EQ(statusLines().filter(u"Sent Enter to the game"_s).size(), 1);
    EXPECT_EQ(record(0, 6), expectedStart("Alpha,10.0.0.5, 40000 \r\n#Fast action\r\n", "Ann",
                                          "alpha pw", "?chat=alphachat"));
    // The first game goes on writing to its record under another name.
    ASSERT_TRUE(QFile::rename(m_game + u"/standin-record.txt"_s, m_game + u"/first.txt"_s));

    // Another zone while the first game runs: it is closed, and the new one reads the new
    // zone's values.
    test::doubleClick(m_list->viewport(),
                      m_list->visualRect(m_list->model()->index(1, 0)).center());
    ASSERT_TRUE(waitForStatus(u"Sent Enter to the game"_s, 2))
        << statusLines().join(u'\n').toStdString();
    EXPECT_EQ(record(5, -1, u"first.txt"_s), "enter\nclose\nended\n");
    EXPECT_EQ(record(0, 6), expectedStart("Beta Zone,10.0.0.6, 5000 \r\n#Caf\xe9\r\n", "J\xf6rg",
                                          "beta pw", "?chat=all"));
    for (const QString& line : statusLines()) {
        EXPECT_FALSE(line.contains(u"pw"_s)) << line.toStdString();
    }

    // The name the game stored as it entered the zone is what the program reads, every byte
    // of it, the game's NUL included.
    qint32 type = 0;
    RegistryValue value;
    ASSERT_EQ(getRegistryValue(*openGameRegistry(), HKEY_CURRENT_USER_ROOT,
                               u"Software\\Virgin\\SubSpace\\Dialog"_s, u"PlayerName"_s, type,
                               value),
              0);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(value, RegistryValue(u"J\u00f6rg in zone"_s + QChar(0)));
}

// What a player does: a new row in each per-zone window, typed in by hand, for the zone Gamma.
template <typename Window> Window* openWithNewRow(MainWindow& main, const char* entry)
{
    main.findChild<QAction*>(QString::fromLatin1(entry))->trigger();
    auto* window = main.findChild<Window*>();
    if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
        return nullptr;
    }
    // Showing the named last row appends the trailing blank row, which takes the new zone.
    auto* zoneList = test::FindControl<QListWidget>(*window, "zoneList");
    zoneList->setCurrentRow(zoneList->count() - 1);
    zoneList->setCurrentRow(zoneList->count() - 1);
    QTest::keyClicks(test::FindControl<QLineEdit>(*window, "zoneNameEdit"), u"gamma"_s);
    return window;
}

TEST_F(WineLaunchTest, AccountAndChannelTypedIntoTheWindowsReachTheGameAndSurviveARestart)
{
    auto* passwords = openWithNewRow<PasswordListWindow>(*m_window, "actionPasswordList");
    ASSERT_NE(passwords, nullptr);
    const test::DialogDriver passwordList(*passwords);
    QTest::keyClicks(passwordList.control<QComboBox>("playerNameBox")->lineEdit(), u"Gus"_s);
    QTest::keyClicks(passwordList.control<QComboBox>("playerPasswordBox")->lineEdit(),
                     u"gamma pw"_s);
    passwordList.click("closeButton");
    auto* channels = openWithNewRow<ChatChannelsWindow>(*m_window, "actionChatChannelsList");
    ASSERT_NE(channels, nullptr);
    const test::DialogDriver channelList(*channels);
    QTest::keyClicks(channelList.control<QComboBox>("chatChannelBox")->lineEdit(), u"gammachat"_s);
    channelList.click("closeButton");

    m_list->setFocus();
    m_list->setCurrentIndex(m_list->model()->index(2, 0));
    QTest::keyClick(m_list, Qt::Key_Return);
    ASSERT_TRUE(waitForStatus(u"Sent Enter to the game"_s, 1))
        << statusLines().join(u'\n').toStdString();
    EXPECT_EQ(record(0, 6), expectedStart("Gamma,10.0.0.7, 6000 \r\n#\r\n", "Gus", "gamma pw",
                                          "?chat=gammachat"));

    // Saved at close and read at the next start.
    m_window->saveSettings();
    startWindow();
    const PerZoneTables& tables = m_window->perZone();
    const int passwordRow = tables.findZonePasswordRow(u"Gamma"_s);
    ASSERT_GT(passwordRow, 0);
    EXPECT_EQ(tables.zonePasswords(passwordRow).playerName, u"Gus"_s);
    EXPECT_EQ(tables.zonePasswords(passwordRow).playerPassword, u"gamma pw"_s);
    const int channelRow = tables.findZoneChannelRow(u"Gamma"_s);
    ASSERT_GT(channelRow, 0);
    EXPECT_EQ(tables.zoneChannels(channelRow).chatChannel, u"gammachat"_s);
}

class WinePrioritiesTest : public WineLaunchTest
{
protected:
    void SetUp() override
    {
        m_enablePriorities = true;
        WineLaunchTest::SetUp();
        // Counted after the window's own tick has run.
        QObject::connect(m_window->findChild<QTimer*>(u"priorityTimer"_s), &QTimer::timeout,
                         [this] { ++m_ticks; });
    }
    // Whether every thread of the process got the nice value, and within two ticks of the
    // timer since the test last changed the game's state.
    bool everyThreadAt(qint64 process, int nice)
    {
        const bool reached = QTest::qWaitFor(
            [&] {
                const std::multiset<int> nices = ThreadNices(process);
                return !nices.empty() && nices.count(nice) == nices.size();
            },
            30000);
        EXPECT_LE(m_ticks, 2);
        return reached;
    }

    int m_ticks = 0;
};

TEST_F(WinePrioritiesTest, GameAndProgramFollowTheGameIntoAndOutOfAZone)
{
    const qint64 program = QCoreApplication::applicationPid();
    m_list->setFocus();
    m_list->setCurrentIndex(m_list->model()->index(0, 0));
    QTest::keyClick(m_list, Qt::Key_Return);
    ASSERT_TRUE(waitForStatus(u"Sent Enter to the game"_s, 1))
        << statusLines().join(u'\n').toStdString();
    m_ticks = 0;
    const std::optional<qint64> game = LinuxProcessPriorities(m_prefix).findGameProcess();
    ASSERT_TRUE(game.has_value());
    // The stand-in's own threads stand for the game's sound and drawing threads.
    ASSERT_GT(ThreadNices(*game).size(), 1u);

    // In the zone: the game High on every thread, the program Idle on every thread.
    EXPECT_TRUE(everyThreadAt(*game, -10));
    EXPECT_TRUE(everyThreadAt(program, 19));

    // Back at the menus: the game Idle, the program Normal.
    const quint64 window = client().findWindow(GameWindowClass, GameWindowTitle);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(client().pressEnter(window));
    m_ticks = 0;
    EXPECT_TRUE(everyThreadAt(*game, 19));
    EXPECT_TRUE(everyThreadAt(program, 0));

    // Into the zone again, then the game closed from there: only the program changes.
    ASSERT_TRUE(client().pressEnter(window));
    m_ticks = 0;
    EXPECT_TRUE(everyThreadAt(*game, -10));
    EXPECT_TRUE(everyThreadAt(program, 19));
    ASSERT_TRUE(client().closeWindow(window));
    m_ticks = 0;
    EXPECT_TRUE(everyThreadAt(program, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ThreadNices(*game).empty(); }, 30000));
    EXPECT_TRUE(statusLines().filter(u"priority"_s).isEmpty())
        << statusLines().join(u'\n').toStdString();
}

} // namespace
