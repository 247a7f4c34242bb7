// The real window and the real command line as two processes over one history file: the
// window keeps downloads' and ping answers' counts with its game-folder dialog open over the
// history's folder, --history reads beside it, and a termination signal ends the window while
// the dialog is still open. Nothing the window recorded may be lost on the way.
#include "history/ZoneHistory.h"
#include "support/DirectoryServerProcess.h"
#include "support/ProgramProcess.h"
#include "support/TempFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <csignal>

using namespace zonarium;
using namespace zonarium::test;
using namespace Qt::StringLiterals;

namespace {

// A port whose next one is free on 127.0.0.1, so the server can answer pings there.
quint16 zonePortWithFreePingPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return static_cast<quint16>(probe.localPort() - 1);
}

// The history files the process has open that were deleted under it.
QStringList deletedHistoryFiles(qint64 pid)
{
    QStringList deleted;
    const QString fds = u"/proc/%1/fd"_s.arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds + u'/' + fd);
        if (target.contains(u"history.sqlite"_s) && target.endsWith(u" (deleted)"_s)) {
            deleted.append(target);
        }
    }
    return deleted;
}

class HistoryBesideWindow : public ::testing::Test
{
protected:
    // The zones the server lists, read again for every list.
    void writeZones(int gammaPlayers)
    {
        QSaveFile file(m_zones);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString text =
            u"127.0.0.1\t%1\t6\tAlpha\tpinged\n10.3.0.1\t2000\t7\tBeta\t\n"_s.arg(m_alphaPort);
        if (gammaPlayers >= 0) {
            text += u"10.3.0.2\t2000\t%1\tGamma\tlisted later\n"_s.arg(gammaPlayers);
        }
        file.write(text.toUtf8());
        ASSERT_TRUE(file.commit());
    }

    // --history TEXT: its exit status and output.
    std::pair<int, QString> history(const QString& text)
    {
        QProcessEnvironment environment = m_environment;
        environment.remove(u"QT_QPA_PLATFORM"_s);
        const auto process = StartProgramWith(m_folder, environment, {u"--history"_s, text});
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished();
            return {-1, {}};
        }
        return {process->exitCode(), QString::fromUtf8(process->readAllStandardOutput())};
    }

    // Runs --history TEXT until its last hour's highest count is players; the runs made.
    int historyUntil(const QString& text, int players, qint64 windowPid, QStringList& deleted)
    {
        int runs = 0;
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const auto [status, out] = history(text);
            ++runs;
            deleted += deletedHistoryFiles(windowPid);
            const QStringList last = out.trimmed().section(u'\n', -1).split(u'\t');
            if (status == 0 && last.size() == 5 && last.at(3).toInt() == players) {
                return runs;
            }
            QThread::msleep(200);
        }
        return -runs;
    }

    TempFolder m_scratch;
    // The game folder dialog opens in the Wine prefix's drive_c: the history lives there too.
    QString m_prefix = m_scratch.file(u"prefix"_s);
    QString m_folder = m_prefix + u"/drive_c"_s;
    QString m_zones = m_scratch.file(u"zones.txt"_s);
    QString m_history = m_folder + u"/history.sqlite"_s;
    quint16 m_alphaPort = zonePortWithFreePingPort();
    QProcessEnvironment m_environment;
};

TEST_F(HistoryBesideWindow, EveryBatchTheWindowRecordedSurvivesReadersBesideItAndASignal)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    writeZones(-1);
    DirectoryServerProcess server(
        {u"--zones"_s, m_zones, u"--reload-zones"_s, u"--answer-pings"_s});
    ASSERT_NE(server.port(), 0);
    // A portable settings file with no game folder: the window asks for one at once, and
    // downloads and pings go on behind the dialog.
    {
        QFile settings(m_folder + u"/Zonarium.ini"_s);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringList{u"[Directory Servers]"_s, u"Server1=127.0.0.1"_s, u"Current=0"_s,
                                   u"Port="_s + QString::number(static_cast<qint16>(server.port())),
                                   u"[Misc]"_s, u"Download Time=2"_s, u"Download Pause Time=1"_s,
                                   u"Auto download=True"_s, u"WarningGiven=True"_s, u"[View]"_s,
                                   u"Ping=True"_s, u""_s}
                           .join(u"\r\n"_s)
                           .toUtf8());
    }
    m_environment = ProgramEnvironment(m_folder);
    m_environment.insert(u"WINEPREFIX"_s, m_prefix);
    m_environment.insert(u"ZONARIUM_PING"_s, u"loopback"_s);
    const auto window = StartProgramWith(m_folder, m_environment);
    ASSERT_TRUE(window->waitForStarted(10000));
    const qint64 pid = window->processId();
    QStringList deleted;

    ASSERT_GT(historyUntil(u"beta"_s, 7, pid, deleted), 0);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(history(u"alpha"_s).first, 0);
        deleted += deletedHistoryFiles(pid);
    }
    // Counts the window records only after those readers came and went.
    writeZones(17);
    ASSERT_GT(historyUntil(u"gamma"_s, 17, pid, deleted), 0);
    writeZones(23);
    ASSERT_GT(historyUntil(u"gamma"_s, 23, pid, deleted), 0);
    EXPECT_TRUE(QFileInfo::exists(m_history + u"-wal"_s));

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(window->waitForFinished(20000));
    EXPECT_EQ(window->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(deleted, QStringList());
    // The writer was the last to close: the journal is folded into the file and gone.
    EXPECT_FALSE(QFileInfo::exists(m_history + u"-wal"_s));
    const auto [status, out] = history(u"gamma"_s);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.trimmed().section(u'\n', -1).section(u'\t', 3, 3), u"23"_s) << out.toStdString();
    ZoneHistory file(m_history, ZoneHistory::Access::ReadOnly);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& [address, port] :
         {std::pair{u"127.0.0.1"_s, m_alphaPort}, std::pair{u"10.3.0.1"_s, quint16{2000}},
          std::pair{u"10.3.0.2"_s, quint16{2000}}}) {
        EXPECT_FALSE(file.lastDay(address, port, now).isEmpty()) << address.toStdString();
    }
}

} // namespace
