// The launch's steps and waits against a game side of fakes: real files in a temporary game
// folder, fake message boxes and program starts, a window that appears when the test says.
#include "game/Registry.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakePrograms.h"
#include "support/TempFolder.h"
#include "wine/GameLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace zonarium;
using namespace zonarium::test;
using namespace std::chrono_literals;

namespace {

// Every call of the launch on the Windows side, in order, registry writes included.
class FakeGameSide final : public GameSide, public RegistryStore
{
public:
    quint64 window = 0;
    bool running = false;
    QStringList log;

    quint64 findGameWindow() override { return window; }
    bool closeWindow(quint64 closed) override
    {
        log << QStringLiteral("close %1").arg(closed);
        window = 0;
        return true;
    }
    bool pressEnter(quint64 pressed) override
    {
        log << QStringLiteral("enter %1").arg(pressed);
        return true;
    }
    bool gameRunning() override { return running; }
    RegistryStore& registry() override { return *this; }
    bool query(const QString&, const QString&, qint32&, QByteArray&) override { return false; }
    bool set(const QString& key, const QString& name, qint32 type, const QByteArray& data) override
    {
        log << key.section(u'\\', -1) + u' ' + name + u'=' + QString::fromLatin1(data) +
                   QStringLiteral(" (%1)").arg(type);
        return true;
    }
    bool createKey(const QString&) override { return true; }
};

class GameLauncherTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        arrangeGame();
        m_perZone.ZonePasswords(0) = {QStringLiteral("Default"), QStringLiteral("pw0"), {}};
        m_perZone.ZoneChannels(0) = {QStringLiteral("all"), {}};
        QObject::connect(&m_launcher, &GameLauncher::status,
                         [this](const QString& line) { m_status << line; });
    }
    // A game folder with subspace.exe, set as the SubSpace folder, and wine on the PATH.
    void arrangeGame()
    {
        ASSERT_TRUE(QDir().mkpath(m_game));
        QFile exe(m_game + QStringLiteral("/subspace.exe"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        m_folderSetting = m_game;
        m_programs.addProgram(QStringLiteral("wine"), QStringLiteral("/usr/bin/wine"));
    }
    QString launch(LaunchMode mode, std::optional<ZoneRecord> zone = alpha(), qint32 sleep = 0)
    {
        return m_launcher.launch({mode, std::move(zone), m_folderSetting, {}, sleep}, m_perZone);
    }
    static ZoneRecord alpha()
    {
        return {QStringLiteral("10.0.0.5"),    40000, QStringLiteral("Alpha"),
                QStringLiteral("Fast action"), {},    false};
    }
    QByteArray favorites() const
    {
        QFile file(m_game + QStringLiteral("/Favorite.lst"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    bool waitUntilDone() const
    {
        return QTest::qWaitFor([this] { return !m_launcher.waiting(); }, 5000);
    }

    TempFolder m_folder;
    const QString m_game = m_folder.file(QStringLiteral("Sub Space"));
    QString m_folderSetting;
    FakeGameSide m_side;
    FakeMessageBoxes m_boxes;
    FakePrograms m_programs;
    PerZoneTables m_perZone;
    GameLauncher m_launcher{m_side, m_boxes, m_programs, nullptr, {10ms, 200ms, 200ms}};
    QStringList m_status;
};

TEST_F(GameLauncherTest, GoToZoneWritesTheZoneClosesTheGameConfiguresStartsAndPressesEnter)
{
    m_perZone.PLZCount = 2;
    m_perZone.ZonePasswords(1) = {QStringLiteral("Ann"), QStringLiteral("a1"),
                                  QStringLiteral("alpha and beta")};
    m_perZone.ZonePasswords(2) = {QStringLiteral("Bob"), QStringLiteral("b2"),
                                  QStringLiteral("ALPHA")};
    m_perZone.CLZCount = 1;
    m_perZone.ZoneChannels(1) = {QString(), QStringLiteral("the alpha zone")};
    m_side.window = 7;
    launch(LaunchMode::GoToZone, alpha(), 3);

    EXPECT_EQ(favorites(), QByteArray("Alpha,10.0.0.5, 40000 \r\n#Fast action\r\n"));
    // The old game is closed before anything the new one reads is written.
    ASSERT_EQ(m_side.log, QStringList{QStringLiteral("close 7")});
    EXPECT_TRUE(m_programs.started().empty());
    m_side.window = 9; // the new game's window, once it is started
    ASSERT_TRUE(waitUntilDone());
    // Row 0 first, then the lower of the two matching rows over it; an empty channel is "?chat=".
    EXPECT_EQ(
        m_side.log,
        (QStringList{QStringLiteral("close 7"), QStringLiteral("Dialog PlayerName=Default (1)"),
                     QStringLiteral("Dialog PlayerPassword=pw0 (1)"),
                     QStringLiteral("Dialog PlayerName=Ann (1)"),
                     QStringLiteral("Dialog PlayerPassword=a1 (1)"),
                     QStringLiteral("Messages ChatName=?chat=all (1)"),
                     QStringLiteral("Messages ChatName=?chat= (1)"), QStringLiteral("enter 9")}));
    ASSERT_EQ(m_programs.started().size(), 1u);
    EXPECT_EQ(m_programs.started()[0].program, QStringLiteral("wine"));
    EXPECT_EQ(m_programs.started()[0].arguments,
              QStringList{m_game + QStringLiteral("/subspace.exe")});
    EXPECT_EQ(m_programs.started()[0].workingFolder, m_game);
    EXPECT_EQ(m_status, (QStringList{QStringLiteral("Closing the running game"),
                                     QStringLiteral("Starting SubSpace"),
                                     QStringLiteral("Waiting for the game window"),
                                     QStringLiteral("Sent Enter to the game")}));
    EXPECT_TRUE(m_boxes.asked().empty());
}

TEST_F(GameLauncherTest, WithoutAMatchTheDefaultsAreWrittenAndNoEnterIsSentInModeOne)
{
    m_perZone.PLZCount = 1;
    m_perZone.ZonePasswords(1) = {QStringLiteral("Ann"), QStringLiteral("a1"),
                                  QStringLiteral("beta")};
    launch(LaunchMode::WithZone);
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(m_side.log, (QStringList{QStringLiteral("Dialog PlayerName=Default (1)"),
                                       QStringLiteral("Dialog PlayerPassword=pw0 (1)"),
                                       QStringLiteral("Messages ChatName=?chat=all (1)")}));
    EXPECT_EQ(m_programs.started().size(), 1u);
    EXPECT_EQ(m_status, QStringList{QStringLiteral("Starting SubSpace")});
}

TEST_F(GameLauncherTest, ANamelessZoneGetsTheDefaultsNotTheFirstRow)
{
    m_perZone.PLZCount = 1;
    m_perZone.ZonePasswords(1) = {QStringLiteral("Ann"), QStringLiteral("a1"),
                                  QStringLiteral("beta")};
    m_perZone.CLZCount = 1;
    m_perZone.ZoneChannels(1) = {QStringLiteral("beta-chat"), QStringLiteral("beta")};
    for (const QString& name : {QString(), QStringLiteral("  ")}) {
        m_side.log.clear();
        ZoneRecord zone = alpha();
        zone.Name = name;
        launch(LaunchMode::WithZone, zone);
        ASSERT_TRUE(waitUntilDone());
        EXPECT_EQ(m_side.log, (QStringList{QStringLiteral("Dialog PlayerName=Default (1)"),
                                           QStringLiteral("Dialog PlayerPassword=pw0 (1)"),
                                           QStringLiteral("Messages ChatName=?chat=all (1)")}))
            << '"' << name.toStdString() << '"';
    }
}

TEST_F(GameLauncherTest, GameOnlyStartsTheGameAndTouchesNothingElse)
{
    m_side.window = 7;
    launch(LaunchMode::GameOnly);
    EXPECT_FALSE(m_launcher.waiting());
    EXPECT_TRUE(m_side.log.isEmpty());
    EXPECT_EQ(favorites(), QByteArray("(none)"));
    EXPECT_EQ(m_programs.started().size(), 1u);
}

TEST_F(GameLauncherTest, EmptyZoneQuestion)
{
    const ZoneRecord empty{{}, 5000, QStringLiteral("Nowhere"), {}, {}, false};
    struct Case
    {
        std::optional<ZoneRecord> zone;
        MsgResult answer;
        QByteArray file;
    };
    for (const Case& c : {Case{empty, MsgResult::No, "old"},
                          Case{empty, MsgResult::Yes, "Nowhere,, 5000 \r\n#\r\n"},
                          Case{std::nullopt, MsgResult::Yes, ""}}) {
        QFile old(m_game + QStringLiteral("/Favorite.lst"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        m_boxes.setNextAnswer(c.answer);
        launch(LaunchMode::WithZone, c.zone);
        ASSERT_TRUE(waitUntilDone());
        EXPECT_EQ(favorites(), c.file);
        const MsgBoxRequest& asked = m_boxes.asked().back();
        EXPECT_EQ(asked.text, QStringLiteral("You don't have any zones in the list.\rAre you "
                                             "sure you want to create empty Favorite.lst file ?"));
        EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
        EXPECT_EQ(asked.defaultButton, 1);
    }
    // Whatever the answer, the game is configured and started.
    EXPECT_EQ(m_programs.started().size(), 3u);
}

TEST_F(GameLauncherTest, FailedOpenAsksRetryOrCancel)
{
    // A folder in the file's place: no open for writing succeeds, whoever runs the test.
    const QString blocked = m_game + QStringLiteral("/Favorite.lst");
    ASSERT_TRUE(QDir().mkpath(blocked));
    m_boxes.setNextAnswer(MsgResult::Retry);
    m_boxes.setNextAnswer(MsgResult::Cancel);
    launch(LaunchMode::GoToZone);
    ASSERT_EQ(m_boxes.asked().size(), 2u);
    EXPECT_TRUE(m_boxes.asked()[0].text.startsWith(blocked + u'\r'));
    EXPECT_GT(m_boxes.asked()[0].text.size(), blocked.size() + 1);
    EXPECT_EQ(m_boxes.asked()[0].buttons, MsgButtons::RetryCancel);
    EXPECT_FALSE(m_launcher.waiting());
    EXPECT_TRUE(m_side.log.isEmpty());
    EXPECT_TRUE(m_programs.started().empty());

    // A retry after the obstacle went is judged by its own outcome.
    m_boxes.setNextAnswer(MsgResult::Retry);
    m_boxes.whileShown([&] { QDir(blocked).removeRecursively(); });
    launch(LaunchMode::WithZone);
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(m_boxes.asked().size(), 3u);
    EXPECT_EQ(favorites(), QByteArray("Alpha,10.0.0.5, 40000 \r\n#Fast action\r\n"));
    EXPECT_EQ(m_programs.started().size(), 1u);
}

TEST_F(GameLauncherTest, MissingThingsAreReportedInEveryModeAndNothingRuns)
{
    struct Case
    {
        const char* what;
        std::function<void(GameLauncherTest&)> arrange;
        QString expected;
    };
    const Case cases[] = {
        {"no folder set", [](GameLauncherTest& t) { t.m_folderSetting = QString(); },
         QStringLiteral("Options > SubSpace Path...")},
        {"no subspace.exe",
         [](GameLauncherTest& t) { QFile::remove(t.m_game + QStringLiteral("/subspace.exe")); },
         QStringLiteral("Options > SubSpace Path...")},
        {"no wine", [](GameLauncherTest& t) { t.m_programs = FakePrograms(); },
         QStringLiteral("\"wine\"")},
    };
    for (const Case& c : cases) {
        for (const LaunchMode mode :
             {LaunchMode::GoToZone, LaunchMode::WithZone, LaunchMode::GameOnly}) {
            SCOPED_TRACE(c.what);
            arrangeGame();
            c.arrange(*this);
            const std::size_t before = m_boxes.asked().size();
            launch(mode);
            ASSERT_EQ(m_boxes.asked().size(), before + 1);
            EXPECT_TRUE(m_boxes.asked().back().text.contains(c.expected));
            EXPECT_FALSE(m_launcher.waiting());
            EXPECT_EQ(favorites(), QByteArray("(none)"));
            EXPECT_TRUE(m_side.log.isEmpty());
            EXPECT_TRUE(m_programs.started().empty());
        }
    }
}

TEST_F(GameLauncherTest, GivesUpWhenNoWindowAppears)
{
    launch(LaunchMode::GoToZone);
    EXPECT_TRUE(m_launcher.waiting());
    // The wait leaves the event loop free: other timers run meanwhile.
    bool otherTimerRan = false;
    QTimer::singleShot(20, [&] { otherTimerRan = true; });
    ASSERT_TRUE(waitUntilDone());
    EXPECT_TRUE(otherTimerRan);
    EXPECT_EQ(m_status.last(), QStringLiteral("The game window did not appear within 0.2 s"));
    EXPECT_FALSE(m_side.log.join(u' ').contains(QStringLiteral("enter")));
}

TEST_F(GameLauncherTest, ClosedGameIsAwaitedUntilItsProcessEnds)
{
    m_side.window = 7;
    m_side.running = true;
    launch(LaunchMode::WithZone);
    QTest::qWait(50);
    // Still ending: nothing the new game reads is written yet.
    EXPECT_EQ(m_side.log, QStringList{QStringLiteral("close 7")});
    m_side.running = false;
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(m_side.log.size(), 4);
    EXPECT_EQ(m_programs.started().size(), 1u);
}

TEST_F(GameLauncherTest, SecondLaunchTakesOverFromOneStillWaiting)
{
    launch(LaunchMode::GoToZone);
    ASSERT_TRUE(m_launcher.waiting());
    ZoneRecord beta = alpha();
    beta.Name = QStringLiteral("Beta");
    launch(LaunchMode::GoToZone, beta);
    m_side.window = 5;
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(favorites(), QByteArray("Beta,10.0.0.5, 40000 \r\n#Fast action\r\n"));
    // One Enter for the one window, from the launch that took over.
    EXPECT_EQ(m_side.log.filter(QStringLiteral("enter")), QStringList{QStringLiteral("enter 5")});
    EXPECT_EQ(m_programs.started().size(), 2u);
}

} // namespace

namespace {

// A /proc of one process: its comm, its command line and its environment.
bool RunningIn(const QByteArray& comm, const QByteArray& cmdline, const QByteArray& environ)
{
    TempFolder proc;
    const QString process = proc.file(QStringLiteral("4242"));
    QDir().mkpath(process);
    QDir().mkpath(proc.file(QStringLiteral("self")));
    for (const auto& [name, bytes] :
         {std::pair{"comm", comm}, std::pair{"cmdline", cmdline}, std::pair{"environ", environ}}) {
        QFile file(process + u'/' + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    return GameProcessRunning(QStringLiteral("/games/prefix"), proc.path());
}

TEST(GameProcessRunning, FindsTheGameOfThePrefixByCommOrCommandLine)
{
    const QByteArray ours = QByteArray("HOME=/h\0WINEPREFIX=/games/prefix/\0", 34);
    EXPECT_TRUE(RunningIn("subspace.bin\n", "", ours));
    EXPECT_TRUE(RunningIn("wine-preloader\n", QByteArray("Z:\\g\\SubSpace.BIN\0-x\0", 21), ours));
    EXPECT_FALSE(RunningIn("subspace.exe\n", QByteArray("Z:\\g\\subspace.exe\0", 18), ours));
    EXPECT_FALSE(RunningIn("subspace.bin\n", "", QByteArray("WINEPREFIX=/other\0", 18)));
}

} // namespace
