// "zonarium --launch TEXT" end to end on real Wine: the real program, without a window, starts
// the stand-in game in a copy of the booted prefix on an Xvfb display of the test's own and
// presses Enter in it.
#include "WineHelperFixture.h"
#include "core/Cp1252.h"
#include "support/ProgramProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zonarium;
using namespace zonarium::test;
using namespace Qt::StringLiterals;

namespace {

class CommandLaunchTest : public WineHelperTest
{
protected:
    void SetUp() override
    {
        WineHelperTest::SetUp();
        m_game = m_folder.file(u"Sub Space Game"_s);
        m_program = m_folder.file(u"program"_s);
        ASSERT_TRUE(QDir().mkpath(m_game));
        ASSERT_TRUE(QDir().mkpath(m_program));
        for (const QString& name : {u"subspace.exe"_s, u"subspace.bin"_s}) {
            ASSERT_TRUE(QFile::copy(u"" ZONARIUM_STANDIN "/"_s + name, m_game + u'/' + name));
        }
    }
    void writeSettings() const
    {
        const QString thorn = QString(QChar(0xFE));
        const auto zone = [&](const QString& name, const QString& address, const QString& port) {
            return QStringList{u"---"_s, name, address, port, name + u" zone"_s, u"False"_s}
                .join(thorn);
        };
        const QStringList lines = {
            u"[Misc]"_s,
            u"SubSpace Path="_s + m_game + u'/',
            u"WarningGiven=True"_s,
            u"[Zones]"_s,
            u"Zone1="_s + zone(u"Alpha"_s, u"10.0.0.5"_s, u"5000"_s),
            u"Zone2="_s + zone(u"Trench Wars"_s, u"10.0.0.6"_s, u"-25536"_s),
            u"Zone3="_s + zone(u"Trench Two"_s, u"10.0.0.7"_s, u"6000"_s),
            u"NumZones=3"_s,
            u"[Password List]"_s,
            u"PlayerName0=Nobody"_s,
            u"PlayerPassword0=none"_s,
            u"ZoneName0=[All zones]"_s,
            u"PlayerName1=J\u00F6rg"_s,
            u"PlayerPassword1=trench pw"_s,
            u"ZoneName1=trench wars"_s,
            u"PLZCount=1"_s,
            u"[Chat Channels List]"_s,
            u"ChatChannel0=all"_s,
            u"ZoneName0=[All zones]"_s,
            u"CLZCount=0"_s,
        };
        QFile file(m_program + u"/Zonarium.ini"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeCp1252(QString(lines.join(u"\r\n"_s) + u"\r\n"_s)));
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-3),
                                     QFileDevice::FileModificationTime));
    }
    QByteArray settingsBytes() const
    {
        QFile file(m_program + u"/Zonarium.ini"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_game;
    QString m_program;
};

TEST_F(CommandLaunchTest, EntersTheFirstZoneWhoseNameHoldsTheTextAndLeavesTheSettings)
{
    writeSettings();
    const QByteArray settings = settingsBytes();
    const QDateTime settingsTime = QFileInfo(m_program + u"/Zonarium.ini"_s).lastModified();

    // The game's display, and none for Qt: the program must not want one.
    QProcessEnvironment environment = ProgramEnvironment(m_program);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(u"WINEPREFIX"_s, m_prefix);
    environment.insert(u"DISPLAY"_s, m_display.name());
    environment.insert(u"WINEDEBUG"_s, u"-all"_s);
    const auto process = StartProgramWith(m_program, environment, {u"--launch"_s, u"TRENCH"_s});
    ASSERT_TRUE(process->waitForFinished(150000));
    EXPECT_EQ(QString::fromUtf8(process->readAllStandardError()), QString());
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);

    // The stand-in records what it was handed, then the Enter that took it into the zone.
    QFile record(m_game + u"/standin-record.txt"_s);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray folder = "Z:" + QString(m_game).replace(u'/', u'\\').toUtf8();
    const QByteArray expected =
        QList<QByteArray>{"folder " + folder.toHex(),
                          "favorite " +
                              QByteArray("Trench Wars,10.0.0.6, 40000 \r\n#Trench Wars zone\r\n")
                                  .toHex(),
                          "PlayerName 1 " + QByteArray("J\xf6rg\0", 5).toHex(),
                          "PlayerPassword 1 " + QByteArray("trench pw\0", 10).toHex(),
                          "ChatName 1 " + QByteArray("?chat=all\0", 10).toHex(), "enter"}
            .join('\n');
    EXPECT_EQ(record.readAll().first(expected.size()).toStdString(), expected.toStdString());

    EXPECT_EQ(settingsBytes(), settings);
    EXPECT_EQ(QFileInfo(m_program + u"/Zonarium.ini"_s).lastModified(), settingsTime);
    EXPECT_EQ(QDir(m_program).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{u"zonarium"_s, u"Zonarium.ini"_s}));
}

} // namespace
