#pragma once

#include "MainWindowDriver.h"

#include "support/TempFolder.h"
#include "support/TestPlatform.h"

#include "app/MainWindow.h"
#include "game/Registry.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zonarium::test {

// The real main window, started and shown offscreen, with fakes for what would need a person.
// Its settings file and the game's registry live in a temporary folder of the test's own.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setSettingsFilePathOverride(settingsPath());
        m_oldWinePrefix = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", QFile::encodeName(folder.file(QStringLiteral("wine"))));
        if (startsAtOnce()) {
            startWindow();
        }
    }

    void TearDown() override
    {
        QWidget* popup = QApplication::activePopupWidget();
        while (popup != nullptr) {
            popup->close();
            popup = QApplication::activePopupWidget();
        }
        m_driver.reset();
        window.reset();
        setSettingsFilePathOverride(QString());
        qputenv("WINEPREFIX", m_oldWinePrefix);
    }

    virtual bool startsAtOnce() const { return true; }

    // With no settings file, the window starts as after its first start (the warning given,
    // a game folder that exists) and the file is gone again, as a start without one leaves it.
    void startWindow()
    {
        if (QFile::exists(settingsPath())) {
            startFirstTime();
            return;
        }
        writeDefaultSettings();
        startFirstTime();
        QFile::remove(settingsPath());
    }

    // Starts the window over the settings file as it is, or with none at all (a first start).
    void startFirstTime()
    {
        m_driver.reset();
        window = std::make_unique<MainWindow>(fakes.make());
        m_driver.emplace(*window, fakes);
        window->start();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString settingsPath() const { return folder.file(QStringLiteral("Zonarium.ini")); }

    // A file's whole bytes, or "<unreadable>"; and a file written with exactly these bytes.
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The game folder the default settings name; it exists, and holds nothing at first.
    QString gameFolder() const { return folder.file(QStringLiteral("SubSpace")); }

    // The player name and password the game keeps in the test's own Wine prefix.
    static void setGameLogin(const QString& name, const QString& password)
    {
        const auto registry = openWinePrefixRegistry();
        const QString dialog = QStringLiteral("Software\\Virgin\\SubSpace\\Dialog");
        setRegistryValue(*registry, HKEY_CURRENT_USER_ROOT, dialog, QStringLiteral("PlayerName"),
                         name, REG_SZ);
        setRegistryValue(*registry, HKEY_CURRENT_USER_ROOT, dialog,
                         QStringLiteral("PlayerPassword"), password, REG_SZ);
    }

    // Starts the window over a settings file that holds exactly these bytes.
    void startWithBytes(const QByteArray& bytes)
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        startWindow();
    }

    // Appends zones named by the texts; a leading '+' marks the zone as seen in the last
    // download. Each zone gets a distinct address and port.
    void addZones(std::initializer_list<QString> names)
    {
        for (const QString& name : names) {
            ZoneRecord zone;
            zone.seen = name.startsWith(u'+');
            zone.name = zone.seen ? name.mid(1) : name;
            const int number = window->zones().count() + 1;
            zone.address = QStringLiteral("10.0.0.%1").arg(number);
            zone.port = static_cast<quint16>(5000 + number);
            zone.players = zone.seen ? PlayerCount(number) : PlayerCount::notListed();
            window->appendZone(zone);
            if (zone.seen) {
                window->zones().setOnlineCount(
                    static_cast<qint16>(window->zones().onlineCount() + 1));
            }
        }
        window->updateCaption();
    }

    // Drives the window started last.
    MainWindowDriver& driver() { return m_driver.value(); }
    const MainWindowDriver& driver() const { return m_driver.value(); }

    TempFolder folder;
    TestPlatform fakes;
    std::unique_ptr<MainWindow> window;

private:
    void writeDefaultSettings()
    {
        ASSERT_TRUE(QDir().mkpath(gameFolder()));
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Misc]\r\nWarningGiven=True\r\nSubSpace Path=" +
                   QFile::encodeName(gameFolder()) + "/\r\n");
    }

    std::optional<MainWindowDriver> m_driver;
    QByteArray m_oldWinePrefix;
};

} // namespace zonarium::test
