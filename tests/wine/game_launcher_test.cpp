// The launch's steps and waits against a game side of fakes: real files in a temporary game
// folder, fake message boxes and program starts, a window that appears when the test says.
#include "game/Registry.h"
#include "platform/LinuxPrograms.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakePrograms.h"
#include "support/TempFolder.h"
#include "wine/GameLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

using namespace zonarium;
using namespace zonarium::test;
using namespace std::chrono_literals;

namespace {

// Every call of the launch on the Windows side, in order, registry writes included. Answers
// come from the event loop, as Wine's do. The game's window appears once a game was started.
class FakeGameSide final : public GameSide
{
public:
    // The fake only borrows the program list, so that list has to outlive it. Reading it is how a
    // window can appear as the result of a start.
    explicit FakeGameSide(const FakePrograms& programs) : m_programs(programs) {}

    // Windows that exist whether or not a game was started. closeWindow takes its window out of
    // here unless closeIgnored is set.
    QList<quint64> windows;
    // Zero means that no window ever appears after a start.
    quint64 startedWindow = 0;
    // Set apart from the windows on purpose: a game can have lost its window and still be ending,
    // or be running while the searches fail.
    bool running = false;
    // How many window searches fail (the helper did not answer) before they work again.
    int failingSearches = 0;
    // The window stays in the list, but closeWindow still answers true, so the launch can learn
    // that the close failed only by looking again.
    bool closeIgnored = false;
    bool enterRefused = false;
    // The registry value at which writeRegistry stops, compared by name alone without its key.
    QString refusedValue;
    // Runs inside closeWindow before the window leaves the list, which lets a test look at the
    // game folder at that very moment.
    std::function<void()> onClose;
    QStringList log;

