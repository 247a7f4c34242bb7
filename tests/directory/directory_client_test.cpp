// The client's side of a download, against a hand-driven server end on 127.0.0.1; the
// controller around it turns what happens into what the window shows.
#include "support/UnresolvableHost.h"
#include "LoopbackPeer.h"

#include "directory/ByteText.h"
#include "directory/DirectoryClient.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace zonarium;
using namespace zonarium::test;

namespace {

// Taking ints lets a packet be written with zero bytes and with values above 127, which a list of
// signed char would reject as narrowing.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

} // namespace

// Gives each test a controller with its client and a peer on a port of its own. The peer learns
// the client's address from a datagram it receives, so a test has to receive before it sends. The
// member order matters: view is built before the controller and destroyed after it, because the
// signal handlers write into it, and client refers into the controller, so it is declared later.
class DirectoryClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Watching starts first, so that signals sent during startDownload() are recorded too.
        view.watch(controller);
        client.startDownload();
    }

    // Connects, takes the hello and answers it with the given server key (the negated client
    // key when none is given); then takes the list and sync requests.
    void handshake(std::optional<qint32> serverKey = std::nullopt)
    {
        client.connectToServer(u"127.0.0.1"_s, peer.port());
        hello = peer.receive();
        // The hello is 00 01, four key bytes and 01 00. A failed ASSERT leaves only this helper;
        // the test that called it goes on.
        ASSERT_EQ(hello.size(), 8);
        const qint32 clientKey = bytesToLong(hello.sliced(2, 4));
        const qint32 key = serverKey.value_or(-clientKey);
        // The answer goes out in clear, since the client learns the key from it. The peer must
        // switch to that key before the next receive(), which decrypts everything but a hello. An
        // answer equal to the client key turns encryption off, so the peer then uses key 0.
        peer.send(QByteArray("\x00\x02", 2) + longToBytes(key), false);
        peer.useKey((clientKey ^ key) == 0 ? 0 : key);
        // Both requests are taken here so that a later receiveAll() counts only what the test
        // itself provokes.
        listRequest = peer.receive();
        syncRequest = peer.receive();
        // As a server does: the request is acknowledged, so it is not sent again.
        peer.send(bytes({0, 4, 0, 0, 0, 0}));
    }

    RecordingView view;
    ZoneTable zones;
    DownloadController controller{zones, noLists};
    DirectoryClient& client = controller.client();
    LoopbackPeer peer;
    QByteArray hello;
    QByteArray listRequest;
    QByteArray syncRequest;
};

TEST_F(DirectoryClientTest, HandshakeWithANegatingServerEncryptsWhatFollows)
{
    handshake();
    EXPECT_TRUE(hello.startsWith(QByteArrayView("\x00\x01", 2)));
    EXPECT_TRUE(hello.endsWith(QByteArrayView("\x01\x00", 2)));
    EXPECT_LT(bytesToLong(hello.sliced(2, 4)), 0) << "the client key has its high bit set";
    EXPECT_EQ(listRequest, client.listRequestPacket()) << "decrypted with the server's key";
    EXPECT_EQ(syncRequest, client.syncRequestPacket());
    EXPECT_NE(client.cryptKey(), 0);
    EXPECT_EQ(view.statuses, (QStringList{u"Sent login packet"_s, u"Downloading server list"_s}));
    EXPECT_EQ(view.colors, std::vector<DownloadColor>{DownloadColor::Green});
    EXPECT_EQ(view.remembered, 1);
}

TEST_F(DirectoryClientTest, AnEchoedKeyTurnsEncryptionOff)
{
    client.connectToServer(u"127.0.0.1"_s, peer.port());
    const QByteArray first = peer.receive();
    // The client's own key comes back unchanged, so the two XOR to zero; the peer is given no key
    // either.
    peer.send(QByteArray("\x00\x02", 2) + first.sliced(2, 4), false);
    EXPECT_EQ(peer.receive(), client.listRequestPacket()) << "sent in clear";
    EXPECT_EQ(client.cryptKey(), 0);

    // The canned packet is sent again, in clear, by the next connection too.
    client.disconnectFromServer();
    // Drains what the first connection still had under way, such as the sync request, so that
    // handshake() reads the new hello first.
    peer.receiveAll();
    handshake();
    EXPECT_EQ(listRequest, client.listRequestPacket());
}

