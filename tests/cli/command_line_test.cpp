// The program's command line, run as the real program in a scratch folder against the
// project's directory server as a process of its own: what it prints, its exit status, and
// the settings file it must leave alone.
#include "core/Cp1252.h"
#include "core/ZoneText.h"
#include "history/ZoneHistory.h"
#include "support/DirectoryServerProcess.h"
#include "support/HeldLocks.h"
#include "support/ProgramProcess.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace zonarium;
using namespace zonarium::test;
using namespace Qt::StringLiterals;

namespace {

const QString Thorn = QString(QChar(0xFE));

// What a run printed, as UTF-8, so that a failure shows the texts.
struct ProgramRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The control characters of a text (as "U+001B"), but the lines and columns of the output.
QStringList controlsIn(const std::string& text)
{
    QStringList found;
    for (const QChar c : QString::fromStdString(text)) {
        if (isControlUnit(c.unicode()) != 0 && c != u'\n' && c != u'\t') {
            found.append(u"U+%1"_s.arg(c.unicode(), 4, 16, QChar(u'0')).toUpper());
        }
    }
    return found;
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
               : QByteArray();
}

class CommandLine : public ::testing::Test
{
protected:
    // The settings file beside the program (a portable copy), dated in the past so that any
    // rewrite shows in its time stamp.
    void writeSettings(quint16 directoryPort, const QStringList& extra = {})
    {
        const QString zone = QStringList{u"5"_s, u"Trench Wars"_s, u"10.0.0.5"_s, u"-25536"_s,
                                         u"Caf\u00E9 \u20AC"_s, u"False"_s}
                                 .join(Thorn);
        QStringList lines = {u"[Directory Servers]"_s, u"Server1=127.0.0.1"_s, u"Current=0"_s,
                             // The file keeps a port as a signed 16-bit number.
                             u"Port="_s + QString::number(static_cast<qint16>(directoryPort)),
                             u"[Misc]"_s, u"Download Time=1"_s,
                             u"[Zones]"_s, u"Hate List=hated zone, another"_s,
                             u"Zone1="_s + zone, u"NumZones=1"_s};
        lines += extra;
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeCp1252(QString(lines.join(u"\r\n"_s) + u"\r\n"_s)));
        file.close();
        const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
        file.close();
        m_settingsBytes = readSettings();
        m_settingsTime = QFileInfo(settingsPath()).lastModified();
    }
    QString settingsPath() const { return m_folder.file(u"Zonarium.ini"_s); }
    QByteArray readSettings() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The settings file as written, and nothing else made beside it (no lock, no temporary).
    void expectSettingsUntouched() const
    {
        EXPECT_EQ(readSettings(), m_settingsBytes);
        EXPECT_EQ(QFileInfo(settingsPath()).lastModified(), m_settingsTime);
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{u"zonarium"_s, u"Zonarium.ini"_s}));
    }
    // No display of any kind: a program that set up a window library would stop here.
    QProcessEnvironment headless() const
    {
        QProcessEnvironment environment = ProgramEnvironment(m_folder.path());
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        return environment;
    }
    ProgramRun run(const QStringList& arguments, const QStringList& launcher = {},
            std::optional<QProcessEnvironment> environment = std::nullopt)
    {
        const auto process = StartProgramWith(m_folder.path(), environment.value_or(headless()),
                                              arguments, launcher);
        ProgramRun result;
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished();
            return result;
        }
        result.exitCode =
            process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        result.out = process->readAllStandardOutput().toStdString();
        result.err = process->readAllStandardError().toStdString();
        return result;
    }
    QString writeZoneFile() const
    {
        const QString path = m_zonesFolder.file(u"zones.txt"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(u"# address\tport\tplayers\tname\tdescription\n"
                   u"127.0.0.1\t5000\t12\tTrench Wars\tThe \u201Cclassic\u201D \u2013 since 1997\n"
                   u"10.0.0.7\t2000\t0\tCaf\u00E9 \u00BD\n"
                   u"10.0.0.8\t40000\t3\tHated zone\tnever listed\n"
                   u"10.0.0.9\t2001\t7\tJ\u00F6rg's \"quotes\" \\ \u20AC\tback\\slash\n"_s
                       .toUtf8());
        return path;
    }

    TempFolder m_folder;
    TempFolder m_zonesFolder;
    QByteArray m_settingsBytes;
    QDateTime m_settingsTime;
};

