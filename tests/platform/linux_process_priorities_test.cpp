#include "platform/LinuxProcessPriorities.h"

#include "platform/KeptNiceThreads.h"
#include "support/TempFolder.h"
#include "support/ThreadNices.h"
#include "support/WithoutRootFileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

TEST(LinuxProcessPriorities, ClassesAreNiceValues)
{
    struct Case
    {
        qint32 stored;
        std::optional<int> nice;
    };
    for (const Case& c : {Case{32, 0}, Case{64, 19}, Case{128, -10}, Case{256, -20},
                          Case{16384, std::nullopt}, Case{0, std::nullopt}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(niceOfClass(c.stored), c.nice);
        if (c.nice) {
            EXPECT_EQ(classOfNice(*c.nice), c.stored);
        }
    }
    // A nice value between the four is none of the classes.
    EXPECT_EQ(classOfNice(5), std::nullopt);
}

TEST(LinuxProcessPriorities, GameIsFoundByCommOrTheFileNameOfTheFirstWord)
{
    struct Case
    {
        const char* comm;
        QByteArray commandLine;
        bool game;
    };
    for (const Case& c : {
             Case{"subspace.bin", "", true},
             Case{"SubSpace.BIN", "", true},
             // Wine's loader shows the Windows path as the command's first word.
             Case{"wine64-preload", QByteArray("Z:\\Games\\Sub Space\\SUBSPACE.BIN\0-x\0", 34),
                  true},
             Case{"x", QByteArray("/opt/game/my-subspace.bin.old\0", 30), true},
             Case{"subspace.exe", QByteArray("C:\\SubSpace\\subspace.exe\0", 25), false},
             // Only the first word's file name counts: not a folder, not an argument.
             Case{"wine", QByteArray("/usr/bin/wine\0Z:\\g\\subspace.bin\0", 32), false},
             Case{"game", QByteArray("/home/subspace.bin/game\0", 24), false},
             Case{"", "", false},
         }) {
        SCOPED_TRACE(c.comm);
        EXPECT_EQ(isGameProcess(c.comm, c.commandLine), c.game);
    }
}

// A /proc of our own making: each process a folder with comm, cmdline and environ.
TEST(LinuxProcessPriorities, FirstGameInAscendingIdOrderIsFound)
{
    test::TempFolder proc;
    const QByteArray inPrefix("WINEPREFIX=/games/prefix\0", 25);
    const auto add = [&](const QString& id, const QByteArray& comm, const QByteArray& line,
                         const QByteArray& environment) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(id));
        for (const auto& [name, bytes] :
             {std::pair{"comm", QByteArray(comm + '\n')}, std::pair{"cmdline", line},
              std::pair{"environ", environment}}) {
            QFile file(proc.file(id + u'/' + QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    };
    LinuxProcessPriorities processes(u"/games/prefix/"_s, proc.path());
    add(u"1"_s, "systemd", QByteArray("/sbin/init\0", 11), inPrefix);
    add(u"self"_s, "subspace.bin", "", inPrefix);
    EXPECT_EQ(processes.findGameProcess(), std::nullopt);

    // 12 is listed before 7 as text, but 7 is the lower id; the games of another prefix and
    // of ~/.wine (no WINEPREFIX) at 4 and 5 are not this prefix's.
    add(u"12"_s, "subspace.bin", "", inPrefix);
    add(u"7"_s, "wine64-preload", QByteArray("Z:\\g\\subspace.bin\0", 18), inPrefix);
    add(u"4"_s, "subspace.bin", "", QByteArray("WINEPREFIX=/games/other\0", 24));
    add(u"5"_s, "subspace.bin", "", QByteArray("HOME=/root\0", 11));
    ASSERT_TRUE(QDir(proc.path()).mkpath(u"3"_s)); // Ended meanwhile: no files.
    EXPECT_EQ(processes.findGameProcess(), 7);
    EXPECT_EQ(LinuxProcessPriorities(QDir::homePath() + u"/.wine"_s, proc.path()).findGameProcess(),
              5);

    // A process that renames itself (as Wine's loader does) is seen at the next search, and a
    // kernel thread is never the game.
    add(u"1"_s, "SubSpace.bin", QByteArray("/sbin/init\0", 11), inPrefix);
    add(u"2"_s, "subspace.bin", "", inPrefix);
    QFile stat(proc.file(u"2/stat"_s));
    ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
    stat.write("2 (sub) (space)) S 0 0 0 0 -1 2129984 0 0");
    stat.close();
    EXPECT_EQ(processes.findGameProcess(), 1);
    ASSERT_TRUE(QDir(proc.file(u"1"_s)).removeRecursively());
    EXPECT_EQ(processes.findGameProcess(), 7);
    EXPECT_EQ(LinuxProcessPriorities(u"/games/prefix"_s, proc.file(u"missing"_s)).findGameProcess(),
              std::nullopt);
}

// Copies of the threaded sleeper named like the game, started in a Wine prefix of their own.
class GameStandins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Another user runs a copy too: the folder and the copies are everyone's to run.
        ASSERT_TRUE(QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ReadOther |
                                                               QFile::ExeOther | QFile::ReadGroup |
                                                               QFile::ExeGroup));
        const QString sleeper =
            QCoreApplication::applicationDirPath() + u"/zonarium_threaded_sleeper"_s;
        ASSERT_TRUE(QFile::copy(sleeper, game()));
        ASSERT_TRUE(QFile::copy(sleeper, m_folder.file(u"other-program"_s)));
        ASSERT_TRUE(QDir().mkpath(prefix()));
    }
    void TearDown() override
    {
        for (auto& process : m_processes) {
            process->closeWriteChannel();
            process->waitForFinished(10000);
        }
    }
    QString prefix() const { return m_folder.file(u"prefix"_s); }
    QString game() const { return m_folder.file(u"subspace.bin"_s); }
    QString otherProgram() const { return m_folder.file(u"other-program"_s); }

    // A copy started with WINEPREFIX set to winePrefix (none: unset), after the command's
    // words; its id once its threads run, 0 when it did not start.
    qint64 start(const QString& program, const std::optional<QString>& winePrefix,
                 QStringList command = {}, const QStringList& arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"WINEPREFIX"_s);
        if (winePrefix) {
            environment.insert(u"WINEPREFIX"_s, *winePrefix);
        }
        auto& process = m_processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(m_folder.path());
        command << program << arguments;
        process->start(command.takeFirst(), command);
        if (!process->waitForStarted(10000) || !process->waitForReadyRead(10000) ||
            process->readLine().trimmed() != "ready") {
            ADD_FAILURE() << command.join(u' ').toStdString() << " did not start";
            return 0;
        }
        return process->processId();
    }
    // Ends the copy of the id.
    void end(qint64 id)
    {
        for (auto& process : m_processes) {
            if (process->processId() == id) {
                process->closeWriteChannel();
                EXPECT_TRUE(process->waitForFinished(10000));
            }
        }
    }

    test::TempFolder m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(GameStandins, OnlyThePlayersOwnGameInTheGamesPrefixIsFound)
{
    // Started first, so that each has a lower id than the game that is ours.
    const qint64 otherUsers =
        ::getuid() == 0
            ? start(game(), prefix(),
                    {u"setpriv"_s, u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s})
            : start(game(), prefix(), {}, {u"undumpable"_s});
    const qint64 otherPrefix = start(game(), m_folder.file(u"other-prefix"_s));
    const qint64 defaultPrefix = start(game(), std::nullopt);
    const qint64 ours = start(game(), prefix() + u'/');
    ASSERT_TRUE(otherUsers != 0 && otherPrefix != 0 && defaultPrefix != 0 && ours != 0);

    LinuxProcessPriorities processes(prefix());
    EXPECT_EQ(processes.findGameProcess(), ours);
    EXPECT_TRUE(processes.isStillGame(ours));
    EXPECT_FALSE(processes.isStillGame(otherUsers));
    // Without WINEPREFIX a process runs in ~/.wine.
    EXPECT_EQ(LinuxProcessPriorities(QDir::homePath() + u"/.wine"_s).findGameProcess(),
              defaultPrefix);

    end(ours);
    EXPECT_FALSE(processes.isStillGame(ours));
    EXPECT_EQ(processes.findGameProcess(), std::nullopt);
}

