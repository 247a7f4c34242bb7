// The real program, copied alone into an empty folder, started offscreen and stopped the
// ways a desktop stops programs: each must take the normal close path and exit with 0.
#include "support/ProgramProcess.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

TEST(ProgramExit, TerminationSignalsCloseTheWindowAndExitWithZero)
{
    const struct
    {
        const char* name;
        int number;
    } signalsToSend[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

    zonarium::test::TempFolder folder;
    // Settings beside the program keep it a portable copy.
    QFile settings(folder.file(u"Zonarium.ini"_s));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.close();

    for (const auto& signal : signalsToSend) {
        const auto process = zonarium::test::StartProgramIn(folder.path());
        ASSERT_TRUE(process->waitForStarted(10000)) << signal.name;
        // Give it time to show its window; an early signal is queued, not lost, anyway.
        QTest::qWait(700);
        ASSERT_EQ(process->state(), QProcess::Running) << signal.name;
        ::kill(static_cast<pid_t>(process->processId()), signal.number);
        ASSERT_TRUE(process->waitForFinished(10000)) << signal.name;
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << signal.name;
        EXPECT_EQ(process->exitCode(), 0) << signal.name;
        // Nothing at start-up complains of an event loop made before the application.
        EXPECT_FALSE(process->readAllStandardError().contains("QEventLoop")) << signal.name;
    }
    // The close path saved where the program runs, not in the config folder.
    EXPECT_GT(QFile(folder.file(u"Zonarium.ini"_s)).size(), 0);
    EXPECT_FALSE(QFile::exists(folder.file(u"config/Zonarium/Zonarium.ini"_s)));
}

// A Wine that never answers must not hold the window: with the game (a process named like it,
// in the program's prefix) running and priorities on, the timer asks the helper every second,
// and the helper is a "wine" that reads its requests and never replies. The program must still
// take SIGTERM at once.
TEST(ProgramExit, HangingWineDoesNotDelayTheExit)
{
    zonarium::test::TempFolder folder;
    const QString game = folder.file(u"game"_s);
    ASSERT_TRUE(QDir().mkpath(game));
    ASSERT_TRUE(QDir().mkpath(folder.file(u"bin"_s)));
    QFile wine(folder.file(u"bin/wine"_s));
    ASSERT_TRUE(wine.open(QIODevice::WriteOnly));
    wine.write("#!/bin/sh\nexec cat >/dev/null\n");
    wine.close();
    wine.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile settings(folder.file(u"Zonarium.ini"_s));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Misc]\r\nSubSpace Path=" + QFile::encodeName(game) +
                   "/\r\n[Priorities]\r\nEnablePriorities=True\r\n");
    settings.close();

    QProcess standIn;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WINEPREFIX"_s, folder.file(u"wine"_s));
    standIn.setProcessEnvironment(environment);
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, game + u"/subspace.bin"_s));
    standIn.start(game + u"/subspace.bin"_s, {u"60"_s});
    ASSERT_TRUE(standIn.waitForStarted(5000));

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.file(u"bin"_s)) + ':' + path);
    const auto process = zonarium::test::StartProgramIn(folder.path());
    qputenv("PATH", path);
    ASSERT_TRUE(process->waitForStarted(10000));
    // Two ticks of the priority timer: the helper is asked and hangs.
    QTest::qWait(2500);
    ASSERT_EQ(process->state(), QProcess::Running);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
    ASSERT_TRUE(process->waitForFinished(10000));
    EXPECT_LT(sinceSignal.elapsed(), 2000);
    EXPECT_EQ(process->exitCode(), 0);
    standIn.kill();
    standIn.waitForFinished(5000);
}
