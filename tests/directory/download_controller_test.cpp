// The download controller without a window: what it tells its view, the states a download
// goes through and the automatic-download ticks, over real sockets on 127.0.0.1.
#include "support/UnresolvableHost.h"
#include "LoopbackPeer.h"

#include "core/ZoneTable.h"
#include "directory/ByteText.h"
#include "directory/DownloadController.h"
#include "directory/ZoneListMerge.h"
#include "dirserver/DirectoryServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace zonarium {

// Failures name the state rather than show its bytes.
void PrintTo(DownloadController::State state, std::ostream* out)
{
    // The enum's integer value indexes this array, so the names must stay in the order of the
    // enumerators, and a new state needs its own entry here.
    constexpr const char* names[] = {"Idle", "Resolving", "Connecting", "Receiving",
                                     "Disconnected"};
    *out << names[static_cast<int>(state)];
}

} // namespace zonarium

using namespace Qt::StringLiterals;
using namespace zonarium;
using namespace zonarium::test;
using State = DownloadController::State;

namespace {

// A port on 127.0.0.1 where nobody listens.
quint16 silentPort()
{
    // Binding to port 0 lets the system pick a free port. The number is read before the probe goes
    // out of scope and closes, so nothing holds the port once the caller has it.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

} // namespace

// Each test gets a fresh set of these objects. The controller holds on to the table and reports to
// the view, so both are declared before it and outlive it on destruction.
class DownloadControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The idle caption and flag are set by hand first, so the view shows the idle look before
        // the controller reports anything.
        view.caption = u"Download"_s;
        view.busy = false;
        view.watch(controller);
    }

    DownloadSettings at(const QString& host, quint16 port, quint8 downloadTime = 10)
    {
        // The pause time is fixed at 3; only the tick test needs other values, and it builds its
        // own settings.
        return {host, port, downloadTime, 3};
    }

    RecordingView view;
    // Where the controller merges the lists that arrive.
    ZoneTable merged;
    DownloadController controller{merged, noLists};
    LoopbackPeer peer;
};

// The steps share one controller and one peer, so each begins in the state the previous one left
// and their order matters.
TEST_F(DownloadControllerTest, ADownloadWalksThroughItsStates)
{
    const DownloadSettings settings = at(u"127.0.0.1"_s, peer.port());
    const struct
    {
        const char* what;
        std::function<void()> act;
        State state;
        bool started;
        QString caption;
        DownloadColor color;
        bool busy;
        QString lastStatus;
    } steps[] = {
        {"a press starts; a numeric address needs no lookup", [&] { controller.press(settings); },
         State::Connecting, true, u"Stop download"_s, DownloadColor::Yellow, true,
         u"Connecting to server..."_s},
        {"the server answers the hello",
         [&] {
             // Bytes 2 to 5 of the hello carry the client's key. The answer returns its negation,
             // which differs from the original except for 0 and the smallest integer, so the two
             // sides normally end up with a key that is not just an echo.
             const qint32 key = -bytesToLong(peer.receive().sliced(2, 4));
             // The explicit length is needed because the literal starts with a zero byte, which
             // would otherwise end the string at once. The peer takes up the key only after this
             // answer has gone out.
             peer.send(QByteArray("\x00\x02", 2) + longToBytes(key), false);
             peer.useKey(key);
             peer.receiveAll();
         },
         State::Receiving, true, u"Stop download"_s, DownloadColor::Green, true,
         u"Downloading server list"_s},
        {"the server says goodbye: the connection stays open",
         [&] {
             peer.send(QByteArray("\x00\x07", 2));
             // The goodbye crosses a real socket, so the step waits for it to arrive before the
             // state is checked.
             LoopbackPeer::settle(200);
         },
         State::Stopping, false, u"Stop download"_s, DownloadColor::Red, false,
         u"Disconnected by server"_s},
        {"the next press only closes it",
         [&] {
             controller.press(settings);
             // Empties the peer, so that the packet read two steps later is the new 8-byte hello
             // and not a leftover of this connection.
             peer.receiveAll();
         },
         State::Idle, false, u"Download"_s, DownloadColor::Normal, false,
         u"Download terminated by user"_s},
        {"a host name is looked up first",
         [&] { controller.press(at(u"localhost"_s, peer.port())); }, State::Resolving, true,
         u"Stop download"_s, DownloadColor::Yellow, true, u"Connecting to server..."_s},
        {"then the hello goes out", [&] { ASSERT_EQ(peer.receive().size(), 8); }, State::Connecting,
         true, u"Stop download"_s, DownloadColor::Yellow, true, u"Connecting to server..."_s},
        {"a press stops it", [&] { controller.press(settings); }, State::Idle, false, u"Download"_s,
         DownloadColor::Normal, false, u"Download terminated by user"_s},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // An ASSERT inside a step returns only from its lambda; the checks below still run for
        // that step.
        step.act();
        EXPECT_EQ(controller.state(), step.state);
        EXPECT_EQ(controller.started(), step.started);
        EXPECT_EQ(view.caption, step.caption);
        // This must be an ASSERT, because back() on an empty container is undefined.
        ASSERT_FALSE(view.colors.empty());
        EXPECT_EQ(view.colors.back(), step.color);
        EXPECT_EQ(view.busy, step.busy);
        EXPECT_EQ(view.statuses.last(), step.lastStatus);
    }
    // Two downloads were started, but only the first had its hello answered.
    EXPECT_EQ(view.remembered, 1);
    EXPECT_EQ(view.ended, 1) << "only the goodbye ended a download by itself";
    const std::vector<QByteArray> sent = peer.receiveAll();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), QByteArray("\x00\x07", 2)) << "the stop says goodbye";
}