TEST_F(DirectoryClientTest, PiecesAreAcknowledgedAndJoinedIntoOneList)
{
    handshake();
    const QByteArray a(480, 'a'), b(480, 'b'), c(118, 'c');
    // A full piece is 2 + 4 + 6 + 480 = 492 bytes on the wire: type, id, header with the total,
    // and data. The three data parts add up to the announced 1078, which is what completes the
    // list.
    const quint32 total = 480 + 480 + 118;
    peer.send(Piece(0, total, a));
    peer.send(Piece(1, total, b));
    peer.send(Piece(2, total, c));
    const std::vector<QByteArray> sent = peer.receiveAll();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], bytes({0, 4, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1], bytes({0, 4, 1, 0, 0, 0}));
    EXPECT_EQ(sent[2], bytes({0, 4, 2, 0, 0, 0}));
    EXPECT_EQ(sent[3], bytes({0, 7})) << "then it says goodbye";
    ASSERT_EQ(view.lists.size(), 1u) << "merged once, after the last piece";
    EXPECT_EQ(view.lists[0], a + b + c);
    EXPECT_TRUE(view.statuses.endsWith(u"Leaving"_s));
    EXPECT_TRUE(view.statuses.contains(u"Done receiving the server list"_s));
    EXPECT_EQ(view.caption, u"Download"_s);
    EXPECT_EQ(view.colors.back(), DownloadColor::Normal);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.ended, 1);
    EXPECT_TRUE(client.listComplete());
    EXPECT_FALSE(client.isConnected());
}

TEST_F(DirectoryClientTest, RepeatedAndReorderedPiecesGiveTheListOnce)
{
    handshake();
    const QByteArray a(480, 'a'), b(480, 'b'), c(10, 'c');
    // The repeat is sent before the middle piece on purpose: 10 + 480 + 480 is already 970, so a
    // sum that counted piece 0 twice would end the list without piece 1.
    const quint32 total = 970;
    // The last piece first, the first one twice, the middle one last.
    for (const QByteArray& piece :
         {Piece(2, total, c), Piece(0, total, a), Piece(0, total, a), Piece(1, total, b)}) {
        peer.send(piece);
    }
    const std::vector<QByteArray> sent = peer.receiveAll();
    EXPECT_EQ(sent.size(), 5u) << "four acknowledgements, even of the repeat, then goodbye";
    ASSERT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(view.lists[0], a + b + c);
}

TEST_F(DirectoryClientTest, AFullPieceFollowedBySilenceMergesNothing)
{
    handshake();
    // The payload does not start with 00 0A, so no length is announced and only the size can tell.
    // At 2 + 4 + 480 = 486 bytes the piece counts as full, and the client waits for another.
    peer.send(Reliable(0, QByteArray(480, 'x')));
    peer.receiveAll();
    EXPECT_TRUE(view.lists.empty());
    EXPECT_TRUE(client.listContinues());
    EXPECT_TRUE(client.isConnected());
}

TEST_F(DirectoryClientTest, AOnePieceListIsCompleteAtOnce)
{
    handshake();
    peer.send(Piece(0, 100, QByteArray(100, 'z')));
    peer.receiveAll();
    ASSERT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(view.lists[0].size(), 100);
    EXPECT_FALSE(client.listComplete()) << "only a list of several pieces sets it";
}

TEST_F(DirectoryClientTest, ClustersAreWalkedAndTheirEntriesNotDecryptedAgain)
{
    handshake();
    const QByteArray piece = Piece(0, 4, "list");
    // After 00 0E come entries of one length byte and a packet; the last packet is 2 + 4 + 6 + 4 =
    // 16 bytes long. The peer encrypts the cluster as a whole, so decrypting an entry once more
    // would garble it. The empty entry must be stepped over without ending the walk, or the list
    // behind it would be lost.
    QByteArray cluster("\x00\x0E", 2);
    cluster += static_cast<char>(6) + bytes({0, 4, 9, 0, 0, 0}); // an acknowledgement
    cluster += static_cast<char>(0);                             // an empty entry
    cluster += static_cast<char>(2) + bytes({0, 6});             // a sync response
    cluster += static_cast<char>(piece.size()) + piece;
    peer.send(cluster);
    const std::vector<QByteArray> sent = peer.receiveAll();
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0], bytes({0, 4, 0, 0, 0, 0}));
    ASSERT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(view.lists[0], "list");
    EXPECT_TRUE(view.statuses.contains(u"Sync packet accepted"_s));
}

