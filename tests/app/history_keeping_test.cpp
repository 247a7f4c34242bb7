// The window keeping zone history: the counts of real downloads from the project's directory
// server and of real ping answers land in the history file, which the window reads back.
#include "MainWindowFixture.h"

#include "directory/DownloadController.h"
#include "history/HistoryKeeper.h"
#include "history/ZoneHistory.h"
#include "historyview/ZoneHistoryWindow.h"
#include "platform/widgets/QtFileDialogs.h"
#include "support/DirectoryServerProcess.h"
#include "support/HeldLocks.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSaveFile>
#include <QTimer>
#include <QUdpSocket>

using namespace Qt::StringLiterals;
using namespace zonarium;
using zonarium::test::DirectoryServerProcess;

namespace {

// A port whose next one is free on 127.0.0.1, so the server can answer pings there.
quint16 zonePortWithFreePingPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return static_cast<quint16>(probe.localPort() - 1);
}

} // namespace

class HistoryKeeping : public test::MainWindowFixture
{
protected:
    QString historyPath() const { return folder.file(u"history.sqlite"_s); }

    // The zone file the server reads again for every list: written whole, never half.
    void writeZones(int alphaPlayers, int betaPlayers)
    {
        QSaveFile file(zonesPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(u"127.0.0.1\t%1\t%2\tAlpha\tFirst zone\n10.3.0.1\t2000\t%3\tBeta\t\n"_s
                       .arg(alphaPort)
                       .arg(alphaPlayers)
                       .arg(betaPlayers)
                       .toUtf8());
        ASSERT_TRUE(file.commit());
    }

    void download(quint16 port)
    {
        driver().directoryServerBox()->setEditText(u"127.0.0.1"_s);
        window->options().directoryPort = port;
        driver().trigger("actionDownload");
        const QDeadlineTimer deadline(30000);
        while (window->download().started() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // The zone's samples of the last day as the window's reader sees them, once it sees
    // `count` of them (the writer stores them on its own thread).
    QList<std::pair<QDateTime, int>> samplesOnceThere(const QString& address, quint16 port, int count)
    {
        QList<std::pair<QDateTime, int>> samples;
        const QDeadlineTimer deadline(10000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            samples.clear();
            if (ZoneHistory* reader = window->history().reader()) {
                for (const HistoryPoint& point : reader->lastDay(address, port, fakes.clock->now())) {
                    samples.append({point.time, point.players});
                }
            }
        } while (samples.size() < count && !deadline.hasExpired());
        return samples;
    }

    // Whether a status line holds text (each line starts with its time).
    bool said(const QString& text) const
    {
        for (const QString& line : driver().statusLines()) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }

    static QDateTime minuteOf(const QDateTime& time)
    {
        return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch() / 60 * 60, Qt::UTC);
    }

    // A history file holding one count of Alpha, written before the window starts.
    void writeHistoryBeforeStart(int players)
    {
        ZoneHistory history(historyPath());
        // The time a new window's clock starts at.
        ASSERT_TRUE(history.record({ZoneCount{u"127.0.0.1"_s, alphaPort, u"Alpha"_s, players}},
                                   test::FakeClock().now())
                        .isEmpty());
    }

    bool startsAtOnce() const override { return false; }

    quint16 alphaPort = zonePortWithFreePingPort();
    QString zonesPath = folder.file(u"zones.txt"_s);
};

TEST_F(HistoryKeeping, DownloadsAndPingAnswersAreKeptOneSampleAMinute)
{
    startWindow();
    writeZones(3, 7);
    DirectoryServerProcess server({u"--zones"_s, zonesPath, u"--reload-zones"_s, u"--answer-pings"_s});
    const QDateTime first = fakes.clock->now();
    download(server.port());
    ASSERT_EQ(samplesOnceThere(u"10.3.0.1"_s, 2000, 1), (QList<std::pair<QDateTime, int>>{{minuteOf(first), 7}}));

    // A later download in the same minute replaces its count; the next minute adds one.
    writeZones(4, 8);
    download(server.port());
    fakes.clock->set(first.addSecs(60));
    writeZones(12, 9);
    download(server.port());
    EXPECT_EQ(samplesOnceThere(u"10.3.0.1"_s, 2000, 2),
              (QList<std::pair<QDateTime, int>>{{minuteOf(first), 8}, {minuteOf(first.addSecs(60)), 9}}));

    // A ping answer brings the zone's present count (the server's file changed since).
    writeZones(20, 9);
    download(server.port()); // the server reads the file again only for a list
    fakes.clock->set(first.addSecs(120));
    window->findChild<QTimer*>(u"pingCountTimer"_s)->setInterval(10);
    driver().trigger("actionPingZones");
    EXPECT_EQ(samplesOnceThere(u"127.0.0.1"_s, alphaPort, 3).value(2),
              (std::pair{minuteOf(first.addSecs(120)), 20}));
}

TEST_F(HistoryKeeping, KeepZoneHistoryOffKeepsNothingAndIsSaved)
{
    startWindow();
    writeZones(3, 7);
    DirectoryServerProcess server({u"--zones"_s, zonesPath});
    driver().trigger("actionKeepHistory");
    EXPECT_EQ(window->history().reader(), nullptr);
    download(server.port());
    window->saveSettings();
    EXPECT_TRUE(fileBytes(settingsPath()).contains("[View]\r\nStatus=False\r\nComment=True\r\nPing=False\r\nHistory=False\r\n"));
    window.reset();
    EXPECT_TRUE(ZoneHistory(historyPath(), ZoneHistory::Access::ReadOnly)
                    .lastDay(u"10.3.0.1"_s, 2000, fakes.clock->now())
                    .isEmpty());

    startFirstTime();
    EXPECT_FALSE(driver().action("actionKeepHistory")->isChecked());
    EXPECT_EQ(window->history().reader(), nullptr);
    // On again: the counts of the next download are kept.
    driver().trigger("actionKeepHistory");
    download(server.port());
    EXPECT_EQ(samplesOnceThere(u"10.3.0.1"_s, 2000, 1).size(), 1);
}

TEST_F(HistoryKeeping, ClearingAsksFirstAndEmptiesTheHistory)
{
    writeHistoryBeforeStart(5);
    startWindow();
    ASSERT_EQ(samplesOnceThere(u"127.0.0.1"_s, alphaPort, 1).size(), 1);

    fakes.messageBoxes->setNextAnswer(MsgResult::No);
    driver().trigger("actionClearHistory");
    ASSERT_EQ(fakes.messageBoxes->asked().size(), 1U);
    EXPECT_EQ(fakes.messageBoxes->asked().back().text,
              u"Clear the zone history? Every zone's player counts are removed."_s);
    EXPECT_EQ(samplesOnceThere(u"127.0.0.1"_s, alphaPort, 1).size(), 1);

    fakes.messageBoxes->setNextAnswer(MsgResult::Yes);
    driver().trigger("actionClearHistory");
    // The writer empties the file on its thread; the reader opens the new one after.
    const QDeadlineTimer deadline(10000);
    while (!samplesOnceThere(u"127.0.0.1"_s, alphaPort, 0).isEmpty() && !deadline.hasExpired()) {
    }
    EXPECT_TRUE(samplesOnceThere(u"127.0.0.1"_s, alphaPort, 0).isEmpty());
    EXPECT_TRUE(said(u"Zone history cleared."_s));

    // With history off, clearing removes the file itself.
    writeHistoryBeforeStart(5);
    driver().trigger("actionKeepHistory");
    fakes.messageBoxes->setNextAnswer(MsgResult::Yes);
    driver().trigger("actionClearHistory");
    EXPECT_FALSE(QFile::exists(historyPath()));
}

TEST_F(HistoryKeeping, ACorruptFileIsSetAsideAndANewOneKeepsTheCounts)
{
    writeFile(historyPath(), QByteArray(8192, 'x'));
    startWindow();
    writeZones(3, 7);
    DirectoryServerProcess server({u"--zones"_s, zonesPath});
    download(server.port());
    EXPECT_EQ(samplesOnceThere(u"10.3.0.1"_s, 2000, 1).size(), 1);
    const QStringList asides = QDir(folder.path()).entryList({u"history.sqlite.corrupt-*"_s});
    ASSERT_EQ(asides.size(), 1);
    EXPECT_EQ(fileBytes(folder.file(asides.first())), QByteArray(8192, 'x'));
    EXPECT_TRUE(said(u"Zone history could not be read"_s)) << driver().statusLines().join(u'\n').toStdString();
}

// SQLite keeps its locks only while nothing else in the program opens and closes the history's
// files: without them another process takes itself for the last reader and removes the
// journal the window still writes into.
TEST_F(HistoryKeeping, TheRealFolderDialogOverTheHistorysFolderLeavesItsLocksHeld)
{
    writeHistoryBeforeStart(5);
    startWindow();
    ASSERT_EQ(samplesOnceThere(u"127.0.0.1"_s, alphaPort, 1).size(), 1);
    ASSERT_TRUE(test::holdsPosixLock(historyPath()));
    ASSERT_TRUE(test::holdsPosixLock(historyPath() + u"-shm"_s));

    bool listed = false;
    bool dbLocked = false;
    bool shmLocked = false;
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Time for the folder to be listed and every file's type and icon looked up.
        const QDeadlineTimer deadline(2000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const auto* model = dialog->findChild<QFileSystemModel*>();
        listed = model != nullptr && model->index(folder.path()).isValid();
        dbLocked = test::holdsPosixLock(historyPath());
        shmLocked = test::holdsPosixLock(historyPath() + u"-shm"_s);
        dialog->reject();
    });
    QtFileDialogs dialogs;
    FileDialogRequest request;
    request.mode = FileDialogMode::Folder;
    request.title = u"SubSpace Path"_s;
    request.initialFolder = folder.path();
    request.showHidden = true;
    EXPECT_FALSE(dialogs.show(window.get(), request));
    EXPECT_TRUE(listed);
    EXPECT_TRUE(dbLocked);
    EXPECT_TRUE(shmLocked);
}

TEST_F(HistoryKeeping, TheZoneHistoryWindowAndADownloadLeaveTheLocksHeld)
{
    startWindow();
    writeZones(3, 7);
    DirectoryServerProcess server({u"--zones"_s, zonesPath, u"--reload-zones"_s});
    driver().trigger("actionZoneHistory");
    ASSERT_NE(window->findChild<ZoneHistoryWindow*>(), nullptr);
    download(server.port());
    ASSERT_EQ(samplesOnceThere(u"10.3.0.1"_s, 2000, 1).size(), 1);
    writeZones(4, 8);
    fakes.clock->set(fakes.clock->now().addSecs(60));
    download(server.port());
    ASSERT_EQ(samplesOnceThere(u"10.3.0.1"_s, 2000, 2).size(), 2);
    EXPECT_TRUE(test::holdsPosixLock(historyPath()));
    EXPECT_TRUE(test::holdsPosixLock(historyPath() + u"-shm"_s));
}
