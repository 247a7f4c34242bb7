// The helper on real Wine: each test runs it in its own copy of the booted prefix, on an Xvfb
// display of the test's own.
#include "WineHelperFixture.h"

#include "game/WineUserReg.h"
#include "wine/WineServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <signal.h>

using namespace zonarium;
using namespace zonarium::test;

namespace {

const QByteArray TestKey = "Software\\Zonarium Test\\Deep Key";

// Kills a process and waits until it has died (a zombie or gone), as a crash would leave it.
void KillAndWait(qint64 pid)
{
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile file(stat);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().contains(") Z ")) {
            return;
        }
        QThread::msleep(10);
    }
    FAIL() << "process " << pid << " did not die";
}

TEST_F(WineHelperTest, RegistryValuesRoundTripExactly)
{
    // Windows-1252 letters, a space and a line feed in the name: nothing may bend the line.
    const QByteArray name = "Zo\xeb \xc4rger\nNext";
    const QByteArray text = QByteArray("\x80 Caf\xe9 \xff") + '\0';
    QByteArray number(4, '\0');
    qToLittleEndian<qint32>(-123456, number.data());

    ASSERT_EQ(client().setValue(TestKey, name, REG_SZ, text), 0);
    ASSERT_EQ(client().setValue(TestKey, "Count", REG_DWORD, number), 0);
    ASSERT_EQ(client().setValue(TestKey, "", REG_BINARY, ""), 0);

    struct Expected
    {
        QByteArray name;
        qint32 type;
        QByteArray data;
    };
    for (const Expected& expected :
         {Expected{name, REG_SZ, text}, Expected{"Count", REG_DWORD, number},
          Expected{"", REG_BINARY, ""}}) {
        qint32 type = 0;
        QByteArray data = "stale";
        EXPECT_EQ(client().queryValue(TestKey, expected.name, type, data), 0)
            << expected.name.toHex().constData();
        EXPECT_EQ(type, expected.type) << expected.name.toHex().constData();
        EXPECT_EQ(data, expected.data) << expected.name.toHex().constData();
    }

    qint32 type = 0;
    QByteArray data;
    EXPECT_EQ(client().queryValue(TestKey, "Missing", type, data), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(client().queryValue("Software\\No Such Key", "Count", type, data),
              ERROR_FILE_NOT_FOUND);

    // What the helper wrote is the prefix's own registry, as Wine saves it into user.reg.
    client().stop();
    WaitForWineServerEnd(m_prefix);
    WineUserReg userReg(m_prefix + QStringLiteral("/user.reg"));
    ASSERT_TRUE(userReg.query(QString::fromLatin1(TestKey), QStringLiteral("Count"), type, data));
    EXPECT_EQ(data, number);
}

TEST_F(WineHelperTest, ServerSeenRunningOnlyWhileTheHelperRuns)
{
    EXPECT_FALSE(wineServerRunning(m_prefix));
    ASSERT_TRUE(client().ping());
    EXPECT_TRUE(wineServerRunning(m_prefix));
    client().stop();
    WaitForWineServerEnd(m_prefix);
    EXPECT_FALSE(wineServerRunning(m_prefix));
}

TEST_F(WineHelperTest, KilledHelperIsStartedAgainAtTheNextCall)
{
    ASSERT_TRUE(client().ping());
    const qint64 first = client().processId();
    ASSERT_GT(first, 0);
    KillAndWait(first);

    EXPECT_TRUE(client().ping());
    EXPECT_NE(client().processId(), first);
    EXPECT_GT(client().processId(), 0);
}

TEST_F(WineHelperTest, HelperThatDoesNotAnswerInTimeFailsTheCallAndIsReplaced)
{
    ASSERT_TRUE(client(1500ms).ping());
    const qint64 first = client().processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGSTOP), 0);

    EXPECT_EQ(client().call("ping").error, HelperTimedOut);
    EXPECT_EQ(client().processId(), 0);
    EXPECT_TRUE(client().ping());
    EXPECT_NE(client().processId(), first);
}

TEST_F(WineHelperTest, MissingWindowsAndBadRequestsAreErrors)
{
    EXPECT_EQ(client().findWindow(GameWindowClass, GameWindowTitle), 0u);
    EXPECT_EQ(client().extendedStyle(0x7fff0), std::nullopt);
    EXPECT_EQ(client().call("exstyle 7fff0").error, 1400);
    EXPECT_EQ(client().call("reg-get zz -").error, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(client().call("no-such-command").error, 1);
    // The helper is still there after each of them.
    EXPECT_TRUE(client().ping());
}

} // namespace