TEST_F(DirectoryClientTest, UnknownPacketsAreReported)
{
    handshake();
    // The first byte picks the wording: nonzero is reported as O1 with that byte, zero as O2 with
    // the second byte. 00 0A has a meaning inside a reliable packet, but on its own it is reported
    // as #10.
    const struct
    {
        QByteArray packet;
        const char* status;
    } cases[] = {
        {bytes({1, 2, 3}), "Error: unknown O1 packet #1"},
        {bytes({0, 8}), "Error: unknown O2 packet #8"},
        {bytes({0, 10, 1, 2}), "Error: unknown O2 packet #10"},
    };
    for (const auto& c : cases) {
        view.statuses.clear();
        // Goes straight to the dispatcher in plain form, past the socket and the decryption.
        client.processPacket(c.packet);
        EXPECT_EQ(view.statuses, QStringList{QString::fromLatin1(c.status)});
    }
    view.statuses.clear();
    // A lone byte, a cluster without entries, a hello and an acknowledgement add no status line.
    client.processPacket(bytes({0}));
    client.processPacket(QByteArray("\x00\x0E", 2));
    client.processPacket(bytes({0, 1}));
    client.processPacket(bytes({0, 4, 1, 0, 0, 0}));
    EXPECT_TRUE(view.statuses.isEmpty()) << "ignored quietly";
}

TEST_F(DirectoryClientTest, DatagramsOfUpTo520BytesAreTakenLongerOnesDropped)
{
    handshake();
    view.statuses.clear();
    // 2 + 518 is exactly 520 bytes and is reported as type 9. 2 + 519 is 521, and type 11 would
    // show up in the statuses if it were taken.
    peer.send(bytes({0, 9}) + QByteArray(518, 'x'));
    peer.send(bytes({0, 11}) + QByteArray(519, 'x'));
    peer.receiveAll();
    EXPECT_EQ(view.statuses, QStringList{u"Error: unknown O2 packet #9"_s});
}

TEST_F(DirectoryClientTest, OnlyTheServerSpokenToIsHeard)
{
    handshake();
    view.statuses.clear();
    QUdpSocket stranger;
    stranger.bind(QHostAddress::LocalHost, 0);
    // The stranger has the same address and differs only in its port, so both must be compared.
    // Its two-byte goodbye lies entirely in the clear bytes and would end the download if it were
    // heard.
    stranger.writeDatagram(bytes({0, 7}), peer.client(), peer.clientPort());
    stranger.writeDatagram(bytes({0, 2, 1, 2, 3, 4}), peer.client(), peer.clientPort());
    LoopbackPeer::settle(200);
    EXPECT_TRUE(view.statuses.isEmpty());
    EXPECT_EQ(view.ended, 0);
}

TEST_F(DirectoryClientTest, ServerDisconnectLeavesTheConnectionToBeStopped)
{
    handshake();
    // Unlike a finished list or an expired time limit, the server's goodbye ends the download but
    // leaves the client connected and the caption alone.
    peer.send(bytes({0, 7}));
    LoopbackPeer::settle(200);
    EXPECT_EQ(view.statuses.last(), u"Disconnected by server"_s);
    EXPECT_EQ(view.colors.back(), DownloadColor::Red);
    EXPECT_EQ(view.caption, u"Stop download"_s) << "the caption is left as it was";
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.ended, 1);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(DirectoryClientTest, HostNamesResolveWithoutBlockingAndFailuresAreSaid)
{
    client.connectToServer(u"localhost"_s, peer.port());
    EXPECT_EQ(peer.receive().size(), 8) << "the hello goes out once the name is known";
    client.disconnectFromServer();

    client.connectToServer(test::unresolvableHost(), 4990);
    const QDeadlineTimer deadline(10000);
    // Waiting for the first status works because the localhost connection, dropped before an
    // answer, has added none. Resolving needs the event loop, which settle() keeps running.
    while (view.statuses.isEmpty() && !deadline.hasExpired()) {
        LoopbackPeer::settle(20);
    }
    EXPECT_EQ(view.statuses, QStringList{u"Error: can't resolve "_s + test::unresolvableHost()});
    EXPECT_FALSE(client.isConnected()) << "nothing can be sent: the download ends at once";
    EXPECT_EQ(view.caption, u"Download"_s);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.ended, 1);
}

