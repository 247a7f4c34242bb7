// The real program guarding its settings file: a full disk, a second copy, a copy that was
// killed, and kills in the middle of a save.
#include "support/ProgramProcess.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <random>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A settings file of zones only, so that every save adds the other sections to it.
QByteArray SettingsWithZones(int count, const QString& folder)
{
    QByteArray bytes = "[Misc]\r\nWarningGiven=True\r\nSubSpace Path=" + QFile::encodeName(folder) +
                       "\r\n[Zones]\r\nNumZones=" + QByteArray::number(count) + "\r\n";
    for (int i = 1; i <= count; ++i) {
        bytes += "Zone" + QByteArray::number(i) + "=" + QByteArray::number(i % 97) +
                 "\xfeZone number " + QByteArray::number(i) + "\xfe" + "10.0." +
                 QByteArray::number(i / 250) + "." + QByteArray::number(i % 250) + "\xfe" +
                 QByteArray::number(2000 + i % 3000) + "\xfeThe description of zone " +
                 QByteArray::number(i) + "\xfe" + (i % 2 == 0 ? "True" : "False") + "\r\n";
    }
    return bytes;
}

void Signal(const QProcess& process, int signalNumber)
{
    // A process that has ended has no id, and kill(0, ...) would hit this whole group.
    const auto id = static_cast<pid_t>(process.processId());
    if (id > 0) {
        ::kill(id, signalNumber);
    }
}

// Whether the program holds the settings lock: the lock file names its process.
bool HoldsTheLock(const QString& folder, const QProcess& process)
{
    const QByteArray firstLine = ReadBytes(folder + u"/Zonarium.ini.lock"_s).split('\n').front();
    return firstLine.toLongLong() == process.processId();
}

void WaitUntilItHoldsTheLock(const QString& folder, const QProcess& process)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return HoldsTheLock(folder, process); }, 10000));
}

// An end that the event loop already noticed counts too.
bool WaitForEnd(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(20000);
}

// Ends the program as a desktop does and gives its exit code (-1 for a crash or a hang).
int Terminate(QProcess& process)
{
    Signal(process, SIGTERM);
    if (!WaitForEnd(process) || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

QStringList TemporaryFilesIn(const QString& folder)
{
    return QDir(folder).entryList({u".Zonarium.ini.*"_s}, QDir::Files | QDir::Hidden);
}

TEST(ProgramSettings, SaveOverTheFileSizeLimitFailsKeepsTheOldFileAndExitsWithOne)
{
    const test::TempFolder folder;
    const QString settings = folder.file(u"Zonarium.ini"_s);
    const QByteArray old = SettingsWithZones(2000, folder.path());
    WriteBytes(settings, old);

    // Below the size of the new file, as a full disk would be.
    const auto program = test::StartProgramIn(folder.path(), {u"prlimit"_s, u"--fsize=32768"_s});
    ASSERT_TRUE(program->waitForStarted(10000));
    WaitUntilItHoldsTheLock(folder.path(), *program);
    EXPECT_EQ(Terminate(*program), 1);
    const QString errors = QString::fromLocal8Bit(program->readAllStandardError());
    EXPECT_TRUE(errors.contains(u"can't save the settings"_s)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(qt_error_string(EFBIG))) << errors.toStdString();
    EXPECT_EQ(ReadBytes(settings), old);
    EXPECT_TRUE(TemporaryFilesIn(folder.path()).isEmpty())
        << TemporaryFilesIn(folder.path()).join(u' ').toStdString();
}

// A portable copy starts from a file made with touch, readable by everyone. Once the program
// ran, that file holds passwords: it, and the lock beside it, are the player's alone, and no
// other copy of the settings (a backup, a temporary file) stays beside them.
TEST(ProgramSettings, TheSettingsAndTheLockAreTheOwnersAloneWhateverTheFileWas)
{
    const test::TempFolder folder;
    const QString settings = folder.file(u"Zonarium.ini"_s);
    const auto modeOf = [](const QString& path) {
        struct stat info = {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                       : mode_t{0};
    };
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "a save that writes" : "a save with nothing to write");
        if (changed) {
            WriteBytes(settings, SettingsWithZones(3, folder.path()));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0644), 0);
        const QByteArray before = ReadBytes(settings);

        const auto program = test::StartProgramIn(folder.path());
        ASSERT_TRUE(program->waitForStarted(10000));
        WaitUntilItHoldsTheLock(folder.path(), *program);
        // The lock is made readable by all, then narrowed at once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return modeOf(folder.file(u"Zonarium.ini.lock"_s)) == mode_t{0600}; }, 10000));
        EXPECT_EQ(Terminate(*program), 0);
        EXPECT_EQ(ReadBytes(settings) != before, changed);
        EXPECT_EQ(modeOf(settings), mode_t{0600});
        EXPECT_EQ(
            QDir(folder.path()).entryList({u"*Zonarium.ini*"_s}, QDir::AllEntries | QDir::Hidden),
            QStringList{u"Zonarium.ini"_s});
    }
}