    void findGameWindows(QObject* context, WindowsReply done) override
    {
        // The fields are read when the reply runs, not when the search is asked for, so a change
        // made by a test in between is seen.
        later(context, [this, done] {
            if (failingSearches > 0) {
                --failingSearches;
                return done(std::nullopt);
            }
            QList<quint64> now = windows;
            // Starts add up over a test, so after a first launch this window is also listed while
            // a later launch looks for a game to close. The window goes into the copy only, and
            // closeWindow cannot remove it.
            if (startedWindow != 0 && !m_programs.started().empty()) {
                now.append(startedWindow);
            }
            done(now);
        });
    }
    void closeWindow(quint64 window, QObject* context, DoneReply done) override
    {
        log << QStringLiteral("close %1").arg(window);
        if (onClose) {
            onClose();
        }
        if (!closeIgnored) {
            windows.removeAll(window);
        }
        later(context, [done] { done(true); });
    }
    void pressEnter(quint64 window, QObject* context, DoneReply done) override
    {
        log << QStringLiteral("enter %1").arg(window);
        // The line is logged even when Enter is refused: the log holds attempts, not successes.
        later(context, [this, done] { done(!enterRefused); });
    }
    void writeRegistry(const std::vector<RegistryWrite>& writes, QObject* context,
                       std::function<void(QString)> done) override
    {
        QString failed;
        // Writes before the refused one stay in the log, and those after it are not tried. For a
        // key ending in \Dialog and the name PlayerPassword the reply is "Dialog\PlayerPassword";
        // an empty reply means that all were stored.
        for (const RegistryWrite& write : writes) {
            if (write.name == refusedValue) {
                failed = write.key.section(u'\\', -1) + u'\\' + write.name;
                break;
            }
            log << write.key.section(u'\\', -1) + u' ' + write.name + u'=' + write.value;
        }
        later(context, [done, failed] { done(failed); });
    }
    bool gameProcessRunning() override { return running; }

private:
    static void later(QObject* context, std::function<void()> reply)
    {
        // A zero timer runs on a later pass of the event loop, never inside the call that asked.
        // Qt drops it if the context object is destroyed first, so no reply reaches an object that
        // is gone.
        QTimer::singleShot(0, context, std::move(reply));
    }
    const FakePrograms& m_programs;
};

// Gives each test a fresh game folder, fakes and a launcher, and gathers the launcher's signals
// for comparison. The members are public because a plain TEST below borrows alpha().
class GameLauncherTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        arrangeGame();
        // Row 0 holds the defaults. Tests add zone rows from 1 on and set the matching count.
        m_perZone.zonePasswords(0) = {QStringLiteral("Default"), QStringLiteral("pw0"), {}};
        m_perZone.zoneChannels(0) = {QStringLiteral("all"), {}};
        QObject::connect(&m_launcher, &GameLauncher::status,
                         [this](const QString& line) { m_status << line; });
        // Only success or failure is kept; what the player is told is checked through the boxes
        // and status lines.
        QObject::connect(&m_launcher, &GameLauncher::finished,
                         [this](bool succeeded, const QString&) { m_outcomes << succeeded; });
        m_launcher.setErrorOutputFile(m_folder.file(QStringLiteral("errors.log")));
    }
    // A game folder with subspace.exe, set as the SubSpace folder, and wine on the PATH.
    void arrangeGame()
    {
        ASSERT_TRUE(QDir().mkpath(m_game));
        QFile exe(m_game + QStringLiteral("/subspace.exe"));
        // The file is created empty, which is enough for a launch to find it. The test that needs
        // a 32-bit or 64-bit game writes its own header over it.
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        m_folderSetting = m_game;
        m_programs.addProgram(QStringLiteral("wine"), QStringLiteral("/usr/bin/wine"));
    }
    // The zone defaults to alpha(); passing std::nullopt explicitly launches with no zone at all,
    // which is a different case from a zone with an empty address.
    QString launch(LaunchMode mode, std::optional<ZoneRecord> zone = alpha(), qint32 sleep = 0)
    {
        return m_launcher.launch({mode, std::move(zone), m_folderSetting, {}, sleep}, m_perZone);
    }
    static ZoneRecord alpha()
    {
        return {QStringLiteral("10.0.0.5"),    40000, QStringLiteral("Alpha"),
                QStringLiteral("Fast action"), {},    false};
    }
    void writeFavorites(const QByteArray& bytes)
    {
        QFile old(m_game + QStringLiteral("/Favorite.lst"));
        // Opening for writing truncates, so the file holds exactly these bytes. It is closed on
        // return, before any launch reads or replaces it.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(bytes);
    }
    QByteArray favorites() const
    {
        QFile file(m_game + QStringLiteral("/Favorite.lst"));
        // The marker tells a missing file from an empty one, since an empty Favorite.lst is a
        // valid result of one launch.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    bool waitUntilDone() const
    {
        // Runs the event loop while it waits, without which no fake reply or timer of the launch
        // would arrive. False means the launch was still waiting after 5 seconds.
        return QTest::qWaitFor([this] { return !m_launcher.waiting(); }, 5000);
    }
    QString lastBox() const
    {
        return m_boxes.asked().empty() ? QString() : m_boxes.asked().back().text;
    }

    TempFolder m_folder;
    // The space in the name shows that the path reaches wine as one argument. This is built from
    // m_folder, so it has to be declared after it.
    const QString m_game = m_folder.file(QStringLiteral("Sub Space"));
    QString m_folderSetting;
    FakePrograms m_programs;
    // Declared after m_programs, to which it keeps a reference.
    FakeGameSide m_side{m_programs};
    FakeMessageBoxes m_boxes;
    PerZoneTables m_perZone;
    // Holds references to the three fakes above and so comes after them. With times this short, a
    // launch that gives up does so well within the 5 seconds of waitUntilDone.
    GameLauncher m_launcher{m_side, m_boxes, m_programs, nullptr, {10ms, 200ms, 200ms}};
    QStringList m_status;
    QList<bool> m_outcomes;
};

