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
#include <mutex>
#include <set>
#include <thread>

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
        EXPECT_EQ(NiceOfClass(c.stored), c.nice);
        if (c.nice) {
            EXPECT_EQ(ClassOfNice(*c.nice), c.stored);
        }
    }
    // A nice value between the four is none of the classes.
    EXPECT_EQ(ClassOfNice(5), std::nullopt);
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
        EXPECT_EQ(IsGameProcess(c.comm, c.commandLine), c.game);
    }
}

// A /proc of our own making: each process a folder with comm and cmdline.
TEST(LinuxProcessPriorities, FirstGameInAscendingIdOrderIsFound)
{
    test::TempFolder proc;
    const auto add = [&](const QString& id, const QByteArray& comm, const QByteArray& line) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(id));
        QFile commFile(proc.file(id + u"/comm"_s));
        ASSERT_TRUE(commFile.open(QIODevice::WriteOnly));
        commFile.write(comm + '\n');
        QFile lineFile(proc.file(id + u"/cmdline"_s));
        ASSERT_TRUE(lineFile.open(QIODevice::WriteOnly));
        lineFile.write(line);
    };
    LinuxProcessPriorities processes(proc.path());
    add(u"1"_s, "systemd", QByteArray("/sbin/init\0", 11));
    add(u"self"_s, "subspace.bin", "");
    EXPECT_EQ(processes.findGameProcess(), std::nullopt);

    // 12 is listed before 7 as text, but 7 is the lower id.
    add(u"12"_s, "subspace.bin", "");
    add(u"7"_s, "wine64-preload", QByteArray("Z:\\g\\subspace.bin\0", 18));
    ASSERT_TRUE(QDir(proc.path()).mkpath(u"3"_s)); // Ended meanwhile: no files.
    EXPECT_EQ(processes.findGameProcess(), 7);

    // A process that renames itself (as Wine's loader does) is seen at the next search, and a
    // kernel thread is never the game.
    add(u"1"_s, "SubSpace.bin", QByteArray("/sbin/init\0", 11));
    add(u"2"_s, "subspace.bin", "");
    QFile stat(proc.file(u"2/stat"_s));
    ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
    stat.write("2 (sub) (space)) S 0 0 0 0 -1 2129984 0 0");
    stat.close();
    EXPECT_EQ(processes.findGameProcess(), 1);
    ASSERT_TRUE(QDir(proc.file(u"1"_s)).removeRecursively());
    EXPECT_EQ(processes.findGameProcess(), 7);
    EXPECT_EQ(LinuxProcessPriorities(proc.file(u"missing"_s)).findGameProcess(), std::nullopt);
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
    LinuxProcessPriorities processes;
    const qint64 child = m_child.processId();
    // The child starts at the test's own nice value (0 unless the tests run under nice).
    EXPECT_EQ(processes.priorityClass(child), ClassOfNice(*m_threads.begin()));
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
    LinuxProcessPriorities processes;
    QString refusal;
    EXPECT_FALSE(processes.setPriorityClass(m_child.processId(), HighPriorityClass, refusal));
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(threadNices(), m_threads);
    EXPECT_EQ(processes.priorityClass(m_child.processId()), ClassOfNice(*m_threads.begin()));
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

    LinuxProcessPriorities processes;
    QString refusal;
    ASSERT_TRUE(processes.setPriorityClass(getpid(), IdlePriorityClass, refusal))
        << refusal.toStdString();
    std::multiset<int> nices = test::ThreadNices(getpid());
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
    if (const std::optional<qint32> before = ClassOfNice(start)) {
        processes.setPriorityClass(getpid(), *before, refusal);
    }
}

} // namespace
} // namespace zonarium
