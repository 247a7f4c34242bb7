// The helper against the stand-in game on real Wine: it finds the game's window, sees it go
// topmost after Enter, and closes it; the game records what it was handed at start.
#include "WineHelperFixture.h"

#include "game/Registry.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using namespace zonarium;
using namespace zonarium::test;

namespace {

// The style is compared as a whole, so any further bit on the game's window fails the test.
constexpr quint32 WS_EX_WINDOWEDGE = 0x100;

class StandinGameTest : public WineHelperTest
{
protected:
    // The base goes first, since the game folder is made inside m_folder. The space in its name
    // goes through the launch argument and into the folder the game records.
    void SetUp() override
    {
        WineHelperTest::SetUp();
        m_game = m_folder.file(QStringLiteral("Game Folder"));
        ASSERT_TRUE(QDir().mkpath(m_game));
        for (const char* name : {"subspace.exe", "subspace.bin"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZONARIUM_STANDIN "/") + QLatin1String(name),
                                    m_game + QStringLiteral("/") + QLatin1String(name)));
        }
    }
    // The launcher is ended and waited for before the base class cleans up.
    void TearDown() override
    {
        if (m_launcher.state() != QProcess::NotRunning) {
            m_launcher.kill();
            m_launcher.waitForFinished();
        }
        WineHelperTest::TearDown();
    }

    // Starts the game as the program does: wine subspace.exe, in its folder, on our display.
    void startGame()
    {
        m_launcher.setWorkingDirectory(m_game);
        m_launcher.setProcessEnvironment(WineEnvironment(m_prefix, m_display.name()));
        m_launcher.setStandardOutputFile(QProcess::nullDevice());
        m_launcher.setStandardErrorFile(QProcess::nullDevice());
        m_launcher.start(QStringLiteral("wine"), {m_game + QStringLiteral("/subspace.exe")});
    }

    // Asks the helper every 100 ms for up to a minute; 0 means the window never came.
    quint64 waitForWindow()
    {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (const quint64 window = client().findWindow(GameWindowClass, GameWindowTitle)) {
                return window;
            }
            QThread::msleep(100);
        }
        return 0;
    }

    // Reads the record afresh at each call, so later calls see lines added since. A file that
    // cannot be opened gives an empty list, and mid() on that is empty too, so the comparison
    // fails without reading out of range.
    QList<QByteArray> record() const
    {
        QFile file(m_game + QStringLiteral("/standin-record.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    }

    QString m_game;
    QProcess m_launcher;
};

TEST_F(StandinGameTest, HelperFindsDrivesAndClosesTheGameWindow)
{
    const QByteArray favorites = "Zone \xe9\r\n127.0.0.1\t5000\r\n";
    QFile favoriteFile(m_game + QStringLiteral("/Favorite.lst"));
    ASSERT_TRUE(favoriteFile.open(QIODevice::WriteOnly));
    favoriteFile.write(favorites);
    // Closing flushes the bytes to disk before the game starts and reads them.
    favoriteFile.close();
    const QByteArray dialog = "Software\\Virgin\\SubSpace\\Dialog";
    // The explicit sizes count the closing zero (four letters and a zero make 5), which the plain
    // QByteArray constructor would drop. The game must report these same bytes, here 4af6726700.
    ASSERT_EQ(client().setValue(dialog, "PlayerName", REG_SZ, QByteArray("J\xf6rg\0", 5)), 0);
    ASSERT_EQ(client().setValue(dialog, "PlayerPassword", REG_SZ, QByteArray("p w\0", 4)), 0);

    startGame();
    const quint64 window = waitForWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(client().extendedStyle(window), WS_EX_WINDOWEDGE);

    // Wine's Z: drive is the Unix root, so /tmp/x/Game Folder is recorded as Z:\tmp\x\Game Folder.
    const QByteArray folder = "Z:" + QString(m_game).replace(u'/', u'\\').toUtf8();
    EXPECT_EQ(record().mid(0, 5),
              (QList<QByteArray>{"folder " + folder.toHex(), "favorite " + favorites.toHex(),
                                 "PlayerName 1 " + QByteArray("J\xf6rg\0", 5).toHex(),
                                 "PlayerPassword 1 " + QByteArray("p w\0", 4).toHex(),
                                 "ChatName missing"}));

    EXPECT_TRUE(client().pressEnter(window));
    EXPECT_EQ(client().extendedStyle(window), WS_EX_WINDOWEDGE | WindowExTopmost);
    EXPECT_TRUE(client().closeWindow(window));
    EXPECT_EQ(client().findWindow(GameWindowClass, GameWindowTitle), 0u);
    // Once the window is gone its handle has no style to report, which is nullopt and not 0.
    EXPECT_EQ(client().extendedStyle(window), std::nullopt);
    // The first five lines were written at start, so the two events follow at index 5 and 6, in
    // the order they were sent.
    EXPECT_EQ(record().mid(5, 2), (QList<QByteArray>{"enter", "close"}));
}

} // namespace
