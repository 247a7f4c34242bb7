// The download button, automatic download and the settings that steer downloads, on the
// real window; the server's end is a socket on 127.0.0.1 driven by the test.
#include "MainWindowFixture.h"
#include "support/UnresolvableHost.h"

#include "app/TextContrast.h"

#include "app/StatusLogView.h"
#include "directory/ByteText.h"
#include "directory/DownloadController.h"
#include "directory/LoopbackPeer.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// A zone entry of a directory server's list.
QByteArray entry(quint8 last, quint16 port, qint16 players, const QByteArray& name)
{
    QByteArray bytes("\x0A\x00\x00", 3);
    bytes += static_cast<char>(last);
    // Port and players take two bytes each, the first two that longToBytes yields.
    bytes += longToBytes(port).left(2) + longToBytes(players).left(2);
    bytes += QByteArray("\x01\x00\x86\x00\x00\x00", 6);
    // The name fills a field of 64 bytes padded with zeros, so it must not be longer than that, or
    // the description would start in the wrong place. The description has no fixed length and ends
    // at its zero byte, which lets entries be joined back to back.
    bytes += name + QByteArray(64 - name.size(), '\0') + "about it" + '\0';
    return bytes;
}

} // namespace

// Drives the download commands against a peer that belongs to the single test, so no datagram can
// leak from one test into the next. A test names the server with pointAt, starts a download
// through the window, and then plays the server's side itself.
class Download : public test::MainWindowFixture
{
protected:
    // The status lines without their time.
    QStringList statusTexts() const
    {
        QStringList texts;
        for (const QString& line : driver().statusLines()) {
            // Everything after the first space is kept, so the time goes and spaces inside the
            // message stay.
            texts << line.section(u' ', 1);
        }
        return texts;
    }

    // Must come before the command that starts a download, since it opens no connection itself.
    void pointAt(quint16 port)
    {
        // Setting the edit text adds no item to the box, so a test can still see whether the
        // program adds the server to the list.
        driver().directoryServerBox()->setEditText(u"127.0.0.1"_s);
        window->options().directoryPort = port;
    }

    test::LoopbackPeer peer;
};

// The caption decides what a press does, so it is checked with the colour, the cursor and
// started() after each change. The peer reads the hello but sends no answer, which keeps the
// download pending until the test stops it. The same command is then given by mouse, menu entry,
// Enter and F5.
TEST_F(Download, TheButtonStartsAndStopsByItsCaption)
{
    pointAt(peer.port());
    QTest::mouseClick(driver().downloadButton(), Qt::LeftButton);
    EXPECT_EQ(driver().downloadButton()->text(), u"Stop download"_s);
    EXPECT_FALSE(driver().downloadButton()->isChecked()) << "it springs back";
    EXPECT_EQ(window->downloadColor(), DownloadColor::Yellow);
    const QPalette& shown = driver().downloadButton()->palette();
    EXPECT_GE(contrastRatio(shown.color(QPalette::ButtonText), shown.color(QPalette::Button)), 4.5)
        << "the caption can be read on the button";
    // Kept to compare with the second download below: copies of one palette share a cache key, a
    // newly made one gets its own.
    const qint64 yellow = driver().downloadButton()->palette().cacheKey();
    EXPECT_TRUE(window->download().started());
    // Fatal on failure, because the next line dereferences the cursor.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(peer.receive().size(), 8) << "the hello went out";

    driver().openMenu("editMenu");
    driver().closeMenu("editMenu");
    EXPECT_EQ(driver().action("actionDownload")->text(), u"Stop download"_s);
    driver().trigger("actionDownload");
    EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s);
    EXPECT_EQ(window->downloadColor(), DownloadColor::Normal);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window->download().started());
    // The whole log is compared, so a stray extra line would fail the test too.
    EXPECT_EQ(statusTexts(),
              (QStringList{u"Connecting to server..."_s, u"Download terminated by user"_s}));

    driver().downloadButton()->setFocus();
    QTest::keyClick(driver().downloadButton(), Qt::Key_Return);
    EXPECT_EQ(driver().downloadButton()->text(), u"Stop download"_s) << "Enter presses the button";
    // A palette made anew at every download would give the style's cached pictures of the
    // button a new key each time, and they would pile up.
    EXPECT_EQ(driver().downloadButton()->palette().cacheKey(), yellow) << "the same palette again";
    // The key goes to the window and not to the button, so it has to work as a shortcut.
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s) << "so does F5";
}