TEST(ProgramSettings, SecondCopyWithTheSameSettingsSaysSoAndEnds)
{
    const test::TempFolder folder;
    const QString settings = folder.file(u"Zonarium.ini"_s);
    WriteBytes(settings, SettingsWithZones(3, folder.path()));

    const auto first = test::StartProgramIn(folder.path());
    ASSERT_TRUE(first->waitForStarted(10000));
    WaitUntilItHoldsTheLock(folder.path(), *first);

    const auto second = test::StartProgramIn(folder.path());
    ASSERT_TRUE(second->waitForStarted(10000));
    // It says so on standard error before its message box waits for the player.
    QString errors;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            errors += QString::fromLocal8Bit(second->readAllStandardError());
            return errors.contains(u"already running"_s) || second->state() == QProcess::NotRunning;
        },
        10000));
    EXPECT_TRUE(errors.contains(u"already running with the settings file "_s + settings))
        << errors.toStdString();
    EXPECT_EQ(Terminate(*second), 1);

    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(HoldsTheLock(folder.path(), *first));
    EXPECT_EQ(Terminate(*first), 0);
    EXPECT_FALSE(QFile::exists(folder.file(u"Zonarium.ini.lock"_s)));
}

TEST(ProgramSettings, LockOfAKilledCopyDoesNotBlockTheNextStart)
{
    const test::TempFolder folder;
    WriteBytes(folder.file(u"Zonarium.ini"_s), SettingsWithZones(3, folder.path()));

    const auto killed = test::StartProgramIn(folder.path());
    ASSERT_TRUE(killed->waitForStarted(10000));
    WaitUntilItHoldsTheLock(folder.path(), *killed);
    Signal(*killed, SIGKILL);
    ASSERT_TRUE(WaitForEnd(*killed));
    ASSERT_TRUE(QFile::exists(folder.file(u"Zonarium.ini.lock"_s)));

    const auto next = test::StartProgramIn(folder.path());
    ASSERT_TRUE(next->waitForStarted(10000));
    WaitUntilItHoldsTheLock(folder.path(), *next);
    EXPECT_EQ(Terminate(*next), 0);
    EXPECT_TRUE(ReadBytes(folder.file(u"Zonarium.ini"_s)).contains("[Window]"));
}

// Kills at random moments around the save of a full list: whatever the moment, the file is
// the whole old one or the whole new one, and the next start removes the program's own
// temporary files that a kill left behind (and nothing else).
TEST(ProgramSettings, KilledSavesLeaveTheOldFileOrTheNewOne)
{
    const test::TempFolder folder;
    const QString settings = folder.file(u"Zonarium.ini"_s);
    const QByteArray old = SettingsWithZones(30000, folder.path());

    const auto saveOnce = [&] {
        WriteBytes(settings, old);
        const auto program = test::StartProgramIn(folder.path());
        EXPECT_TRUE(program->waitForStarted(10000));
        WaitUntilItHoldsTheLock(folder.path(), *program);
        EXPECT_EQ(Terminate(*program), 0);
        return ReadBytes(settings);
    };
    const QByteArray saved = saveOnce();
    ASSERT_NE(saved, old);
    ASSERT_EQ(saveOnce(), saved) << "a save must be repeatable for the comparison below";

    const unsigned seed = 20261213;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> untilTerm(0, 600);
    std::uniform_int_distribution<int> untilKill(0, 400);
    std::array<int, 3> outcomes = {};
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
        WriteBytes(settings, old);
        const auto program = test::StartProgramIn(folder.path());
        ASSERT_TRUE(program->waitForStarted(10000));
        QTest::qWait(untilTerm(random));
        Signal(*program, SIGTERM);
        QTest::qWait(untilKill(random));
        Signal(*program, SIGKILL);
        ASSERT_TRUE(WaitForEnd(*program));
        const QByteArray now = ReadBytes(settings);
        EXPECT_TRUE(now == old || now == saved) << "a file of " << now.size() << " bytes";
        outcomes[now == saved ? 1 : 0] += 1;
        outcomes[2] += TemporaryFilesIn(folder.path()).isEmpty() ? 0 : 1;
    }
    // How the kills fell, for whoever changes the delays: old file, new file, leftovers.
    std::cout << "kept the old file " << outcomes[0] << " times, the new one " << outcomes[1]
              << " times; a temporary file was left " << outcomes[2] << " times\n";

    // Files beside it that only look like the program's own stay.
    const QStringList others = {u".Zonarium.ini.12345"_s, u".Zonarium.ini.1234567"_s,
                                u".Zonarium.ini.ab-cde"_s, u"Zonarium.ini.AbC123"_s,
                                u".Other.ini.AbC123"_s};
    for (const QString& name : others + QStringList{u".Zonarium.ini.AbC123"_s}) {
        WriteBytes(folder.file(name), "kept?");
    }
    saveOnce();
    for (const QString& name : others) {
        EXPECT_TRUE(QFile::exists(folder.file(name))) << name.toStdString();
    }
    QStringList left = TemporaryFilesIn(folder.path());
    left.removeIf([&](const QString& name) { return others.contains(name); });
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

} // namespace
} // namespace zonarium
