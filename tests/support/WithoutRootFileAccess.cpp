#include "support/WithoutRootFileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium::test {

namespace {

constexpr int CapDacOverride = 1;
constexpr int CapDacReadSearch = 2;

// Whether this process can pass file permission checks: the two capabilities in its
// effective set, as /proc reports them.
bool HasFileAccessCapabilities()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return ::geteuid() == 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("CapEff:")) {
            const quint64 effective = line.mid(7).trimmed().toULongLong(nullptr, 16);
            const quint64 mask = (quint64{1} << CapDacOverride) | (quint64{1} << CapDacReadSearch);
            return (effective & mask) != 0;
        }
    }
    return ::geteuid() == 0;
}

} // namespace

bool RanWithoutRootFileAccess()
{
    if (!HasFileAccessCapabilities()) {
        return false;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(u"setpriv"_s,
                {u"--inh-caps=-dac_override,-dac_read_search"_s,
                 u"--bounding-set=-dac_override,-dac_read_search"_s,
                 QCoreApplication::applicationFilePath(), u"--gtest_filter="_s + name});
    const bool finished = child.waitForStarted(10000) && child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished) << "setpriv could not run " << name.toStdString() << ": "
                          << child.errorString().toStdString();
    // A child that skipped the test, or found no test of that name, passed nothing.
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit &&
                        child.exitCode() == 0 && output.contains(u"[  PASSED  ] 1 test."_s) &&
                        !output.contains(u"[  SKIPPED ]"_s);
    EXPECT_TRUE(passed) << "without root's file access:\n" << output.toStdString();
    return true;
}

} // namespace zonarium::test
