// The real program, copied alone into an empty folder, started offscreen and stopped the
// ways a desktop stops programs: each must take the normal close path and exit with 0.
#include "support/ProgramProcess.h"
#include "support/TempFolder.h"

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
    }
    // The close path saved where the program runs, not in the config folder.
    EXPECT_GT(QFile(folder.file(u"Zonarium.ini"_s)).size(), 0);
    EXPECT_FALSE(QFile::exists(folder.file(u"config/Zonarium/Zonarium.ini"_s)));
}