TEST_F(DownloadControllerTest, AListFromTheDirectoryServerIsHandedOverWhole)
{
    // A fixed seed makes the random numbers the same on every run.
    QRandomGenerator random(3);
    const QList<dirserver::ListedZone> zones = dirserver::generateZones(40, random);
    dirserver::DirectoryServer server(zones, dirserver::SessionOptions{}, 5);
    // Port 0 again leaves the choice to the system, so server.port() is meaningful only after
    // listen() has succeeded.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, nullptr));

    controller.press(at(u"127.0.0.1"_s, server.port()));
    view.waitForEnd();

    EXPECT_EQ(controller.state(), State::Idle);
    EXPECT_FALSE(controller.started());
    EXPECT_EQ(view.caption, u"Download"_s);
    EXPECT_EQ(view.colors.back(), DownloadColor::Normal);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.remembered, 1);
    EXPECT_EQ(view.statuses.first(), u"Connecting to server..."_s);
    // Only the first three and the last two messages are pinned down; whatever is reported between
    // them is left open.
    EXPECT_EQ(view.statuses.mid(1, 2),
              (QStringList{u"Sent login packet"_s, u"Downloading server list"_s}));
    EXPECT_EQ(view.statuses.last(2),
              (QStringList{u"Done receiving the server list"_s, u"Leaving"_s}));
    ASSERT_EQ(view.lists.size(), 1u);
    // Merging identifies a zone by address and port, so the counts agree only if all 40 zones
    // differ there and none is refused. The table starts empty, so zones are appended in list
    // order and the first and last names can be compared directly.
    ASSERT_EQ(merged.count(), zones.size());
    EXPECT_EQ(merged.at(0).name, zones[0].name);
    EXPECT_EQ(merged.at(merged.count() - 1).name, zones.back().name);
}