TEST_F(GameStandins, GameThatTakesTheIdOfAnEndedProcessIsFoundAndTheEndedOneIsNoLongerIt)
{
    if (test::RanInOwnPidNamespace()) {
        return;
    }
    // The next process started gets the id: nothing else starts processes here.
    const auto startWithId = [&](const QString& program, qint64 id) {
        QFile lastId(u"/proc/sys/kernel/ns_last_pid"_s);
        EXPECT_TRUE(lastId.open(QIODevice::WriteOnly));
        lastId.write(QByteArray::number(id - 1));
        lastId.close();
        EXPECT_EQ(start(program, prefix()), id);
    };
    LinuxProcessPriorities processes(prefix());
    const qint64 id = start(otherProgram(), prefix());
    ASSERT_NE(id, 0);
    EXPECT_EQ(processes.findGameProcess(), std::nullopt);

    // The program ends and the game starts under its id before the next search.
    end(id);
    startWithId(game(), id);
    EXPECT_EQ(processes.findGameProcess(), id);
    EXPECT_TRUE(processes.isStillGame(id));

    // Between a search and a change the game ends and another takes its id: the id is no
    // longer the game that was found, until a search finds the new one.
    end(id);
    startWithId(game(), id);
    EXPECT_FALSE(processes.isStillGame(id));
    EXPECT_EQ(processes.findGameProcess(), id);
    EXPECT_TRUE(processes.isStillGame(id));
}

class ThreadedProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_child.start(QCoreApplication::applicationDirPath() + u"/zonarium_threaded_sleeper"_s,
                      QStringList());
        ASSERT_TRUE(m_child.waitForStarted(10000));
        ASSERT_TRUE(m_child.waitForReadyRead(10000));
        ASSERT_EQ(m_child.readLine().trimmed(), "ready");
        m_threads = threadNices();
        ASSERT_EQ(m_threads.size(), 4u);
    }
    void TearDown() override
    {
        m_child.closeWriteChannel();
        m_child.waitForFinished(10000);
    }
    std::multiset<int> threadNices() const { return test::ThreadNices(m_child.processId()); }

    QProcess m_child;
    std::multiset<int> m_threads;
};

TEST_F(ThreadedProcess, EveryThreadTakesTheClassAndTheMainThreadTellsIt)
{
    LinuxProcessPriorities processes(QString{});
    const qint64 child = m_child.processId();
    // The child starts at the test's own nice value (0 unless the tests run under nice).
    EXPECT_EQ(processes.priorityClass(child), classOfNice(*m_threads.begin()));
    QString refusal;
    ASSERT_TRUE(processes.setPriorityClass(child, IdlePriorityClass, refusal))
        << refusal.toStdString();
    EXPECT_EQ(threadNices(), (std::multiset<int>{19, 19, 19, 19}));
    EXPECT_EQ(processes.priorityClass(child), IdlePriorityClass);
    // A number that is no class changes nothing.
    EXPECT_FALSE(processes.setPriorityClass(child, 16384, refusal));
    EXPECT_EQ(threadNices(), (std::multiset<int>{19, 19, 19, 19}));
    // A process that has ended has no class.
    EXPECT_EQ(processes.priorityClass(999999999), std::nullopt);
    EXPECT_FALSE(processes.setPriorityClass(999999999, IdlePriorityClass, refusal));
}

TEST_F(ThreadedProcess, RaisedClassThatTheSystemRefusesLeavesEveryThreadAsItWas)
{
    if (test::RanWithoutPriorityPrivilege()) {
        return;
    }
    LinuxProcessPriorities processes(QString{});
    QString refusal;
    EXPECT_FALSE(processes.setPriorityClass(m_child.processId(), HighPriorityClass, refusal));
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(threadNices(), m_threads);
    EXPECT_EQ(processes.priorityClass(m_child.processId()), classOfNice(*m_threads.begin()));
}

TEST(KeptNiceThreads, ThreadThatStartsProgramsKeepsItsNiceWhileTheProgramsOthersChange)
{
    const long main = gettid();
    const int start = getpriority(PRIO_PROCESS, static_cast<id_t>(main));
    std::mutex lock;
    std::condition_variable changed;
    int step = 0;
    long kept = 0;
    const auto waitFor = [&](int wanted) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return step >= wanted; });
    };
    const auto go = [&](int next) {
        {
            const std::lock_guard guard(lock);
            step = next;
        }
        changed.notify_all();
    };
    std::thread starter([&] {
        keepNiceOfThisThread();
        {
            const std::lock_guard guard(lock);
            kept = gettid();
        }
        go(1);
        waitFor(2);
        releaseNiceOfThisThread();
        go(3);
        waitFor(4);
    });
    std::thread other([&] { waitFor(4); });
    waitFor(1);
    EXPECT_TRUE(isKeptNiceThread(kept));
    EXPECT_FALSE(isKeptNiceThread(main));

    LinuxProcessPriorities processes(QString{});
    QString refusal;
    ASSERT_TRUE(processes.setPriorityClass(getpid(), IdlePriorityClass, refusal))
        << refusal.toStdString();
    std::multiset<int> nices = test::ThreadNices(getpid(), true);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(kept)), start);
    nices.erase(nices.find(start));
    EXPECT_EQ(nices.count(19), nices.size());

    // Once released the thread changes with the others.
    go(2);
    waitFor(3);
    EXPECT_FALSE(isKeptNiceThread(kept));
    ASSERT_TRUE(processes.setPriorityClass(getpid(), IdlePriorityClass, refusal));
    nices = test::ThreadNices(getpid());
    EXPECT_EQ(nices.count(19), nices.size());

    go(4);
    starter.join();
    other.join();
    // Back where the test program was, where the system lets it go back (as root).
    if (const std::optional<qint32> before = classOfNice(start)) {
        processes.setPriorityClass(getpid(), *before, refusal);
    }
}

} // namespace
} // namespace zonarium