// Plays a full exchange: hello, key answer, the client's requests, then the list in one piece. One
// listed zone is already known and one is new, which covers both updating and adding.
TEST_F(Download, ACompleteDownloadFillsTheListAndRemembersTheServer)
{
    addZones({u"Known"_s});
    // Same address and port as the first entry sent below, but another name. The list ends with
    // two lines and not three, so a zone is recognised by where it is, and its name and player
    // count are taken from the server.
    window->zones().setRecord(0, {u"10.0.0.1"_s, 5000, u"Known"_s, {}, PlayerCount(1), false});
    pointAt(peer.port());
    driver().trigger("actionDownload");
    const QByteArray hello = peer.receive();
    // The client's key sits in bytes 2 to 5 of the hello, and the server answers with its
    // negative.
    const qint32 key = -bytesToLong(hello.sliced(2, 4));
    // The order matters: this answer goes out before useKey, since both sides can use the key only
    // once it has been agreed.
    peer.send(QByteArray("\x00\x02", 2) + longToBytes(key), false);
    peer.useKey(key);
    // Takes in what the client sends after the key answer. The window has then handled that answer
    // and shows green.
    peer.receiveAll();
    EXPECT_EQ(window->downloadColor(), DownloadColor::Green);

    // One leading byte, then the entries without a gap. An entry is 4 + 2 + 2 + 6 + 64 + 9 = 87
    // bytes, so the list is 1 + 2 * 87 = 175 bytes, the size given to the piece below.
    const QByteArray list =
        QByteArray("\x01", 1) + entry(1, 5000, 25, "Known, renamed") + entry(2, 5001, 3, "Fresh");
    peer.send(test::Piece(0, static_cast<quint32>(list.size()), list));
    test::LoopbackPeer::settle(200);

    EXPECT_EQ(driver().listLines(), (QStringList{u" 25\tKnown, renamed"_s, u" 3\tFresh"_s}));
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 2 online, 2 total zones"_s);
    EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s);
    EXPECT_EQ(window->downloadColor(), DownloadColor::Normal);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(driver().directoryServerBox()->currentText(), u"127.0.0.1"_s);
    // The server must be the last item: with n items its index is n - 1. For a missing server
    // indexOf gives -1, and the sum 0 would not match a filled box.
    EXPECT_EQ(driver().servers().indexOf(u"127.0.0.1"_s) + 1,
              driver().directoryServerBox()->count())
        << "an answering server joins the list";
    // The first line, about connecting, is skipped here; the test of the button checks it.
    EXPECT_EQ(
        statusTexts().mid(1),
        (QStringList{u"Sent login packet"_s, u"Downloading server list"_s,
                     u"Done receiving the server list"_s, u"Leaving"_s, u"2 zones, 2 online"_s}));
}