TEST_F(CommandLine, ListPrintsTheServersZonesAsTabsOrJsonWithoutADisplay)
{
    DirectoryServerProcess server({u"--zones"_s, writeZoneFile()});
    ASSERT_NE(server.port(), 0);
    writeSettings(server.port());
    const QString address = u"127.0.0.1:"_s + QString::number(server.port());
    // In the server's order, the hated zone left out, the Windows-1252 texts as UTF-8.
    const QString tabs =
        u"12\tTrench Wars\t127.0.0.1:5000\tThe \u201Cclassic\u201D \u2013 since 1997\n"
        u"0\tCaf\u00E9 \u00BD\t10.0.0.7:2000\t\n"
        u"7\tJ\u00F6rg's \"quotes\" \\ \u20AC\t10.0.0.9:2001\tback\\slash\n"_s;
    const QString json =
        u"[{\"address\":\"127.0.0.1\",\"description\":\"The \u201Cclassic\u201D \u2013 since "
        u"1997\",\"name\":\"Trench Wars\",\"players\":12,\"port\":5000},"
        u"{\"address\":\"10.0.0.7\",\"description\":\"\",\"name\":\"Caf\u00E9 \u00BD\","
        u"\"players\":0,\"port\":2000},"
        u"{\"address\":\"10.0.0.9\",\"description\":\"back\\\\slash\",\"name\":\"J\u00F6rg's "
        u"\\\"quotes\\\" \\\\ \u20AC\",\"players\":7,\"port\":2001}]\n"_s;
    const struct
    {
        QStringList arguments;
        QString out;
    } cases[] = {
        {{u"--list"_s, address}, tabs},
        {{u"--list"_s, address, u"--json"_s}, json},
        // The settings' current server, at the settings' directory port.
        {{u"--list"_s}, tabs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.out.toStdString());
        EXPECT_EQ(result.exitCode, 0);
    }
    expectSettingsUntouched();
}

TEST_F(CommandLine, EachFailureSaysWhyOnStandardErrorWithItsStatus)
{
    DirectoryServerProcess hangsUp({u"--generate"_s, u"20"_s, u"--disconnect-after"_s, u"0"_s});
    ASSERT_NE(hangsUp.port(), 0);
    // A port that takes the hello and never answers.
    QUdpSocket silent;
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    writeSettings(silent.localPort());
    const QString usage = u"Usage: "_s;
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString errStart;
        QStringList launcher = {};
    } cases[] = {
        // Looked up where no packet can leave the machine: a network namespace of its own.
        {{u"--list"_s, u"no-such-host.invalid"_s}, 1,
         u"zonarium: Error: can't resolve no-such-host.invalid\n"_s,
         {u"unshare"_s, u"--map-root-user"_s, u"--net"_s}},
        // The settings' Download Time, one second.
        {{u"--list"_s}, 1,
         u"zonarium: Download stopped after 1 s: no answer to the encryption request\n"_s},
        {{u"--list"_s, u"127.0.0.1:"_s + QString::number(hangsUp.port())}, 1,
         u"zonarium: Disconnected by server\n"_s},
        {{u"--launch"_s, u"nowhere"_s}, 1,
         u"zonarium: no zone in the list has \"nowhere\" in its name\n"_s},
        // The launch's message box, then nothing more: the reason was in the box.
        {{u"--launch"_s, u"TRENCH"_s}, 1,
         u"zonarium: Launching SubSpace needs its folder, the one that holds subspace.exe: "
         u"choose it with Options > SubSpace Path...\n"_s},
        {{u"--list"_s, u"127.0.0.1:0"_s}, 2,
         u"zonarium: \"127.0.0.1:0\" is not a directory server: give SERVER or SERVER:PORT, "
         u"the port from 1 to 65535\n"_s},
        {{u"--frobnicate"_s}, 2, u"zonarium: Unknown option 'frobnicate'.\n\n"_s + usage},
        {{u"--json"_s}, 2, u"zonarium: give one of --list, --launch and --history\n\n"_s + usage},
        {{u"--list"_s, u"--launch"_s, u"x"_s}, 2,
         u"zonarium: give one of --list, --launch and --history\n\n"_s + usage},
        {{u"--launch"_s, u"x"_s, u"--json"_s}, 2,
         u"zonarium: --launch takes its TEXT only\n\n"_s + usage},
        {{u"--list"_s, u"a"_s, u"b"_s}, 2,
         u"zonarium: --list takes one directory server\n\n"_s + usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun result = run(c.arguments, c.launcher);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, "");
        if (c.exitCode == 2) {
            EXPECT_EQ(result.err.substr(0, c.errStart.toUtf8().size()), c.errStart.toStdString());
        } else {
            EXPECT_EQ(result.err, c.errStart.toStdString());
        }
    }
    expectSettingsUntouched();
}