TEST_F(GameLauncherTest, GoToZoneClosesTheGameConfiguresWritesStartsAndPressesEnter)
{
    // The count leaves out row 0, so 2 puts rows 1 and 2 in use. Both match "Alpha": a row matches
    // when its text contains the zone name in any letter case, and row 1 wins.
    m_perZone.plzCount = 2;
    m_perZone.zonePasswords(1) = {QStringLiteral("Ann"), QStringLiteral("a1"),
                                  QStringLiteral("alpha and beta")};
    m_perZone.zonePasswords(2) = {QStringLiteral("Bob"), QStringLiteral("b2"),
                                  QStringLiteral("ALPHA")};
    m_perZone.clzCount = 1;
    // The row matches but its channel is empty, which must still replace the default "all" rather
    // than count as no match.
    m_perZone.zoneChannels(1) = {QString(), QStringLiteral("the alpha zone")};
    writeFavorites("old");
    m_side.windows = {7};
    m_side.startedWindow = 9;
    // The old game is closed before anything the new one reads is written.
    QByteArray favoritesAtClose;
    m_side.onClose = [&] { favoritesAtClose = favorites(); };
    launch(LaunchMode::GoToZone, alpha(), 3);
    ASSERT_TRUE(waitUntilDone());

    EXPECT_EQ(favoritesAtClose, QByteArray("old"));
    // Name, address and port on one line, the description after "#" on the next, each ended by CR
    // LF. The spaces around the port are part of the format.
    EXPECT_EQ(favorites(), QByteArray("Alpha,10.0.0.5, 40000 \r\n#Fast action\r\n"));
    // Row 0 first, then the lower of the two matching rows over it; an empty channel is "?chat=".
    EXPECT_EQ(m_side.log,
              (QStringList{QStringLiteral("close 7"), QStringLiteral("Dialog PlayerName=Default"),
                           QStringLiteral("Dialog PlayerPassword=pw0"),
                           QStringLiteral("Dialog PlayerName=Ann"),
                           QStringLiteral("Dialog PlayerPassword=a1"),
                           QStringLiteral("Messages ChatName=?chat=all"),
                           QStringLiteral("Messages ChatName=?chat="), QStringLiteral("enter 9")}));
    // An assertion rather than an expectation, because the next lines index the first start.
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
    EXPECT_EQ(m_outcomes, QList<bool>{true});
}

TEST_F(GameLauncherTest, WithoutAMatchTheDefaultsAreWrittenAndNoEnterIsSentInModeOne)
{
    m_perZone.plzCount = 1;
    // "beta" does not contain "Alpha", so this row must be passed over.
    m_perZone.zonePasswords(1) = {QStringLiteral("Ann"), QStringLiteral("a1"),
                                  QStringLiteral("beta")};
    // A window is on offer, so the missing Enter below comes from the mode and not from having
    // nowhere to send it.
    m_side.startedWindow = 9;
    launch(LaunchMode::WithZone);
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(m_side.log, (QStringList{QStringLiteral("Dialog PlayerName=Default"),
                                       QStringLiteral("Dialog PlayerPassword=pw0"),
                                       QStringLiteral("Messages ChatName=?chat=all")}));
    EXPECT_EQ(m_programs.started().size(), 1u);
    // This mode ends with the start: there is no line about waiting for a window.
    EXPECT_EQ(m_status, QStringList{QStringLiteral("Starting SubSpace")});
    EXPECT_EQ(m_outcomes, QList<bool>{true});
}

TEST_F(GameLauncherTest, ANamelessZoneGetsTheDefaultsNotTheFirstRow)
{
    m_perZone.plzCount = 1;
    m_perZone.zonePasswords(1) = {QStringLiteral("Ann"), QStringLiteral("a1"),
                                  QStringLiteral("beta")};
    m_perZone.clzCount = 1;
    m_perZone.zoneChannels(1) = {QStringLiteral("beta-chat"), QStringLiteral("beta")};
    // Every text contains the empty string, so a bare search would match row 1 for a zone without
    // a name. A name of blanks has to be treated the same way.
    for (const QString& name : {QString(), QStringLiteral("  ")}) {
        // The fake collects calls over all launches of a test, so each round needs an empty log.
        m_side.log.clear();
        ZoneRecord zone = alpha();
        zone.name = name;
        launch(LaunchMode::WithZone, zone);
        ASSERT_TRUE(waitUntilDone());
        EXPECT_EQ(m_side.log, (QStringList{QStringLiteral("Dialog PlayerName=Default"),
                                           QStringLiteral("Dialog PlayerPassword=pw0"),
                                           QStringLiteral("Messages ChatName=?chat=all")}))
            << '"' << name.toStdString() << '"';
    }
}

TEST_F(GameLauncherTest, GameOnlyStartsTheGameAndTouchesNothingElse)
{
    // An open game window that this mode must leave alone: the empty log below proves that no
    // close was sent.
    m_side.windows = {7};
    launch(LaunchMode::GameOnly);
    ASSERT_TRUE(waitUntilDone());
    EXPECT_TRUE(m_side.log.isEmpty());
    EXPECT_EQ(favorites(), QByteArray("(none)"));
    EXPECT_EQ(m_programs.started().size(), 1u);
}