// After a disconnect the window stays red with the caption "Stop download" although started() is
// already false. The first press therefore just ends that state and logs it, and the second one
// starts a download. Code that looks at the caption and code that looks at started() see different
// answers in between.
TEST_F(Download, ServerDisconnectNeedsOnePressToCloseAndAnotherToStart)
{
    pointAt(peer.port());
    driver().trigger("actionDownload");
    // Waits for the hello, so that the disconnect meets a download under way.
    peer.receive();
    peer.send(QByteArray("\x00\x07", 2), false);
    test::LoopbackPeer::settle(200);
    EXPECT_EQ(statusTexts().last(), u"Disconnected by server"_s);
    EXPECT_EQ(window->downloadColor(), DownloadColor::Red);
    EXPECT_EQ(driver().downloadButton()->text(), u"Stop download"_s);
    EXPECT_FALSE(window->download().started());

    driver().trigger("actionDownload");
    EXPECT_EQ(statusTexts().last(), u"Download terminated by user"_s);
    driver().trigger("actionDownload");
    EXPECT_EQ(statusTexts().last(), u"Connecting to server..."_s);
}

// Ticks the timer by hand, so seconds pass without waiting, and writes down what each tick did as
// one letter. The first case covers a whole cycle: with times 10 and 3 the stop comes at tick 11,
// the next start at 15 and the next stop at 26. A phase thus lasts one tick longer than its
// setting: 11 ticks of download, 4 of pause.
TEST_F(Download, AutomaticDownloadTicks)
{
    // Nobody answers on this port: every download runs until the timer stops it.
    quint16 silentPort = 0;
    {
        // Port 0 lets the system pick a free port. The number is read before the block ends and
        // the probe closes.
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        silentPort = probe.localPort();
    }
    pointAt(silentPort);
    const struct
    {
        const char* what;
        quint8 downloadTime;
        quint8 downloadSeconds;
        // One more than the last tick played, since the string also has a place for tick 0: 27
        // means ticks 1 to 26.
        int ticks;
        QString events; // S: a start, T: a stop, at the tick of its position
    } cases[] = {
        {"10 and 3 from zero", 10, 0, 27, u"...........T...S..........T"_s},
        {"a count left at 4 starts again", 10, 4, 12, u"...........T"_s},
        {"download time 0", 0, 0, 2, u".T"_s},
    };
    for (const auto& c : cases) {
        window->options().downloadTime = c.downloadTime;
        window->options().downloadPauseTime = 3;
        // Set before the start, so the second case shows that a count left over from earlier does
        // not shorten the new download: its stop still comes at tick 11, not 7.
        window->download().setCounters(c.downloadSeconds, 0);
        driver().trigger("actionDownload"); // started at tick 0
        QString events = u"."_s;
        for (int tick = 1; tick < c.ticks; ++tick) {
            // The log grows over all cases, so the lines of this tick are those from the old count
            // on.
            const qsizetype before = driver().statusLog()->count();
            driver().tick("autoDownloadTimer");
            const QStringList added = statusTexts().mid(before);
            events += added.contains(u"Connecting to server..."_s)       ? u'S'
                      : added.contains(u"Download terminated by user"_s) ? u'T'
                                                                         : u'.';
        }
        EXPECT_EQ(events, c.events) << c.what;
        // A download still running here would turn the next case's start into a stop.
        if (driver().downloadButton()->text() != u"Download"_s) {
            driver().trigger("actionDownload");
        }
    }
}

