// How the client meets a helper it cannot use, without Wine: a program that does not exist,
// and one that answers something other than a reply (cat reading its standard input gives the
// request back).
#include "platform/ChildStartThread.h"
#include "platform/LinuxPrograms.h"
#include "support/TempFolder.h"
#include "wine/AsyncWineHelper.h"
#include "wine/WineHelperClient.h"
#include "wine/WineHelperFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zonarium;
using namespace Qt::StringLiterals;

namespace {

// The client starts "<program> <argument>" where it would start "wine <helper>".
WineHelperClient ClientRunning(const char* program, const char* argument)
{
    WineHelperSettings settings;
    settings.wineProgram = QString::fromLatin1(program);
    settings.helperFile = QString::fromLatin1(argument);
    settings.startTimeout = std::chrono::seconds(5);
    settings.replyTimeout = std::chrono::seconds(5);
    return WineHelperClient(settings);
}

TEST(WineHelperClientFailures, ProgramThatCannotStartFailsEveryCall)
{
    WineHelperClient client = ClientRunning("/nonexistent/wine", "helper.exe");
    EXPECT_EQ(client.call("ping").error, HelperGone);
    EXPECT_FALSE(client.ping());
    EXPECT_EQ(client.processId(), 0);
}

TEST(WineHelperClientFailures, AnswerThatIsNoReplyFailsTheCallAndEndsTheHelper)
{
    WineHelperClient client = ClientRunning("cat", "-");
    EXPECT_EQ(client.call("ping").error, HelperInvalidReply);
    EXPECT_EQ(client.processId(), 0);
    qint32 type = 0;
    QByteArray data;
    EXPECT_EQ(client.queryValue("Software", "Name", type, data), HelperInvalidReply);
}

TEST(WineHelperClientFailures, RequestOfMoreThanOneLineIsNeverSent)
{
    WineHelperClient client = ClientRunning("cat", "-");
    EXPECT_EQ(client.call("OK\nping").error, HelperBadRequest);
    EXPECT_EQ(client.call("OK\r").error, HelperBadRequest);
    EXPECT_EQ(client.processId(), 0);
}

} // namespace

namespace {

using namespace std::chrono_literals;

// A stand-in for "wine <helper>" written as a script into folder.
QString StandInWine(const zonarium::test::TempFolder& folder, const QByteArray& script)
{
    const QString path = folder.file(QStringLiteral("wine"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + script);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A Wine that takes the request and never answers keeps neither the caller's event loop nor
// the program's exit waiting.
TEST(AsyncWineHelper, HelperThatNeverAnswersHoldsNeitherTheEventLoopNorTheExit)
{
    const zonarium::test::TempFolder folder;
    WineHelperSettings settings;
    settings.wineProgram = StandInWine(folder, "exec cat >/dev/null\n");
    settings.helperFile = QStringLiteral("helper.exe");
    settings.prefix = folder.file(QStringLiteral("prefix"));
    auto helper = std::make_unique<AsyncWineHelper>(settings);
    QObject context;
    bool answered = false;
    helper->run<bool>(
        &context, [](HelperSide& side) { return side.helper.ping(); },
        [&](bool) { answered = true; });
    QTest::qWait(200);
    EXPECT_EQ(helper->pending(), 1);

    QElapsedTimer timer;
    timer.start();
    bool zeroTimerRan = false;
    QTimer::singleShot(0, &context, [&] { zeroTimerRan = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return zeroTimerRan; }, 1000));
    EXPECT_LT(timer.elapsed(), 50);

    timer.restart();
    helper.reset();
    EXPECT_LT(timer.elapsed(), 1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

TEST(AsyncWineHelper, AnswersComeInOrderAndNotToAContextThatIsGone)
{
    const zonarium::test::TempFolder folder;
    WineHelperSettings settings;
    settings.wineProgram = StandInWine(folder, "while read line; do echo OK; done\n");
    settings.helperFile = QStringLiteral("helper.exe");
    AsyncWineHelper helper(settings);
    QObject context;
    auto gone = std::make_unique<QObject>();
    QStringList answers;
    for (const char* name : {"first", "second"}) {
        helper.run<bool>(
            &context, [](HelperSide& side) { return side.helper.ping(); },
            [&answers, name](bool ok) { answers << QString::fromLatin1(name) + (ok ? u"+" : u"-"); });
    }
    helper.run<bool>(
        gone.get(), [](HelperSide& side) { return side.helper.ping(); },
        [&answers](bool) { answers << QStringLiteral("gone"); });
    gone.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return helper.pending() == 0; }, 10000));
    EXPECT_EQ(answers, (QStringList{QStringLiteral("first+"), QStringLiteral("second+")}));
}

// The helper file written at the first start may be removed by a cache cleaner; the next
// start writes it again instead of failing for as long as the program runs.
TEST(WineHelperClientFailures, HelperFileRemovedBetweenStartsIsWrittenAgain)
{
    const zonarium::test::TempFolder folder;
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.file(QStringLiteral("cache"))));
    WineHelperSettings settings;
    // Answers only while the file it is handed exists.
    settings.wineProgram =
        StandInWine(folder, "[ -f \"$1\" ] || exit 1\nwhile read line; do echo OK; done\n");
    WineHelperClient client(settings);
    EXPECT_TRUE(client.ping());
    client.stop();
    const QString written = writeWineHelper();
    ASSERT_TRUE(QFile::remove(written));
    EXPECT_TRUE(client.ping());
    EXPECT_TRUE(QFile::exists(written));
    qputenv("XDG_CACHE_HOME", savedCache);
}

// Children begin at the nice value of the thread that forks them. With the program's threads
// at Idle in a zone, a game or helper started then must still begin at the value the program
// started with, which a normal user could not give back to it.
TEST(ChildStart, ProgramsAndTheHelperStartAtTheProgramsFirstNiceValue)
{
    ChildStartThread::run([] {}); // made at start-up, as the program does
    errno = 0;
    const int first = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    ASSERT_EQ(errno, 0);
    ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), first + 5), 0);

    const zonarium::test::TempFolder folder;
    const QByteArray record = "set -- $(cat /proc/$$/stat)\necho ${19} >\"$0.nice\"\n";
    const QString started = StandInWine(folder, record);
    QString error;
    LinuxPrograms programs;
    ASSERT_TRUE(programs.startDetached(started, {}, folder.path(), error)) << error.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(started + u".nice"_s).size() > 0; }, 5000));

    const zonarium::test::TempFolder helperFolder;
    WineHelperSettings settings;
    settings.wineProgram = StandInWine(helperFolder, record + "while read line; do echo OK; done\n");
    settings.helperFile = QStringLiteral("helper.exe");
    bool answered = false;
    {
        AsyncWineHelper helper(settings);
        QObject context;
        helper.run<bool>(
            &context, [](HelperSide& side) { return side.helper.ping(); },
            [&](bool ok) { answered = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return helper.pending() == 0; }, 10000));
    }
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), first); // may be refused: no matter
    EXPECT_TRUE(answered);
    for (const QString& script : {started, settings.wineProgram}) {
        QFile nice(script + u".nice"_s);
        ASSERT_TRUE(nice.open(QIODevice::ReadOnly)) << script.toStdString();
        EXPECT_EQ(nice.readAll().trimmed().toInt(), first) << script.toStdString();
    }
}

} // namespace