TEST_F(GameLauncherTest, EmptyZoneQuestion)
{
    // Name and port are filled in; the empty address alone makes the zone count as empty and
    // brings up the question.
    const ZoneRecord empty{{}, 5000, QStringLiteral("Nowhere"), {}, {}, false};
    struct Case
    {
        std::optional<ZoneRecord> zone;
        MsgResult answer;
        QByteArray file;
    };
    // No keeps the old file. Yes with a record writes it in the usual form with the address left
    // blank, and Yes without a zone truncates the file to nothing.
    for (const Case& c : {Case{empty, MsgResult::No, "old"},
                          Case{empty, MsgResult::Yes, "Nowhere,, 5000 \r\n#\r\n"},
                          Case{std::nullopt, MsgResult::Yes, ""}}) {
        writeFavorites("old");
        m_boxes.setNextAnswer(c.answer);
        launch(LaunchMode::WithZone, c.zone);
        ASSERT_TRUE(waitUntilDone());
        EXPECT_EQ(favorites(), c.file);
        const MsgBoxRequest& asked = m_boxes.asked().back();
        EXPECT_EQ(asked.text, QStringLiteral("You don't have any zones in the list.\nAre you "
                                             "sure you want to create empty Favorite.lst file ?"));
        EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
        EXPECT_EQ(asked.defaultButton, 1);
    }
    // Whatever the answer, the game is configured and started.
    EXPECT_EQ(m_programs.started().size(), 3u);
}