// Without the automatic timer a download must still end by itself, either when its time is up or
// on an error. The second case allows 255 s, so ending within the 10 s below shows that the failed
// lookup itself ended it.
TEST_F(Download, EveryDownloadEndsWithinTheDownloadTime)
{
    const struct
    {
        QString host;
        quint8 downloadTime;
        QString lastStatus;
    } cases[] = {
        {u"127.0.0.1"_s, 1, u"Download stopped after 1 s: no answer to the encryption request"_s},
        {test::unresolvableHost(), 255, u"Error: can't resolve "_s + test::unresolvableHost()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        driver().directoryServerBox()->setEditText(c.host);
        window->options().directoryPort = peer.port(); // nobody answers there
        window->options().downloadTime = c.downloadTime;
        driver().trigger("actionDownload"); // a manual download: no timer runs
        // Bounds the wait: a download that hangs fails the check after the loop instead of
        // blocking the test run.
        const QDeadlineTimer deadline(10000);
        while (window->download().started() && !deadline.hasExpired()) {
            test::LoopbackPeer::settle(20);
        }
        EXPECT_FALSE(window->download().started());
        EXPECT_EQ(driver().downloadButton()->text(), u"Download"_s);
        EXPECT_EQ(window->downloadColor(), DownloadColor::Normal);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(statusTexts().last(), c.lastStatus);
        peer.receiveAll();
    }
}

// Merges the same list twice with small changes and counts the model's signals. A reset would also
// show the right lines, but it would lose the selection and the scroll position, so the signals
// are what this test is about.
TEST_F(Download, AMergeRedrawsChangedLinesAndAppendsNewOnesKeepingTheView)
{
    // Zones are numbered from 1, so zone i lands in row i - 1, and a busyZone of 0 matches none.
    // The number is also the last byte of the address and must stay within 255.
    const auto list = [](int zones, int busyZone) {
        QByteArray data("\x01", 1);
        for (int i = 1; i <= zones; ++i) {
            const QByteArray name = "Zone " + QByteArray::number(i);
            data += entry(static_cast<quint8>(i), 5000, i == busyZone ? 99 : 1, name);
        }
        return data;
    };
    window->download().mergeList(list(150, 0));
    driver().select(40);
    driver().zoneList()->setTopIndex(30);
    ASSERT_EQ(driver().zoneList()->topIndex(), 30) << "the list must scroll for this test";

    QAbstractItemModel* model = driver().zoneList()->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies are made after the first merge, so they count the second one alone.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    // Zone 7 goes from 1 to 99 players and zones 151 to 153 are new; the other 149 entries are the
    // same as before.
    window->download().mergeList(list(153, 7));

    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1) << "only the zone whose players changed";
    // The two arguments are the first and last changed cell. Zone 7 stays in row 6, so the higher
    // player count does not move it during a merge.
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 6);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 6);
    ASSERT_EQ(inserts.count(), 1) << "the new zones in one block";
    // Argument 0 is the parent, 1 and 2 the first and last new row: with 150 rows before, the
    // three zones take 150 to 152.
    EXPECT_EQ(inserts[0][1].toInt(), 150);
    EXPECT_EQ(inserts[0][2].toInt(), 152);
    EXPECT_EQ(driver().zoneList()->listIndex(), 40);
    EXPECT_EQ(driver().zoneList()->topIndex(), 30);
    EXPECT_EQ(driver().listLines()[6], u" 99\tZone 7"_s);
    EXPECT_EQ(driver().listLines().size(), 153);
}

// Switches by menu, mouse and Enter in turn and checks that the entry, the button and the timer
// agree, whichever of them was used.
TEST_F(Download, MenuEntryAndPictureButtonSwitchAutomaticDownloadTogether)
{
    driver().trigger("actionAutoDownload");
    EXPECT_TRUE(driver().action("actionAutoDownload")->isChecked());
    EXPECT_TRUE(driver().autoDownloadButton()->isChecked());
    EXPECT_TRUE(driver().timer("autoDownloadTimer")->isActive());
    // "On" shows as a check mark on the picture and in the tooltip, whatever the style.
    const QIcon icon = driver().autoDownloadButton()->icon();
    EXPECT_NE(icon.pixmap(16, QIcon::Normal, QIcon::On).toImage(),
              icon.pixmap(16, QIcon::Normal, QIcon::Off).toImage());
    EXPECT_EQ(driver().autoDownloadButton()->toolTip(), u"Auto download: on"_s);

    QTest::mouseClick(driver().autoDownloadButton(), Qt::LeftButton);
    EXPECT_FALSE(driver().action("actionAutoDownload")->isChecked());
    EXPECT_EQ(driver().autoDownloadButton()->toolTip(), u"Auto download: off"_s);
    EXPECT_FALSE(driver().timer("autoDownloadTimer")->isActive());

    driver().autoDownloadButton()->setFocus();
    QTest::keyClick(driver().autoDownloadButton(), Qt::Key_Return);
    EXPECT_TRUE(driver().action("actionAutoDownload")->isChecked()) << "Enter toggles it";
    window->close();
    // Closing the window with automatic download on must not switch it off.
    EXPECT_EQ(driver().action("actionAutoDownload")->isChecked(), true);
}

