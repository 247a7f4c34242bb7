// Whole downloads of the real window from the project's own directory server, run as its
// own process on 127.0.0.1: encrypted and not, with every misbehaviour it knows.
#include "MainWindowFixture.h"

#include "app/StatusLogView.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"
#include "directory/DownloadController.h"
#include "support/DirectoryServerProcess.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>

using namespace Qt::StringLiterals;
using namespace zonarium;
using zonarium::test::DirectoryServerProcess;

namespace {

// One zone as written to the server's file, kept to compare with the row the window makes of it.
struct Listed
{
    QString address;
    quint16 port;
    int players;
    QString name;
    QString description;
};

} // namespace

// Runs each test against a server process of its own. A write helper creates the zone file and
// fills expected, download() drives the window until the transfer ends, and expectListExact()
// compares the table with expected row by row. That comparison needs a table that was empty before
// the download, since a merge keeps the zones already there.
class DownloadIntegration : public test::MainWindowFixture
{
protected:
    // A zone file of n zones, some with Windows-1252 letters, and the zones it lists.
    QString writeZones(int n)
    {
        const QString path = folder.file(u"zones.txt"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        out << "# address\tport\tplayers\tname\tdescription\n";
        expected.clear();
        for (int i = 0; i < n; ++i) {
            const Listed zone{
                u"10.1."_s + QString::number(i / 250) + u'.' + QString::number(i % 250),
                static_cast<quint16>(2000 + i % 3), i % 37,
                (i % 10 == 0 ? u"Caf\u00e9 "_s : u"Zone "_s) + QString::number(i),
                i % 4 == 0 ? QString() : u"Description of zone "_s + QString::number(i)};
            expected.push_back(zone);
            out << zone.address << '\t' << zone.port << '\t' << zone.players << '\t' << zone.name
                << '\t' << zone.description << '\n';
        }
        // On return the stream is destroyed before the file, which flushes the text and closes it,
        // so the whole list is on disk before a server is given the path.
        return path;
    }

    // A zone file whose list (the byte 01 and every entry) is exactly listBytes long: each
    // entry is 79 bytes and its description; the first zone's makes up the rest.
    QString writeZonesOfListSize(int zones, int listBytes)
    {
        const QString path = folder.file(u"exact.txt"_s);
        QFile file(path);
        // WriteOnly empties an existing file, so the helper can be called again for each case of a
        // test.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        expected.clear();
        // For 12 zones and 960 bytes, 960 - 1 - 948 leaves 11 bytes of description for the first
        // zone; for 954 bytes it leaves 5. A size too small for the entries would go negative and
        // fails the check below.
        const int spare = listBytes - 1 - 79 * zones;
        EXPECT_GE(spare, 0);
        for (int i = 0; i < zones; ++i) {
            const Listed zone{u"10.2.0."_s + QString::number(i + 1), 3000, i,
                              u"Zone "_s + QString::number(i),
                              i == 0 ? QString(spare, u'd') : QString()};
            expected.push_back(zone);
            out << zone.address << '\t' << zone.port << '\t' << zone.players << '\t' << zone.name
                << '\t' << zone.description << '\n';
        }
        return path;
    }

    // Presses Download and waits until the download ends one way or another.
    void download(quint16 port, quint8 downloadTime = 60)
    {
        driver().directoryServerBox()->setEditText(u"127.0.0.1"_s);
        window->options().directoryPort = port;
        window->options().downloadTime = downloadTime;
        driver().trigger("actionDownload");
        // A guard in case the download never ends. It is shorter than the default download time of
        // 60 s, and running out records no failure here, so the callers check the outcome
        // themselves.
        const QDeadlineTimer deadline(30000);
        while (window->download().started() && !deadline.hasExpired()) {
            // The download lives on socket and timer events of this same thread, so waiting
            // without processing them would never see it end.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    void expectListExact()
    {
        // The sizes must match before the loop, which indexes expected by row. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(window->zones().count(), static_cast<int>(expected.size()));
        for (int row = 0; row < window->zones().count(); ++row) {
            const ZoneRecord& zone = window->zones().at(row);
            const Listed& listed = expected[static_cast<std::size_t>(row)];
            ASSERT_EQ(zone.address, listed.address) << "row " << row;
            ASSERT_EQ(zone.port, listed.port) << "row " << row;
            ASSERT_EQ(zone.players, PlayerCount(listed.players)) << "row " << row;
            ASSERT_EQ(zone.name, listed.name) << "row " << row;
            ASSERT_EQ(zone.description, listed.description) << "row " << row;
            ASSERT_TRUE(zone.seen) << "row " << row;
        }
        EXPECT_EQ(window->zones().onlineCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s);
    }

    // Replaced by each write helper, in the order of the file, which is also the row order
    // expected in an empty table.
    std::vector<Listed> expected;
};

TEST_F(DownloadIntegration, EveryKindOfServerGivesTheExactList)
{
    // Written once and served in every case, so the cases differ only in how the server sends the
    // same list.
    const QString zones = writeZones(300);
    const struct
    {
        const char* what;
        QStringList options;
    } cases[] = {
        {"encrypted, as real servers", {u"--key"_s, u"negate"_s}},
        {"encryption turned off", {u"--key"_s, u"echo"_s}},
        {"a key of the server's own", {u"--key"_s, u"own"_s}},
        {"key 0", {u"--key"_s, u"none"_s}},
        {"repeated pieces", {u"--repeat"_s, u"1"_s}},
        {"reordered pieces", {u"--reorder"_s, u"--seed"_s, u"3"_s}},
        {"clusters", {u"--cluster"_s}},
        {"junk between pieces", {u"--junk"_s, u"--seed"_s, u"5"_s}},
        {"oversized datagrams", {u"--oversized"_s}},
        {"lost pieces, resent", {u"--drop"_s, u"0.3"_s, u"--seed"_s, u"11"_s}},
        {"everything at once",
         {u"--repeat"_s, u"0.5"_s, u"--reorder"_s, u"--cluster"_s, u"--junk"_s, u"--oversized"_s,
          u"--drop"_s, u"0.2"_s, u"--seed"_s, u"13"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without emptying the table, a case that delivered nothing could still pass on the zones
        // left by the case before it.
        window->zones().clear();
        window->refillZoneList();
        DirectoryServerProcess server(QStringList{u"--zones"_s, zones} + c.options);
        ASSERT_NE(server.port(), 0);
        download(server.port());
        expectListExact();
    }
}

TEST_F(DownloadIntegration, ARefreshKeepsTheUsersOrderAndMarksMissingZones)
{
    const QString zones = writeZones(5);
    addZones({u"Mine"_s});
    // Mine was seen in an earlier download with 9 players, at an address the server's file does
    // not hold, so the refresh has to turn its count into dashes.
    window->zones().setRecord(0, {u"192.0.2.1"_s, 1, u"Mine"_s, {}, PlayerCount(9), true});
    // Shares address and port with the file's zone 3 but not its name, so the merge must recognise
    // it by address and port. Of the 5 zones served, 4 are then new: 2 + 4 gives the 6 lines
    // expected below.
    window->zones().append(
        {expected[3].address, expected[3].port, u"old name"_s, {}, PlayerCount(1), false});
    DirectoryServerProcess server({u"--zones"_s, zones});
    download(server.port());

    QStringList lines = driver().listLines();
    EXPECT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], u" ---\tMine"_s) << "a zone the list no longer holds";
    EXPECT_EQ(lines[1], u" 3\tZone 3"_s) << "a known zone keeps its place and takes the new name";
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 5 online, 6 total zones"_s);
}

TEST_F(DownloadIntegration, AServerThatDisconnectsHalfwayMergesNothing)
{
    const QString zones = writeZones(300);
    // The server breaks off partway through a list of 300 zones. What had arrived by then must not
    // reach the table.
    DirectoryServerProcess server({u"--zones"_s, zones, u"--disconnect-after"_s, u"2"_s});
    download(server.port());
    EXPECT_EQ(window->zones().count(), 0);
    EXPECT_EQ(driver().downloadButton()->text(), u"Stop download"_s);
    EXPECT_EQ(window->downloadColor(), DownloadColor::Red);
    // The broken download leaves the button red with its stop caption; choosing the entry once
    // more brings the normal caption back.
    driver().trigger("actionDownload");
    EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s);
}

TEST_F(DownloadIntegration, AFullListOfThirtyThousandZones)
{
    // The server makes up this list itself, so there is nothing in expected to compare and only
    // the counts are checked. 30000 is also the table's capacity, so the list fills it exactly.
    DirectoryServerProcess server({u"--generate"_s, u"30000"_s, u"--key"_s, u"negate"_s});
    download(server.port());
    EXPECT_EQ(window->zones().count(), 30000);
    EXPECT_EQ(window->zones().onlineCount(), 30000);
    EXPECT_EQ(driver().zoneList()->lineCount(), 30000);
    EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s);
    // The run's first download also says, once, where live pings are turned on.
    EXPECT_EQ(driver().control<QStatusBar>("statusBar")->currentMessage(),
              u"30000 zones, 30000 online (View > Ping Zones shows each zone's live latency)"_s);
}

TEST_F(DownloadIntegration, AFullTableSaysHowManyZonesFoundNoRoom)
{
    const QString zones = writeZones(5);
    ZoneTable& table = window->zones();
    table.beginBatch();
    // Leaves room for exactly 3 zones. The server offers 5, so 3 are added and 2 are reported. The
    // 10.9.x.x addresses differ from the 10.1.x.x ones in the file, so no served zone counts as
    // already known and slips in without needing a place.
    for (int i = table.count(); i < ZoneTable::Capacity - 3; ++i) {
        table.append(
            {u"10.9.%1.%2"_s.arg(i / 250).arg(i % 250), 1, u"Mine"_s, {}, PlayerCount(1), false});
    }
    table.endBatch();
    DirectoryServerProcess server({u"--zones"_s, zones});
    download(server.port());
    EXPECT_EQ(table.count(), ZoneTable::Capacity);
    ASSERT_FALSE(driver().statusLines().isEmpty());
    // Only the end of the line is compared, which leaves whatever the log puts before the message
    // free to vary.
    EXPECT_TRUE(driver().statusLines().last().endsWith(
        u" Zone list is full (30000 zones): 2 zones not added"_s))
        << qPrintable(driver().statusLines().join(u'\n'));
}

TEST_F(DownloadIntegration, ListsThatEndOnAFullPieceAreComplete)
{
    // Unpadded, as real servers send them: 2 and 5 full pieces, or a last piece of 474
    // bytes (486 on the wire), the other size of a full piece.
    const struct
    {
        int zones;
        // A full piece holds 480 bytes here: 960 is 2 x 480 and 2400 is 5 x 480, while 954 is 480
        // + 474 and 2394 is 4 x 480 + 474. In each case the last piece is of a full size, so its
        // length alone cannot show that the list is over.
        int listBytes;
        QStringList options;
    } cases[] = {
        {12, 960, {}},
        {12, 954, {}},
        {30, 2400, {u"--reorder"_s, u"--seed"_s, u"3"_s}},
        {30, 2394, {u"--drop"_s, u"0.3"_s, u"--seed"_s, u"5"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listBytes);
        window->zones().clear();
        window->refillZoneList();
        const QString zones = writeZonesOfListSize(c.zones, c.listBytes);
        DirectoryServerProcess server(QStringList{u"--zones"_s, zones, u"--no-pad"_s} + c.options);
        ASSERT_NE(server.port(), 0);
        download(server.port());
        expectListExact();
    }
}

TEST_F(DownloadIntegration, ADownloadThatCannotCompleteEndsAtTheDownloadTime)
{
    const QString zones = writeZones(300);
    // With a drop rate of 1 every piece is lost, so only the 2 s download time can end this, long
    // before the 30 s guard in download().
    DirectoryServerProcess server({u"--zones"_s, zones, u"--drop"_s, u"1"_s});
    download(server.port(), 2);
    EXPECT_FALSE(window->download().started());
    EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s);
    // No override cursor may be left behind when the download ends by running out of time.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window->zones().count(), 0);
    const QString last = driver().statusLines().last();
    EXPECT_TRUE(last.endsWith(u"Download stopped after 2 s: no piece of the list arrived"_s))
        << last.toStdString();
    EXPECT_EQ(driver().control<QStatusBar>("statusBar")->currentMessage(),
              u"Download stopped after 2 s: no piece of the list arrived"_s)
        << "seen with the status log hidden";
}

// Live pings in the window, against the server's zone responder on 127.0.0.1.
class ZonePings : public DownloadIntegration
{
protected:
    // Two zones on this machine and one at 10.x, which the tests' scope never pings.
    QString writePingedZones()
    {
        const QString path = folder.file(u"pinged.txt"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        for (int i = 0; i < 2; ++i) {
            QUdpSocket probe;
            // Binding to port 0 lets the system choose a port. Clearing the lowest bit makes it
            // even, so 40001 becomes 40000. The socket closes at the end of each round, so it does
            // not hold the port when the server starts.
            probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
            // Two ports apart, so that each zone's ping port is its own.
            out << "127.0.0.1\t" << (probe.localPort() & ~1) << '\t' << 12 + i << "\tLocal " << i
                << "\tpinged\n";
        }
        out << "10.9.9.9\t5000\t4\tFar\tnever pinged here\n";
        return path;
    }

    QString latencyOf(int row) const
    {
        // Latency has a role of its own in the model. A row without a value gives an empty string,
        // which the tests read as not yet pinged.
        return driver()
            .zoneList()
            ->model()
            ->index(row, 0)
            .data(ZoneListModel::LatencyRole)
            .toString();
    }
};

TEST_F(ZonePings, LatenciesShowBesideTheZonesWithoutChangingTheList)
{
    // The server waits 30 ms before it answers a ping, which gives the measured latency a known
    // lower bound.
    DirectoryServerProcess server(
        {u"--zones"_s, writePingedZones(), u"--answer-pings"_s, u"--ping-delay"_s, u"30"_s});
    download(server.port());
    ASSERT_EQ(window->zones().count(), 3);
    // Taken before pinging starts, to compare with the same rows once latencies are shown.
    const QStringList lines = driver().listLines();
    EXPECT_TRUE(driver().statusLines().last().endsWith(u"3 zones, 3 online"_s));
    EXPECT_EQ(window->statusBar()->currentMessage(),
              u"3 zones, 3 online (View > Ping Zones shows each zone's live latency)"_s);
    EXPECT_TRUE(latencyOf(0).isEmpty()) << "nothing is pinged until the player asks";

    driver().trigger("actionPingZones");
    // Keeps events running until both local zones have a value, for at most 5 s; checking straight
    // after the trigger would be too early for the replies.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !latencyOf(0).isEmpty() && !latencyOf(1).isEmpty(); }, 5000));
    EXPECT_TRUE(latencyOf(0).endsWith(u" ms"_s)) << latencyOf(0).toStdString();
    // Dropping the last 3 characters turns "31 ms" into "31". Text that is not a number converts
    // to 0 and fails as well.
    EXPECT_GE(latencyOf(0).chopped(3).toInt(), 30);
    EXPECT_TRUE(latencyOf(2).isEmpty()) << "a 10.x zone is never pinged here";
    // Row 1 was written with 12 + 1 players, hence the 13 at the end of its tooltip; the latency
    // before it varies, so only the start and end are compared.
    const QString tip = driver().zoneList()->model()->index(1, 0).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith(u"Local 1\npinged\n"_s)) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(u" ms, 13 players now"_s)) << tip.toStdString();
    EXPECT_EQ(driver().listLines(), lines) << "the latency is never part of a row's text";

    // The hint came once: a second download does not repeat it.
    download(server.port());
    EXPECT_EQ(window->statusBar()->currentMessage(), u"3 zones, 3 online"_s);

    // Minimised, nothing is pinged; the choice is saved.
    window->showMinimized();
    // Lets the window handle its change of state before the timer is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->findChild<QTimer*>(u"pingTimer"_s)->isActive() == false);
    window->showNormal();
    window->saveSettings();
    ASSERT_TRUE(window->saveError().isEmpty()) << window->saveError().toStdString();
    // The fixture removed the settings file after the start, so these bytes come from the save
    // just made. The match covers the order of the keys and the line ends; an unreadable file
    // gives a placeholder text and fails too.
    EXPECT_TRUE(fileBytes(settingsPath())
                    .contains("[View]\r\nStatus=False\r\nComment=True\r\nPing=True\r\n"));
}