TEST_F(GameLauncherTest, FavoritesThatCannotBeWrittenAskRetryOrCancelAndStartNothing)
{
    // A folder in the file's place: no write succeeds, whoever runs the test.
    const QString blocked = m_game + QStringLiteral("/Favorite.lst");
    ASSERT_TRUE(QDir().mkpath(blocked));
    // Answers are used in the order they were queued: the first failure is retried, fails again,
    // and the second box is cancelled.
    m_boxes.setNextAnswer(MsgResult::Retry);
    m_boxes.setNextAnswer(MsgResult::Cancel);
    launch(LaunchMode::GoToZone);
    ASSERT_TRUE(waitUntilDone());
    ASSERT_EQ(m_boxes.asked().size(), 2u);
    EXPECT_TRUE(m_boxes.asked()[0].text.startsWith(blocked + u'\n'));
    EXPECT_EQ(m_boxes.asked()[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(m_boxes.asked()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(m_programs.started().empty());
    EXPECT_EQ(m_outcomes, QList<bool>{false});

    // A retry after the obstacle went is judged by its own outcome.
    m_boxes.setNextAnswer(MsgResult::Retry);
    // The folder is removed while the box is up, so the retry that follows finds the way free.
    m_boxes.whileShown([&] { QDir(blocked).removeRecursively(); });
    launch(LaunchMode::WithZone);
    ASSERT_TRUE(waitUntilDone());
    // Two boxes from the first launch and one from this one: the successful retry asks nothing
    // more.
    EXPECT_EQ(m_boxes.asked().size(), 3u);
    EXPECT_EQ(favorites(), QByteArray("Alpha,10.0.0.5, 40000 \r\n#Fast action\r\n"));
    EXPECT_EQ(m_programs.started().size(), 1u);
}

// A nearly full disk, made with the file size limit: the new list does not fit, the old one
// stays whole and the game is not started, with a box that says why.
TEST_F(GameLauncherTest, FullDiskLeavesTheOldFavoritesAndStartsNothing)
{
    writeFavorites("old");
    m_boxes.setNextAnswer(MsgResult::Cancel);
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. Once ignored,
    // the write fails with an error that the launch can handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The old list has 3 bytes and the new one 38, so 8 bytes stop the new list partway. Only the
    // soft limit is lowered, which lets it be raised again without privileges.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    launch(LaunchMode::GoToZone);
    const bool done = waitUntilDone();
    // The limit and the signal handler belong to the whole process, so both are put back before
    // any assertion can leave the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(done);
    EXPECT_EQ(favorites(), QByteArray("old"));
    EXPECT_TRUE(m_programs.started().empty());
    EXPECT_TRUE(lastBox().contains(QStringLiteral("SubSpace was not started")));
    EXPECT_FALSE(m_status.contains(QStringLiteral("Sent Enter to the game")));
}

TEST_F(GameLauncherTest, RegistryValueThatCannotBeStoredStopsBeforeTheStart)
{
    writeFavorites("old");
    // The second value written, so the player name has already gone through when the launch stops.
    m_side.refusedValue = QStringLiteral("PlayerPassword");
    m_side.startedWindow = 9;
    launch(LaunchMode::GoToZone);
    ASSERT_TRUE(waitUntilDone());
    EXPECT_TRUE(m_programs.started().empty());
    // A refused registry value must stop the launch with the favorites untouched, not only before
    // the start.
    EXPECT_EQ(favorites(), QByteArray("old"));
    EXPECT_TRUE(lastBox().contains(QStringLiteral("Dialog\\PlayerPassword"))) << lastBox().toStdString();
    EXPECT_EQ(m_boxes.asked().back().icon, MsgIcon::Critical);
    EXPECT_EQ(m_outcomes, QList<bool>{false});
}

TEST_F(GameLauncherTest, GameThatDoesNotCloseStopsTheLaunch)
{
    struct Case
    {
        const char* what;
        QList<quint64> windows;
        bool closeIgnored;
        int failingSearches;
    };
    // A window that stays after WM_CLOSE, and a game process Wine cannot reach at all.
    for (const Case& c : {Case{"window stays", {7}, true, 0},
                          Case{"helper fails", {}, false, 1000}}) {
        SCOPED_TRACE(c.what);
        writeFavorites("old");
        m_side.windows = c.windows;
        m_side.closeIgnored = c.closeIgnored;
        m_side.failingSearches = c.failingSearches;
        m_side.running = true;
        m_side.startedWindow = 9;
        launch(LaunchMode::GoToZone);
        ASSERT_TRUE(waitUntilDone());
        EXPECT_TRUE(lastBox().startsWith(QStringLiteral("The running SubSpace did not close")))
            << lastBox().toStdString();
        EXPECT_TRUE(m_programs.started().empty());
        EXPECT_EQ(favorites(), QByteArray("old"));
        EXPECT_FALSE(m_side.log.join(u' ').contains(QStringLiteral("enter")));
    }
}

TEST_F(GameLauncherTest, EnterGoesOnlyToAWindowThatAppearedAfterTheStart)
{
    // The window search failed while the launch looked for a game to close, so an old game's
    // window is still there when the new one starts.
    m_side.windows = {5};
    // Only the first search fails. With no game process reported either, the launch goes on to
    // start the new game, unlike the case above where the process is running. Searches after the
    // start then list both 5 and 9.
    m_side.failingSearches = 1;
    m_side.startedWindow = 9;
    launch(LaunchMode::GoToZone);
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(m_side.log.filter(QStringLiteral("enter")), QStringList{QStringLiteral("enter 9")});
}

TEST_F(GameLauncherTest, EnterThatIsNotTakenIsReportedAsSuch)
{
    m_side.startedWindow = 9;
    m_side.enterRefused = true;
    launch(LaunchMode::GoToZone);
    ASSERT_TRUE(waitUntilDone());
    EXPECT_FALSE(m_status.contains(QStringLiteral("Sent Enter to the game")));
    EXPECT_TRUE(m_status.last().startsWith(QStringLiteral("Enter could not be sent")));
    // The game was started, but a launch whose Enter did not arrive still counts as failed.
    EXPECT_EQ(m_outcomes, QList<bool>{false});
}

TEST_F(GameLauncherTest, GivesUpWhenNoWindowAppears)
{
    // startedWindow is left at zero, so the searches succeed but never find anything.
    launch(LaunchMode::GoToZone);
    EXPECT_TRUE(m_launcher.waiting());
    // The wait leaves the event loop free: other timers run meanwhile.
    bool otherTimerRan = false;
    QTimer::singleShot(20, [&] { otherTimerRan = true; });
    ASSERT_TRUE(waitUntilDone());
    EXPECT_TRUE(otherTimerRan);
    // The 200 ms given to the fixture's launcher, shown in seconds.
    EXPECT_EQ(m_status.last(), QStringLiteral("The game window did not appear within 0.2 s"));
    EXPECT_FALSE(m_side.log.join(u' ').contains(QStringLiteral("enter")));
}

TEST_F(GameLauncherTest, ClosedGameIsAwaitedUntilItsProcessEnds)
{
    m_side.windows = {7};
    m_side.running = true;
    launch(LaunchMode::WithZone);
    // Window 7 is gone after the close, so only the running process holds the launch back. The 50
    // ms stay well below the launch's own time limit.
    QTest::qWait(50);
    // Still ending: nothing the new game reads is written yet.
    EXPECT_EQ(m_side.log, QStringList{QStringLiteral("close 7")});
    m_side.running = false;
    ASSERT_TRUE(waitUntilDone());
    // The close, then the two default dialog values and the default channel.
    EXPECT_EQ(m_side.log.size(), 4);
    EXPECT_EQ(m_programs.started().size(), 1u);
}

TEST_F(GameLauncherTest, SecondLaunchTakesOverFromOneStillWaiting)
{
    launch(LaunchMode::GoToZone);
    // The first launch has to be past its start and waiting for a window, so that the second one
    // interrupts that wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_programs.started().empty(); }, 5000));
    ZoneRecord beta = alpha();
    beta.name = QStringLiteral("Beta");
    launch(LaunchMode::GoToZone, beta);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_programs.started().size() == 2; }, 5000));
    // Set only after both starts, when a first launch still at work would also see the window and
    // send a second Enter.
    m_side.startedWindow = 5;
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(favorites(), QByteArray("Beta,10.0.0.5, 40000 \r\n#Fast action\r\n"));
    // One Enter for the one window, from the launch that took over.
    EXPECT_EQ(m_side.log.filter(QStringLiteral("enter")), QStringList{QStringLiteral("enter 5")});
    EXPECT_EQ(m_programs.started().size(), 2u);
}