// The keys are typed one by one, and those that don't fit are dropped. For "300" the third digit
// would make 300, which is above 255, so 30 remains; "-1" loses its sign and gives 1. From "abc"
// nothing remains, so OK is refused and the old 10 stays.
TEST_F(Download, TimesAreAskedForInANumberBoxOf0To255)
{
    // The box takes no key that would leave its range or make no number; an emptied box is
    // refused on OK.
    const struct
    {
        const char* typed;
        int stored;
        bool refused;
    } cases[] = {{"300", 30, false}, {"255", 255, false}, {"0", 0, false}, {"7a", 7, false},
                 {"abc", 10, true},  {"", 10, true},      {"-1", 1, false}};
    for (const auto& c : cases) {
        window->options().downloadTime = 10;
        // The boxes add up over the cases, so one more than before means this case was refused.
        const std::size_t asked = driver().askedMessageBoxes().size();
        driver().answerNumberBox(QString::fromLatin1(c.typed));
        driver().trigger("actionDownloadTime");
        EXPECT_EQ(window->options().downloadTime, c.stored) << c.typed;
        ASSERT_EQ(driver().askedMessageBoxes().size(), asked + (c.refused ? 1 : 0)) << c.typed;
        if (c.refused) {
            EXPECT_EQ(driver().askedMessageBoxes().back().text,
                      u"Download Time: enter a number of seconds from 0 to 255."_s);
        }
        EXPECT_EQ(driver().lastInputBox().title, u"Download Time"_s);
        const QString message = driver().lastInputBox().message;
        EXPECT_TRUE(message.endsWith(u"download would restart:\n(Default is 10)"_s))
            << message.toStdString();
    }
    window->options().downloadPauseTime = 3;
    driver().answerNumberBox(u"9"_s, false);
    driver().trigger("actionDownloadPauseTime");
    EXPECT_EQ(window->options().downloadPauseTime, 3) << "cancel keeps the value";
    driver().answerNumberBox(u"9"_s);
    driver().trigger("actionDownloadPauseTime");
    EXPECT_EQ(window->options().downloadPauseTime, 9);
    EXPECT_EQ(driver().lastInputBox().title, u"Download Pause Time"_s);
}

// The hate list works on the zones already listed as soon as it is accepted, while the other list
// is just stored and leaves the lines as they are.
TEST_F(Download, HateListRemovesOnAcceptAndHznpListChangesNothingAtOnce)
{
    addZones({u"+Beta"_s, u"beta"_s, u"Beta Zone"_s});
    driver().answerInputBox(u"beta"_s, false);
    driver().trigger("actionHateList");
    EXPECT_TRUE(window->options().hateList.isEmpty());
    EXPECT_EQ(driver().names().size(), 3) << "cancel after typing changes nothing";

    driver().answerInputBox(u"beta"_s);
    driver().trigger("actionHateList");
    EXPECT_EQ(driver().lastInputBox().title, u"Hate List"_s);
    EXPECT_EQ(window->options().hateList, u"beta"_s);
    // "beta" removed both "+Beta" and "beta" but not "Beta Zone": case and the leading "+" don't
    // count, and the whole name has to match, not a part of it.
    EXPECT_EQ(driver().names(), QStringList{u"Beta Zone"_s});

    driver().answerInputBox(u"Beta Zone"_s);
    driver().trigger("actionHznpList");
    EXPECT_EQ(window->options().hznpList, u"Beta Zone"_s);
    EXPECT_EQ(driver().listLines(), QStringList{u" ---\tBeta Zone"_s});
}