TEST_F(DirectoryClientTest, ListsThatEndOnAFullPieceAreCompleteByTheirLength)
{
    // Sizes in data bytes of each piece; the last is as long as a full one (492 or 486
    // bytes on the wire), so only the announced length tells that the list is whole.
    const struct
    {
        std::vector<int> sizes;
        std::vector<int> order; // of sending, by id
    } cases[] = {
        {{480}, {0}},
        {{480, 480}, {0, 1}},
        {{480, 474}, {0, 1}},
        {{480, 480, 480}, {2, 0, 1}},
        {{480, 480, 474}, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizes.size());
        // The signal handlers hold the address of view, so assigning a fresh value clears the
        // records without connecting the signals again.
        view = RecordingView();
        handshake();
        std::vector<QByteArray> data;
        quint32 total = 0;
        for (std::size_t id = 0; id < c.sizes.size(); ++id) {
            data.emplace_back(c.sizes[id], static_cast<char>('a' + id));
            total += static_cast<quint32>(c.sizes[id]);
        }
        // With sizes 480, 480, 474 and order 1, 2, 0 the total is 1434. Pieces 1 and 2 bring 954
        // bytes, which must not end the list; piece 0 does.
        for (const int id : c.order) {
            peer.send(Piece(static_cast<quint32>(id), total, data[static_cast<std::size_t>(id)]));
        }
        // Besides letting the client finish, this takes its acknowledgements and goodbye off the
        // socket, so the next handshake() finds the new hello first.
        peer.receiveAll();
        ASSERT_EQ(view.lists.size(), 1u);
        QByteArray whole;
        for (const QByteArray& piece : data) {
            whole += piece;
        }
        EXPECT_EQ(view.lists[0], whole);
        EXPECT_FALSE(client.isConnected());
    }
}

TEST_F(DirectoryClientTest, WithoutALengthTheShortPieceIsTheLast)
{
    handshake();
    // No 00 0A header: full pieces of 492 bytes, the last one shorter, arriving out of order.
    const QByteArray a(480, 'a'), b(480, 'b'), c(30, 'c');
    // The six h bytes stand where the header would be and are left out of the list whatever they
    // hold. Piece 2 is only 2 + 4 + 6 + 30 = 42 bytes, which marks it as the last and shows that
    // ids 0 to 2 are needed.
    peer.send(Reliable(0, QByteArray(6, 'h') + a));
    peer.send(Reliable(2, QByteArray(6, 'h') + c));
    peer.receiveAll();
    EXPECT_TRUE(view.lists.empty()) << "piece 1 is still missing";
    peer.send(Reliable(1, QByteArray(6, 'h') + b));
    peer.receiveAll();
    ASSERT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(view.lists[0], a + b + c);
}

TEST_F(DirectoryClientTest, ASecondEncryptionResponseChangesNothing)
{
    handshake();
    const QByteArray a(480, 'a'), b(100, 'b');
    peer.send(Piece(0, 580, a));
    peer.receiveAll();
    // Another key in the middle of the list: taking it would re-key the session and read
    // the rest as noise.
    peer.send(QByteArray("\x00\x02", 2) + longToBytes(0x12345678), false);
    // The peer still encrypts with the first key, so this piece is readable only if the client
    // kept it; 480 + 100 then completes the 580.
    peer.send(Piece(1, 580, b));
    peer.receiveAll();
    ASSERT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(view.lists[0], a + b);
    EXPECT_EQ(view.statuses.count(u"Sent login packet"_s), 1);
    EXPECT_EQ(view.remembered, 1);
}

TEST_F(DirectoryClientTest, UnansweredRequestsAreSentAgain)
{
    client.connectToServer(u"127.0.0.1"_s, peer.port());
    const QByteArray first = peer.receive();
    // receive() waits up to five seconds, during which the client repeats the hello by itself.
    EXPECT_EQ(peer.receive(), first) << "the hello again, with the same key";

    // As the repeat carries the same key, an answer worked out from the first hello fits both.
    const qint32 key = -bytesToLong(first.sliced(2, 4));
    peer.send(QByteArray("\x00\x02", 2) + longToBytes(key), false);
    peer.useKey(key);
    EXPECT_EQ(peer.receive(), client.listRequestPacket());
    EXPECT_EQ(peer.receive(), client.syncRequestPacket());
    EXPECT_EQ(peer.receive(), client.listRequestPacket()) << "not acknowledged: sent again";

    // Only id 0 is acknowledged, yet the sync request is not repeated during the quiet time
    // either.
    peer.send(bytes({0, 4, 0, 0, 0, 0}));
    EXPECT_TRUE(peer.receiveAll(1200).empty()) << "acknowledged: nothing more";
    client.disconnectFromServer();
}

