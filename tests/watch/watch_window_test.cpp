// Watches in the real main window: the dialog from the Edit menu, the settings file, and
// notifications through a notification service of the test's own on a private bus, whose
// Play launches into the zone.
#include "MainWindowFixture.h"
#include "PrivateBus.h"

#include "dialogs/WatchDialog.h"
#include "directory/DownloadController.h"
#include "support/DirectoryServerProcess.h"
#include "watch/ZoneWatches.h"

#include <QComboBox>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSpinBox>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::DialogDriver;
using test::FakeNotificationService;

namespace {

class WatchWindow : public test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start: " << bus.errors();
        // The window's session bus is the test's own, for this test only.
        m_oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        MainWindowFixture::SetUp();
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldBus);
    }

    // Opens Edit > Watch Zone... for the selected zone and hands its dialog to act.
    void answerWatchDialog(const std::function<void(DialogDriver&)>& act)
    {
        DialogDriver::answer<WatchDialog>([this] { driver().trigger("actionWatchZone"); },
                                          [&act](WatchDialog& dialog) {
                                              DialogDriver watch(dialog);
                                              act(watch);
                                          });
    }

    static void typeThreshold(DialogDriver& dialog, const QString& typed)
    {
        auto* box = dialog.control<QSpinBox>("thresholdBox");
        box->selectAll();
        QTest::keyClicks(box, typed);
    }

    // The counts of the zone at row 1 ("Trench Wars" of addZones), as a download brings them.
    void seen(int players)
    {
        window->watches().countsSeen({{u"10.0.0.2"_s, 5002, u"Trench Wars"_s, players}});
    }

    // Whether the status log's last line says text (after its time).
    bool saidLast(const QString& text) const
    {
        const QStringList lines = driver().statusLines();
        return !lines.isEmpty() && lines.last().endsWith(u' ' + text);
    }
    std::string statusLog() const { return driver().statusLines().join(u'\n').toStdString(); }

    test::PrivateBus bus;

private:
    QByteArray m_oldBus;
};

} // namespace

TEST_F(WatchWindow, TheDialogWatchesAZoneChangesItsThresholdAndStopsWatchingIt)
{
    addZones({u"+Other"_s, u"+Trench Wars"_s});
    driver().openMenu("editMenu");
    EXPECT_FALSE(driver().action("actionWatchZone")->isEnabled()) << "no zone selected";
    driver().closeMenu("editMenu");
    driver().select(1);

    answerWatchDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.control<QSpinBox>("thresholdBox")->value(), 10);
        EXPECT_EQ(dialog.control<QSpinBox>("thresholdBox")->maximum(), 65534);
        EXPECT_FALSE(dialog.control<QPushButton>("stopButton")->isEnabled()) << "not watched yet";
        typeThreshold(dialog, u"12"_s);
        dialog.click("okButton");
    });
    answerWatchDialog([](DialogDriver& dialog) {
        typeThreshold(dialog, u"30"_s);
        dialog.click("cancelButton");
    });
    window->saveSettings();
    EXPECT_TRUE(fileBytes(settingsPath())
                    .contains("[Watch]\r\nCount=1\r\nZone1=10.0.0.2\xFE"
                              "5002\xFE"
                              "12\r\n"));
    EXPECT_TRUE(saidLast(u"Watching Trench Wars for 12 players"_s)) << statusLog();

    answerWatchDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.control<QSpinBox>("thresholdBox")->value(), 12);
        dialog.click("stopButton");
    });
    EXPECT_TRUE(saidLast(u"No longer watching Trench Wars"_s)) << statusLog();
    window->saveSettings();
    EXPECT_TRUE(fileBytes(settingsPath()).contains("[Watch]\r\nCount=0\r\n"));
}