// The start of a game that ends before its window appears: the launch stops at once and shows
// what Wine wrote; for a 32-bit game on a Wine without its 32-bit part, with the fix.
TEST_F(GameLauncherTest, GameThatEndsBeforeItsWindowShowsWhatWineSaid)
{
    QByteArray pe32(0x100, '\0');
    pe32.replace(0, 2, "MZ");
    // In a PE file the bytes at 0x3C give the offset of the "PE" signature, here 0x70. The two
    // bytes after the four of the signature name the machine: 4c 01 is 32-bit x86, and 64 86 at
    // 0x74 is x86-64.
    pe32[0x3C] = 0x70;
    // The length is given because the text contains zero bytes, at which it would otherwise be
    // cut.
    pe32.replace(0x70, 6, QByteArray("PE\0\0\x4c\x01", 6));
    QByteArray pe64 = pe32;
    pe64.replace(0x74, 2, QByteArray("\x64\x86", 2));
    const QByteArray missing = "it looks like wine32 is missing, you should install it.\n";
    struct Case
    {
        const char* what;
        QByteArray exe;
        QByteArray said;
        // Whether the box must offer the install command. It takes both a 32-bit game and the
        // complaint about wine32; either one alone gives only what Wine said.
        bool fix;
    };
    for (const Case& c : {Case{"32-bit game, no wine32", pe32, missing, true},
                          Case{"64-bit game", pe64, missing, false},
                          Case{"32-bit game, another fault", pe32, "err: no display\n", false}}) {
        SCOPED_TRACE(c.what);
        QFile exe(m_game + QStringLiteral("/subspace.exe"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write(c.exe);
        exe.close();
        // The fake start runs no Wine, so its error output is put in place beforehand.
        QFile log(m_folder.file(QStringLiteral("errors.log")));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(c.said);
        log.close();
        // The id that the next start will get is marked as ended in advance, so the launch finds
        // its game already gone.
        m_programs.ended.append(m_programs.nextProcessId);
        launch(LaunchMode::GoToZone);
        ASSERT_TRUE(waitUntilDone());
        EXPECT_TRUE(lastBox().startsWith(QStringLiteral("SubSpace ended before its window")));
        EXPECT_TRUE(lastBox().contains(QString::fromUtf8(c.said.trimmed())));
        EXPECT_EQ(lastBox().contains(QStringLiteral("sudo apt install wine32:i386")), c.fix);
        // The launch must stop because the process ended, not because the wait for the window ran
        // out.
        EXPECT_EQ(m_status.filter(QStringLiteral("did not appear")).size(), 0);
    }
}

// The same with real processes: a "wine" of only 64 bits prints its complaint and exits, and
// the game folder holds a 32-bit subspace.exe. The player learns it at once, with the fix.
TEST(GameLauncherStart, WineWithoutItsThirtyTwoBitPartIsNamedWithTheFix)
{
    TempFolder folder;
    const QString game = folder.file(QStringLiteral("game"));
    ASSERT_TRUE(QDir().mkpath(game));
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("bin"))));
    QFile wine(folder.file(QStringLiteral("bin/wine")));
    ASSERT_TRUE(wine.open(QIODevice::WriteOnly));
    wine.write("#!/bin/sh\necho 'it looks like wine32 is missing, you should install it.' >&2\n"
               "echo \"wine: Bad EXE format for $1.\" >&2\nexit 1\n");
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before the launch runs it.
    wine.close();
    wine.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QByteArray pe32(0x100, '\0');
    pe32.replace(0, 2, "MZ");
    pe32[0x3C] = 0x40;
    pe32.replace(0x40, 6, QByteArray("PE\0\0\x4c\x01", 6));
    QFile exe(game + QStringLiteral("/subspace.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write(pe32);
    exe.close();

    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old PATH, so this script is found before any installed wine.
    qputenv("PATH", QFile::encodeName(folder.file(QStringLiteral("bin"))) + ':' + path);
    LinuxPrograms programs;
    // Stays empty, and the side has no window set, so no game window can ever appear here.
    FakePrograms noPrograms;
    FakeGameSide side(noPrograms);
    FakeMessageBoxes boxes;
    // The window wait is 30 seconds while the test allows 10, so finishing in time proves that the
    // launch noticed the exit of the process.
    GameLauncher launcher(side, boxes, programs, nullptr, {10ms, 30000ms, 200ms});
    launcher.setErrorOutputFile(folder.file(QStringLiteral("errors.log")));
    PerZoneTables perZone;
    launcher.launch({LaunchMode::GoToZone, GameLauncherTest::alpha(), game, {}, 0}, perZone);
    const bool done = QTest::qWaitFor([&] { return !launcher.waiting(); }, 10000);
    // Restored before the assertions, because a failed one would leave the changed PATH to later
    // tests.
    qputenv("PATH", path);
    ASSERT_TRUE(done) << "the launch waited for a window of a game that had ended";
    ASSERT_FALSE(boxes.asked().empty());
    const QString text = boxes.asked().back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("it looks like wine32 is missing"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bad EXE format")));
    EXPECT_TRUE(text.contains(QStringLiteral("sudo dpkg --add-architecture i386")));
}

} // namespace

namespace {

// A /proc of one process: its comm, its command line and its environment.
bool RunningIn(const QByteArray& comm, const QByteArray& cmdline, const QByteArray& environ)
{
    TempFolder proc;
    const QString process = proc.file(QStringLiteral("4242"));
    QDir().mkpath(process);
    // A real /proc also has entries that are not process numbers, and the search has to get past
    // them.
    QDir().mkpath(proc.file(QStringLiteral("self")));
    for (const auto& [name, bytes] :
         {std::pair{"comm", comm}, std::pair{"cmdline", cmdline}, std::pair{"environ", environ}}) {
        // Each file is closed at the end of its round, so its bytes are on disk before the search
        // reads them.
        QFile file(process + u'/' + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    return isGameRunningInPrefix(QStringLiteral("/games/prefix"), proc.path());
}

TEST(isGameRunningInPrefix, FindsTheGameOfThePrefixByCommOrCommandLine)
{
    // The length keeps the zero bytes that separate the entries. The slash at the end of
    // WINEPREFIX must not stop it from matching /games/prefix.
    const QByteArray ours = QByteArray("HOME=/h\0WINEPREFIX=/games/prefix/\0", 34);
    EXPECT_TRUE(RunningIn("subspace.bin\n", "", ours));
    // The process bears the name of Wine's loader, so the game is recognized by the file name in
    // its first argument, in any letter case.
    EXPECT_TRUE(RunningIn("wine-preloader\n", QByteArray("Z:\\g\\SubSpace.BIN\0-x\0", 21), ours));
    // Only subspace.bin counts as the running game; subspace.exe in the same prefix does not.
    EXPECT_FALSE(RunningIn("subspace.exe\n", QByteArray("Z:\\g\\subspace.exe\0", 18), ours));
    EXPECT_FALSE(RunningIn("subspace.bin\n", "", QByteArray("WINEPREFIX=/other\0", 18)));
}

} // namespace