TEST_F(CommandLine, HelpAndVersionNeedNoDisplayAndLoadNoPlugin)
{
    writeSettings(4990);
    QProcessEnvironment environment = headless();
    // Every plugin Qt loads (a display platform first of all) would be named on stderr.
    environment.insert(u"QT_DEBUG_PLUGINS"_s, u"1"_s);
    const ProgramRun version = run({u"--version"_s}, {}, environment);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Zonarium 7.0\n");
    EXPECT_EQ(version.err, "");
    const ProgramRun help = run({u"--help"_s}, {}, environment);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option : {"--list", "--json", "--launch <TEXT>", "[SERVER[:PORT]]",
                               "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    expectSettingsUntouched();
}

TEST_F(CommandLine, HistoryPrintsTheHoursOfTheFirstMatchingZoneAndOnlyReadsTheFile)
{
    writeSettings(1);
    const QString historyPath = m_folder.file(u"history.sqlite"_s);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QDateTime hour = QDateTime::fromSecsSinceEpoch(now / 3600 * 3600 - 3 * 3600, Qt::UTC);
    const QDateTime oldHour = hour.addDays(-10);
    {
        ZoneHistory history(historyPath);
        // The list's Trench Wars comes first though the history sorts "Old Trench" before it.
        history.record({ZoneCount{u"10.0.0.5"_s, 40000, u"Trench Wars"_s, 10},
                        ZoneCount{u"10.0.0.9"_s, 2000, u"Old Trench"_s, 4}},
                       hour);
        history.record({ZoneCount{u"10.0.0.5"_s, 40000, u"Trench Wars"_s, 21}}, hour.addSecs(60));
        history.record({ZoneCount{u"10.0.0.9"_s, 2000, u"Old Trench"_s, 8}}, oldHour);
        ASSERT_EQ(history.compact(QDateTime::currentDateTimeUtc()), QString());
    }
    QFile file(historyPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray historyBytes = file.readAll();
    file.close();
    QProcessEnvironment environment = headless();
    environment.insert(u"TZ"_s, u"UTC"_s);
    const auto iso = [](const QDateTime& time) { return time.toOffsetFromUtc(0).toString(Qt::ISODate).toStdString(); };

    ProgramRun tabs = run({u"--history"_s, u"TRENCH"_s}, {}, environment);
    EXPECT_EQ(tabs.exitCode, 0) << tabs.err;
    EXPECT_EQ(tabs.out, iso(hour) + "\t10\t15.5\t21\t2\n");
    ProgramRun json = run({u"--history"_s, u"old"_s, u"--json"_s}, {}, environment);
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, R"({"address":"10.0.0.9","hours":[{"hour":")" + iso(oldHour) +
                            R"(","maximum":8,"mean":8,"minimum":8,"samples":1},{"hour":")" + iso(hour) +
                            R"(","maximum":4,"mean":4,"minimum":4,"samples":1}],"name":"Old Trench","port":2000})" "\n");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), historyBytes);

    const ProgramRun missing = run({u"--history"_s, u"Nowhere"_s}, {}, environment);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "zonarium: no zone's name contains \"Nowhere\"\n");
    ASSERT_TRUE(QFile::remove(historyPath));
    const ProgramRun none = run({u"--history"_s, u"Trench"_s}, {}, environment);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "zonarium: there is no zone history yet (" + historyPath.toStdString() + ")\n");
    expectSettingsUntouched();
}