TEST_F(WatchWindow, AZoneReachingItsThresholdNotifiesOnceAndPlayLaunchesIntoIt)
{
    FakeNotificationService service(bus);
    ASSERT_TRUE(service.registered);
    addZones({u"+Other"_s, u"+Trench Wars"_s});
    driver().select(1);
    answerWatchDialog([](DialogDriver& dialog) { dialog.click("okButton"); });

    seen(9);
    seen(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.ids.size() == 1; }, 5000));
    EXPECT_EQ(service.calls[0].summary, u"Trench Wars: 12 players"_s);
    EXPECT_TRUE(service.calls[0].actions.contains(u"play"_s));

    // Down and up again within the half hour: nothing; after it, the next rise notifies.
    seen(3);
    seen(15);
    fakes.clock->set(fakes.clock->now().addSecs(30 * 60));
    seen(4);
    seen(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.ids.size() == 2; }, 5000));
    EXPECT_EQ(service.calls[1].summary, u"Trench Wars: 10 players"_s);

    // Play while the Find box hides the zone and another is selected: the double-click's launch.
    driver().select(0);
    driver().trigger("actionFind");
    QTest::keyClicks(driver().findEdit(), u"Other"_s);
    struct AtLaunch
    {
        std::optional<int> selected;
        QString comment;
    };
    std::vector<AtLaunch> launches;
    QObject::connect(window.get(), &MainWindow::launchRequested, window.get(), [&](int mode) {
        EXPECT_EQ(mode, 0);
        launches.push_back({driver().zoneList()->listIndex(), driver().comment()});
    });
    service.flush();
    service.invoke(service.ids[0], u"play"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !launches.empty(); }, 5000));
    EXPECT_EQ(launches[0].selected, 1);
    EXPECT_EQ(launches[0].comment, u"[10.0.0.2:5002]"_s);
    EXPECT_TRUE(driver().findEdit()->isHidden());

    // A zone gone from the list by the time Play is pressed.
    window->zones().removeRow(1);
    service.invoke(service.ids[1], u"play"_s);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return saidLast(u"Trench Wars is no longer in the zone list"_s); }, 5000))
        << statusLog();
    EXPECT_EQ(launches.size(), 1U);
}

TEST_F(WatchWindow, LoadedWatchesStartFromTheListsCountAndWithoutAServiceSayItInTheStatusLine)
{
    window.reset();
    startWithBytes("[Misc]\r\nWarningGiven=True\r\n[Zones]\r\nNumZones=2\r\n"
                   "Zone1=1\xFEOther\xFE"
                   "10.0.0.1\xFE"
                   "5001\xFE\xFETrue\r\n"
                   "Zone2=3\xFETrench Wars\xFE"
                   "10.0.0.2\xFE"
                   "5002\xFE\xFETrue\r\n"
                   "[Watch]\r\nCount=1\r\nZone1=10.0.0.2\xFE"
                   "5002\xFE"
                   "10\r\n");
    // The list showed 3 players, so the first count the run sees is a rise.
    seen(12);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return saidLast(u"Trench Wars: 12 players (watched zone)"_s); }, 10000))
        << statusLog();
}

TEST_F(WatchWindow, ADownloadThatSeesTheZoneFillUpNotifies)
{
    FakeNotificationService service(bus);
    ASSERT_TRUE(service.registered);
    // The server reads its zone file again for every list, so each download brings its count.
    const QString zones = folder.file(u"zones.txt"_s);
    const auto serve = [&zones](int players) {
        QSaveFile file(zones);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(u"10.3.0.1\t2000\t%1\tTrench Wars\t\n"_s.arg(players).toUtf8());
        ASSERT_TRUE(file.commit());
    };
    serve(3);
    test::DirectoryServerProcess server({u"--zones"_s, zones, u"--reload-zones"_s});
    driver().directoryServerBox()->setEditText(u"127.0.0.1"_s);
    window->options().directoryPort = server.port();
    const auto download = [this] {
        driver().trigger("actionDownload");
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->download().started(); }, 30000));
    };

    download();
    ASSERT_EQ(driver().names(), QStringList{u"Trench Wars"_s});
    driver().select(0);
    answerWatchDialog([](DialogDriver& dialog) { dialog.click("okButton"); });
    serve(12);
    download();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 1; }, 5000)) << statusLog();
    EXPECT_EQ(service.calls[0].summary, u"Trench Wars: 12 players"_s);
}
