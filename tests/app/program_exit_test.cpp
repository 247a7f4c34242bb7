// The real program, copied alone into an empty folder, started offscreen and stopped the
// ways a desktop stops programs: each must take the normal close path and exit with 0.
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
    const QString program = folder.file(u"zonarium"_s);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZONARIUM_PROGRAM), program));

    for (const auto& signal : signalsToSend) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(environment);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(10000)) << signal.name;
        // Give it time to show its window; an early signal is queued, not lost, anyway.
        QTest::qWait(700);
        ASSERT_EQ(process.state(), QProcess::Running) << signal.name;
        ::kill(static_cast<pid_t>(process.processId()), signal.number);
        ASSERT_TRUE(process.waitForFinished(10000)) << signal.name;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << signal.name;
        EXPECT_EQ(process.exitCode(), 0) << signal.name;
    }
}