// A window's writer that has lost its locks (anything in its process that opened and closed
// the file drops them all) must not lose its journal to --history, which only reads: never a
// checkpoint, never a journal removed, the file's bytes unchanged.
TEST_F(CommandLine, HistoryNeverTakesTheJournalOfAWriterBesideIt)
{
    writeSettings(1);
    const QString historyPath = m_folder.file(u"history.sqlite"_s);
    const QDateTime hour =
        QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() / 3600 * 3600, Qt::UTC);
    auto writer = std::make_unique<ZoneHistory>(historyPath);
    ASSERT_EQ(writer->record({ZoneCount{u"10.0.0.5"_s, 40000, u"Trench Wars"_s, 10}}, hour),
              QString());
    ASSERT_TRUE(test::holdsPosixLock(historyPath));
    for (const QString& file : QStringList{historyPath, historyPath + u"-shm"_s}) {
        QFile(file).open(QIODevice::ReadOnly);
    }
    ASSERT_FALSE(test::holdsPosixLock(historyPath));
    ASSERT_FALSE(test::holdsPosixLock(historyPath + u"-shm"_s));
    const QByteArray bytes = digestOf(historyPath);

    for (int round = 0; round < 3; ++round) {
        const ProgramRun result = run({u"--history"_s, u"trench"_s});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out.substr(result.out.find('\t')), "\t10\t10\t10\t1\n");
        EXPECT_EQ(digestOf(historyPath), bytes);
        EXPECT_TRUE(QFileInfo::exists(historyPath + u"-wal"_s));
        EXPECT_TRUE(QFileInfo::exists(historyPath + u"-shm"_s));
    }
    ASSERT_EQ(
        writer->record({ZoneCount{u"10.0.0.5"_s, 40000, u"Trench Wars"_s, 30}}, hour.addSecs(60)),
        QString());
    writer.reset();
    EXPECT_EQ(ZoneHistory(historyPath, ZoneHistory::Access::ReadOnly)
                  .lastDay(u"10.0.0.5"_s, 40000, hour.addSecs(60))
                  .size(),
              2);
    EXPECT_EQ(readSettings(), m_settingsBytes);
}

// Names from a directory server or from the history file reach the terminal without the
// controls some terminals obey (ESC sequences, DEL, C1 such as CSI).
TEST_F(CommandLine, TextsFromOutsideReachTheTerminalWithoutControlCharacters)
{
    const QString zones = m_zonesFolder.file(u"zones.txt"_s);
    {
        QFile file(zones);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            u"10.0.0.7\t2000\t3\tEsc\u001B]0;owned\u0007 \u009B2J zone\tdel\u007F \u0081\u008D\u008F\u0090\u009D end\n"_s
                .toUtf8());
    }
    DirectoryServerProcess server({u"--zones"_s, zones});
    ASSERT_NE(server.port(), 0);
    writeSettings(server.port());
    {
        ZoneHistory history(m_folder.file(u"history.sqlite"_s));
        ASSERT_EQ(
            history.record({ZoneCount{u"10.0.0.9"_s, 2000, u"Kept\u001B[31m \u009Bred\u007F"_s, 4}},
                           QDateTime::currentDateTimeUtc()),
            QString());
    }
    for (const QStringList& arguments :
         {QStringList{u"--list"_s}, QStringList{u"--list"_s, u"--json"_s},
          QStringList{u"--history"_s, u"kept"_s, u"--json"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out, "");
        EXPECT_EQ(controlsIn(result.out), QStringList());
    }
    // The server sends the list in Windows-1252, which has no U+009B: it arrives as '?'.
    EXPECT_EQ(run({u"--list"_s}).out, "3\tEsc ]0;owned  ?2J zone\t10.0.0.7:2000\tdel        end\n");
}

} // namespace
