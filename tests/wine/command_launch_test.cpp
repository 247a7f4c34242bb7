// "zonarium --launch TEXT" end to end on real Wine: the real program, without a window, starts
// the stand-in game in a copy of the booted prefix on an Xvfb display of the test's own and
// presses Enter in it.
#include "WineHelperFixture.h"
#include "core/Cp1252.h"
#include "game/Registry.h"
#include "game/WineUserReg.h"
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
    // ownLogin: the file has its own "[All zones]" rows, as every file the window saved.
    void writeSettings(bool ownLogin = true) const
    {
        const QString thorn = QString(QChar(0xFE));
        const auto zone = [&](const QString& name, const QString& address, const QString& port) {
            return QStringList{u"---"_s, name, address, port, name + u" zone"_s, u"False"_s}
                .join(thorn);
        };
        QStringList lines = {
            u"[Misc]"_s,
            u"SubSpace Path="_s + m_game + u'/',
            u"WarningGiven=True"_s,
            u"[Zones]"_s,
            u"Zone1="_s + zone(u"Alpha"_s, u"10.0.0.5"_s, u"5000"_s),
            u"Zone2="_s + zone(u"Trench Wars"_s, u"10.0.0.6"_s, u"-25536"_s),
            u"Zone3="_s + zone(u"Trench Two"_s, u"10.0.0.7"_s, u"6000"_s),
            u"NumZones=3"_s,
        };
        if (ownLogin) {
            lines += {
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
        }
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

    // Runs "zonarium --launch TEXT" with the game's display and none for Qt (the program must
    // not want one) until it ends; its exit code, -1 when it did not end normally.
    int launch(const QString& text, QString& errors) const
    {
        QProcessEnvironment environment = ProgramEnvironment(m_program);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.insert(u"WINEPREFIX"_s, m_prefix);
        environment.insert(u"DISPLAY"_s, m_display.name());
        environment.insert(u"WINEDEBUG"_s, u"-all"_s);
        const auto process = StartProgramWith(m_program, environment, {u"--launch"_s, text});
        if (!process->waitForFinished(150000)) {
            process->kill();
            process->waitForFinished();
            return -1;
        }
        errors = QString::fromUtf8(process->readAllStandardError());
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }
    // What the stand-in records of its start: folder, Favorite.lst, the login it read from
    // the registry, and the Enter that took it into the zone.
    std::string expectedStart(const QByteArray& favorites, const QByteArray& name,
                              const QByteArray& password, const QByteArray& chat) const
    {
        const QByteArray folder = "Z:" + QString(m_game).replace(u'/', u'\\').toUtf8();
        return QList<QByteArray>{"folder " + folder.toHex(), "favorite " + favorites.toHex(),
                                 "PlayerName 1 " + QByteArray(name + '\0').toHex(),
                                 "PlayerPassword 1 " + QByteArray(password + '\0').toHex(),
                                 "ChatName 1 " + QByteArray(chat + '\0').toHex(), "enter"}
            .join('\n')
            .toStdString();
    }
    // The record's first bytes, as many as expected holds.
    std::string recordStart(const std::string& expected) const
    {
        QFile record(m_game + u"/standin-record.txt"_s);
        return record.open(QIODevice::ReadOnly)
                   ? record.read(static_cast<qint64>(expected.size())).toStdString()
                   : std::string("no record");
    }

    QString m_game;
    QString m_program;
};

TEST_F(CommandLaunchTest, EntersTheFirstZoneWhoseNameHoldsTheTextAndLeavesTheSettings)
{
    writeSettings();
    const QByteArray settings = settingsBytes();
    const QDateTime settingsTime = QFileInfo(m_program + u"/Zonarium.ini"_s).lastModified();

    QString errors;
    EXPECT_EQ(launch(u"TRENCH"_s, errors), 0);
    EXPECT_EQ(errors, QString());
    const std::string expected =
        expectedStart("Trench Wars,10.0.0.6, 40000 \r\n#Trench Wars zone\r\n", "J\xf6rg",
                      "trench pw", "?chat=all");
    EXPECT_EQ(recordStart(expected), expected);

    EXPECT_EQ(settingsBytes(), settings);
    EXPECT_EQ(QFileInfo(m_program + u"/Zonarium.ini"_s).lastModified(), settingsTime);
    EXPECT_EQ(QDir(m_program).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{u"zonarium"_s, u"Zonarium.ini"_s}));
}

// A file without its own "[All zones]" rows hands the game the login it keeps, as the window
// does, instead of blanking it.
TEST_F(CommandLaunchTest, TheGamesOwnLoginIsKeptWhenTheSettingsHaveNone)
{
    writeSettings(false);
    // Written straight into user.reg: no Wine server runs for the copied prefix yet.
    WineUserReg registry(m_prefix + u"/user.reg"_s);
    const QString dialog = u"Software\\Virgin\\SubSpace\\Dialog"_s;
    ASSERT_EQ(setRegistryValue(registry, HKEY_CURRENT_USER_ROOT, dialog, u"PlayerName"_s,
                               RegistryValue(u"Stored Pilot"_s), REG_SZ),
              0);
    ASSERT_EQ(setRegistryValue(registry, HKEY_CURRENT_USER_ROOT, dialog, u"PlayerPassword"_s,
                               RegistryValue(u"stored pw"_s), REG_SZ),
              0);

    QString errors;
    EXPECT_EQ(launch(u"alpha"_s, errors), 0);
    EXPECT_EQ(errors, QString());
    const std::string expected = expectedStart("Alpha,10.0.0.5, 5000 \r\n#Alpha zone\r\n",
                                               "Stored Pilot", "stored pw", "?chat=");
    EXPECT_EQ(recordStart(expected), expected);
}

} // namespace
