// The client's side of a download, against a hand-driven server end on 127.0.0.1.
#include "LoopbackPeer.h"

#include "directory/ByteText.h"
#include "directory/DirectoryClient.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;
using namespace zonarium::test;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

} // namespace

class DirectoryClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client.DefaultVariables();
        client.DownloadState = 1;
    }

    // Connects, takes the hello and answers it with the given server key (the negated client
    // key when none is given); then takes the list and sync requests.
    void handshake(std::optional<qint32> serverKey = std::nullopt)
    {
        client.ConnectDirectoryServer(u"127.0.0.1"_s, static_cast<qint16>(peer.port()));
        hello = peer.receive();
        ASSERT_EQ(hello.size(), 8);
        const qint32 clientKey = BytesToLong(hello.sliced(2, 4));
        const qint32 key = serverKey.value_or(-clientKey);
        peer.send(QByteArray("\x00\x02", 2) + LongToBytes(key), false);
        peer.useKey((clientKey ^ key) == 0 ? 0 : key);
        listRequest = peer.receive();
        syncRequest = peer.receive();
    }

    RecordingView view;
    DirectoryClient client{view};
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
    EXPECT_LT(BytesToLong(hello.sliced(2, 4)), 0) << "the client key has its high bit set";
    EXPECT_EQ(listRequest, client.ListRequestPacket()) << "decrypted with the server's key";
    EXPECT_EQ(syncRequest, client.SyncRequestPacket());
    EXPECT_NE(client.CryptKey, 0);
    EXPECT_EQ(view.statuses, (QStringList{u"Sent login packet"_s, u"Downloading server list"_s}));
    EXPECT_EQ(view.colors, std::vector<DownloadColor>{DownloadColor::Green});
    EXPECT_EQ(view.remembered, 1);
}

TEST_F(DirectoryClientTest, AnEchoedKeyTurnsEncryptionOff)
{
    client.ConnectDirectoryServer(u"127.0.0.1"_s, static_cast<qint16>(peer.port()));
    const QByteArray first = peer.receive();
    peer.send(QByteArray("\x00\x02", 2) + first.sliced(2, 4), false);
    EXPECT_EQ(peer.receive(), client.ListRequestPacket()) << "sent in clear";
    EXPECT_EQ(client.CryptKey, 0);

    // The canned packet is sent again, in clear, by the next connection too.
    client.DisconnectDirectoryServer();
    peer.receiveAll();
    handshake();
    EXPECT_EQ(listRequest, client.ListRequestPacket());
}

TEST_F(DirectoryClientTest, PiecesAreAcknowledgedAndJoinedIntoOneList)
{
    handshake();
    const QByteArray a(480, 'a'), b(480, 'b'), c(118, 'c');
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
    EXPECT_TRUE(client.ListComplete);
    EXPECT_FALSE(client.isConnected());
}

TEST_F(DirectoryClientTest, RepeatedAndReorderedPiecesGiveTheListOnce)
{
    handshake();
    const QByteArray a(480, 'a'), b(480, 'b'), c(10, 'c');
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
    peer.send(Reliable(0, QByteArray(480, 'x')));
    peer.receiveAll();
    EXPECT_TRUE(view.lists.empty());
    EXPECT_TRUE(client.ListContinues);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(DirectoryClientTest, AOnePieceListIsCompleteAtOnce)
{
    handshake();
    peer.send(Piece(0, 100, QByteArray(100, 'z')));
    peer.receiveAll();
    ASSERT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(view.lists[0].size(), 100);
    EXPECT_FALSE(client.ListComplete) << "only a list of several pieces sets it";
}

TEST_F(DirectoryClientTest, ClustersAreWalkedAndTheirEntriesNotDecryptedAgain)
{
    handshake();
    const QByteArray piece = Piece(0, 4, "list");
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
        client.ProcessPacket(c.packet);
        EXPECT_EQ(view.statuses, QStringList{QString::fromLatin1(c.status)});
    }
    view.statuses.clear();
    client.ProcessPacket(bytes({0}));
    client.ProcessPacket(QByteArray("\x00\x0E", 2));
    client.ProcessPacket(bytes({0, 1}));
    client.ProcessPacket(bytes({0, 4, 1, 0, 0, 0}));
    EXPECT_TRUE(view.statuses.isEmpty()) << "ignored quietly";
}

TEST_F(DirectoryClientTest, DatagramsOfUpTo520BytesAreTakenLongerOnesDropped)
{
    handshake();
    view.statuses.clear();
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
    stranger.writeDatagram(bytes({0, 7}), peer.client(), peer.clientPort());
    stranger.writeDatagram(bytes({0, 2, 1, 2, 3, 4}), peer.client(), peer.clientPort());
    LoopbackPeer::settle(200);
    EXPECT_TRUE(view.statuses.isEmpty());
    EXPECT_EQ(view.ended, 0);
}

TEST_F(DirectoryClientTest, ServerDisconnectLeavesTheConnectionToBeStopped)
{
    handshake();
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
    client.ConnectDirectoryServer(u"localhost"_s, static_cast<qint16>(peer.port()));
    EXPECT_EQ(peer.receive().size(), 8) << "the hello goes out once the name is known";
    client.DisconnectDirectoryServer();

    client.ConnectDirectoryServer(u"no-such-host.invalid"_s, 4990);
    const QDeadlineTimer deadline(10000);
    while (view.statuses.isEmpty() && !deadline.hasExpired()) {
        LoopbackPeer::settle(20);
    }
    EXPECT_EQ(view.statuses, QStringList{u"Error: can't resolve no-such-host.invalid"_s});
    EXPECT_TRUE(client.isConnected()) << "the download stays stoppable";
    client.DisconnectDirectoryServer();
}