TEST_F(DownloadControllerTest, DownloadsThatCannotCompleteEndByThemselves)
{
    const struct
    {
        QString host;
        // A time of 0 behaves like 1, as both rows expect the same 1 s message. The host that
        // cannot be resolved gets 255, so that the failed lookup ends the download long before the
        // time limit could.
        quint8 downloadTime;
        State whilePending;
        QString lastStatus;
    } cases[] = {
        {u"127.0.0.1"_s, 1, State::Connecting,
         u"Download stopped after 1 s: no answer to the encryption request"_s},
        {u"127.0.0.1"_s, 0, State::Connecting,
         u"Download stopped after 1 s: no answer to the encryption request"_s},
        {test::unresolvableHost(), 255, State::Resolving,
         u"Error: can't resolve "_s + test::unresolvableHost()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastStatus.toStdString());
        // The view is shared by all the cases, so the counter restarts here, while colors and
        // statuses pile up and are checked by their last entry.
        view.ended = 0;
        controller.press(at(c.host, peer.port(), c.downloadTime)); // nobody answers there
        // Read straight after the press, before waitForEnd() lets the outcome arrive.
        EXPECT_EQ(controller.state(), c.whilePending);
        view.waitForEnd();
        EXPECT_EQ(view.ended, 1);
        EXPECT_EQ(controller.state(), State::Idle);
        EXPECT_FALSE(controller.started());
        EXPECT_EQ(view.caption, u"Download"_s);
        EXPECT_EQ(view.colors.back(), DownloadColor::Normal);
        EXPECT_FALSE(view.busy);
        EXPECT_EQ(view.statuses.last(), c.lastStatus);
        EXPECT_FALSE(controller.client().isConnected());
        peer.receiveAll();
    }
}

// A time of n runs out on tick n + 1. With 10 and 3, the start at tick 0 gives a stop at 11, a
// start at 15 and a stop at 26. With 1 and 0 the stop comes at 2 and the next start at 3.
TEST_F(DownloadControllerTest, AutomaticDownloadTicks)
{
    const struct
    {
        const char* what;
        quint8 downloadTime;
        quint8 pauseTime;
        // The count left over from earlier. A start resets it, so a leftover 4 still gives the
        // stop at tick 11.
        quint8 downloadSeconds;
        bool goodbye; // the server says goodbye right after the start
        // Counts the positions in events including tick 0, so 27 means 26 calls of tick().
        int ticks;
        QString events; // S: a start, T: a stop, at the tick of its position
    } cases[] = {
        {"10 and 3 from zero", 10, 3, 0, false, 27, u"...........T...S..........T"_s},
        {"a count left at 4 starts again", 10, 3, 4, false, 12, u"...........T"_s},
        {"download time 0", 0, 3, 0, false, 2, u".T"_s},
        {"pause time 0", 1, 0, 0, false, 7, u"..TS.TS"_s},
        {"after a goodbye the pause ends by closing, the next by starting", 10, 3, 0, true, 9,
         u"....T...S"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the goodbye case needs somebody to answer; the others must stay unanswered so that
        // nothing but the ticks changes their state.
        const DownloadSettings settings{u"127.0.0.1"_s,
                                        c.goodbye ? peer.port() : silentPort(),
                                        c.downloadTime, c.pauseTime};
        controller.setCounters(c.downloadSeconds, 0);
        controller.press(settings); // started at tick 0
        if (c.goodbye) {
            peer.receive();
            peer.send(QByteArray("\x00\x07", 2), false);
            LoopbackPeer::settle(200);
            ASSERT_EQ(controller.state(), State::Stopping);
        }
        QString events = u"."_s;
        // The ticks are called back to back rather than once a second, so the client's own time
        // limit has no chance to step in.
        for (int tick = 1; tick < c.ticks; ++tick) {
            const qsizetype before = view.statuses.size();
            // tick() only reports that a press is due. The caller then makes the same press a user
            // would, which is why an automatic stop also reads as terminated by user.
            if (controller.tick(settings)) {
                controller.press(settings);
            }
            // Looks only at the messages this tick added, since the list keeps growing over all
            // cases.
            const QStringList added = view.statuses.mid(before);
            events += added.contains(u"Connecting to server..."_s)       ? u'S'
                      : added.contains(u"Download terminated by user"_s) ? u'T'
                                                                         : u'.';
        }
        EXPECT_EQ(events.toStdString(), c.events.toStdString());
        // Returns the controller to Idle; otherwise the next case's first press would stop this
        // download instead of starting one.
        if (controller.state() != State::Idle) {
            controller.press(settings);
        }
        peer.receiveAll(50);
    }
}
