#include "support/WithoutRootFileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium::test {

namespace {

constexpr int CapDacOverride = 1;
constexpr int CapDacReadSearch = 2;
constexpr int CapSysNice = 23;

// Whether any of the capabilities is in this process's effective set, as /proc reports it.
bool HasCapabilities(quint64 mask)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return ::geteuid() == 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("CapEff:")) {
            const quint64 effective = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (effective & mask) != 0;
        }
    }
    return ::geteuid() == 0;
}

// Runs the calling test again in a child started by the command before the test program's
// own path, and records a failure unless the child ran the test and it passed.
void RunAgainInChild(QStringList command, const char* without)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    command << QCoreApplication::applicationFilePath() << u"--gtest_filter="_s + name;
    const QString program = command.takeFirst();
    child.start(program, command);
    const bool finished = child.waitForStarted(10000) && child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished) << program.toStdString() << " could not run " << name.toStdString()
                          << ": " << child.errorString().toStdString();
    // A child that skipped the test, or found no test of that name, passed nothing.
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit &&
                        child.exitCode() == 0 && output.contains(u"[  PASSED  ] 1 test."_s) &&
                        !output.contains(u"[  SKIPPED ]"_s);
    EXPECT_TRUE(passed) << without << ":\n" << output.toStdString();
}

} // namespace

bool RanWithoutRootFileAccess()
{
    if (!HasCapabilities((quint64{1} << CapDacOverride) | (quint64{1} << CapDacReadSearch))) {
        return false;
    }
    RunAgainInChild({u"setpriv"_s, u"--inh-caps=-dac_override,-dac_read_search"_s,
                     u"--bounding-set=-dac_override,-dac_read_search"_s},
                    "without root's file access");
    return true;
}

bool RanWithoutPriorityPrivilege()
{
    rlimit limit{};
    const bool mayLower = ::getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur > 20;
    if (!HasCapabilities(quint64{1} << CapSysNice) && !mayLower) {
        return false;
    }
    RunAgainInChild({u"prlimit"_s, u"--nice=0:0"_s, u"setpriv"_s, u"--inh-caps=-sys_nice"_s,
                     u"--bounding-set=-sys_nice"_s},
                    "without the right to raise priorities");
    return true;
}

bool RanInOwnPidNamespace()
{
    // The first process of a pid namespace has the id 1.
    if (::getpid() == 1) {
        return false;
    }
    RunAgainInChild({u"unshare"_s, u"--user"_s, u"--map-root-user"_s, u"--pid"_s, u"--fork"_s,
                     u"--mount-proc"_s},
                    "in a pid namespace of its own");
    return true;
}

} // namespace zonarium::test