TEST_F(DirectoryClientTest, ADownloadOutOfTimeSaysWhatWasMissing)
{
    const auto connect = [this] {
        client.connectToServer(u"127.0.0.1"_s, peer.port());
    };
    const struct
    {
        const char* what;
        std::function<void()> serve;
        QString missing;
    } cases[] = {
        {"a silent server", connect, u"no answer to the encryption request"_s},
        {"no acknowledgement",
         [this, connect] {
             connect();
             const QByteArray hello = peer.receive();
             const qint32 key = -bytesToLong(hello.sliced(2, 4));
             peer.send(QByteArray("\x00\x02", 2) + longToBytes(key), false);
             peer.useKey(key);
         },
         u"no answer to the list request"_s},
        {"no piece", [this] { handshake(); }, u"no piece of the list arrived"_s},
        {"pieces missing, some beyond the announced length",
         [this] {
             handshake();
             // At 480 bytes a piece, 960 bytes have room for ids 0 and 1 only. Ids 2, 3 and 200
             // must not count, or the four pieces would add up to 1920 and hide that piece 1 is
             // missing.
             for (const quint32 id : {0u, 2u, 3u, 200u}) {
                 peer.send(Piece(id, 960, QByteArray(480, 'x')));
             }
         },
         u"list incomplete: 480 of 960 bytes"_s},
        {"no last piece, without a length",
         [this] {
             handshake();
             // The payload of 486 less the six header bytes gives the 480 in the message. The
             // datagram is 492 bytes, a full piece, so nothing marks the end.
             peer.send(Reliable(0, QByteArray(486, 'x')));
         },
         u"list incomplete: 480 bytes, no last piece"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This also sets ended back to 0; otherwise waitForEnd() would return at once on the
        // previous case's end.
        view = RecordingView();
        // Set before serve() connects, so that the connection runs under the short limit.
        client.setTimeLimit(std::chrono::milliseconds(800));
        c.serve(); // connects, by itself or through the handshake
        view.waitForEnd(5000);
        // Empties the socket for the next case. The silent server leaves its hellos unread, and a
        // later handshake() would otherwise answer an old one with the wrong key.
        peer.receiveAll();
        ASSERT_FALSE(view.statuses.isEmpty());
        EXPECT_EQ(view.statuses.last().toStdString(),
                  QString(u"Download stopped after 0.8 s: "_s + c.missing).toStdString());
        EXPECT_EQ(view.caption, u"Download"_s);
        EXPECT_EQ(view.colors.back(), DownloadColor::Normal);
        EXPECT_FALSE(view.busy);
        EXPECT_EQ(view.ended, 1);
        EXPECT_FALSE(client.isConnected());
        EXPECT_TRUE(view.lists.empty());
    }
}

TEST_F(DirectoryClientTest, AListHoldsAtMost65536Pieces)
{
    // Straight into the dispatcher: with no connection nothing is sent, and the pieces
    // are counted all the same.
    for (const quint32 pieces : {65536u, 65537u}) {
        SCOPED_TRACE(pieces);
        // Declared before the controller so that it outlives the handlers that write into it. A
        // new controller in each round starts with no pieces.
        RecordingView capped;
        ZoneTable zones;
        DownloadController controller(zones, noLists);
        capped.watch(controller);
        DirectoryClient& fresh = controller.client();
        fresh.startDownload();
        // Sends the full pieces, ids 0 to pieces - 2, each 492 bytes with its type and id and
        // without an announced length.
        for (quint32 id = 0; id + 1 < pieces; ++id) {
            fresh.processPacket(Reliable(id, QByteArray(486, 'x')));
        }
        // This piece is only 22 bytes with its type and id, so it marks the end. Its id is 65535
        // in the first round, the highest that fits, and 65536 in the second, where no list may
        // arrive.
        fresh.processPacket(Reliable(pieces - 1, QByteArray(16, 'y')));
        EXPECT_EQ(capped.lists.size(), pieces == 65536u ? 1u : 0u);
    }
}
