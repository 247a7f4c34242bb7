/*
 * Drives one session directly, without sockets, through a harness that plays the client and moves
 * the clock by hand, so timeouts are exact. A session goes from handshake to list request, then
 * holds the list back until its probe is acknowledged, and from there sends pieces as
 * acknowledgements free room in the window. The tests follow that path to its ends: delivered,
 * given up or left by the client. The order matters, as a request before the handshake is not even
 * acknowledged.
 */
#include "SessionHarness.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <limits>

namespace zonarium::dirserver {
namespace {

// One handshake: the server's key mode, the key the client offers, and whether the traffic after
// it must be encrypted.
struct KeyRow
{
    const char* what;
    KeyMode mode;
    qint32 clientKey;
    bool encrypted;
};

TEST(DirServerSession, HandshakeAnswersTheKeyAsItsModeSays)
{
    // Encryption is on when the server's key is neither 0 nor equal to the client's. The lowest
    // key, 0x80000000, is its own negative modulo 2^32, so Negate returns it unchanged and
    // encryption stays off.
    const KeyRow rows[] = {
        {"negate", KeyMode::Negate, TestClientKey, true},
        {"negate the lowest key: equals it, so off", KeyMode::Negate,
         std::numeric_limits<qint32>::min(), false},
        {"echo", KeyMode::Echo, TestClientKey, false},
        {"own key", KeyMode::Own, TestClientKey, true},
        {"own key for a client that asked for none", KeyMode::Own, 0, true},
        {"none", KeyMode::None, TestClientKey, false},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.what);
        SessionOptions options;
        options.keyMode = row.mode;
        SessionHarness harness(options, countingBytes(100));
        const qint32 serverKey = harness.handshake(row.clientKey);
        ASSERT_EQ(harness.raw().size(), 1);
        // Checked on the raw bytes: the key reply itself goes out in the clear, since the client
        // needs it before it can decrypt anything.
        EXPECT_EQ(harness.raw()[0], QByteArray::fromHex("0002") + longToBytes(serverKey));
        switch (row.mode) {
        case KeyMode::Negate:
            EXPECT_EQ(serverKey, static_cast<qint32>(0u - static_cast<quint32>(row.clientKey)));
            break;
        case KeyMode::Echo:
            EXPECT_EQ(serverKey, row.clientKey);
            break;
        case KeyMode::Own:
            EXPECT_NE(serverKey, 0);
            // An own key equal to the client's would switch encryption off, just as Echo does.
            EXPECT_NE(serverKey, row.clientKey);
            break;
        case KeyMode::None:
            EXPECT_EQ(serverKey, 0);
            break;
        }
        EXPECT_EQ(harness.session().cipher().isActive(), row.encrypted);
        // The ack of the list request comes back readable with the client's view of the key.
        const QList<QByteArray> answer = harness.send(listRequest());
        ASSERT_FALSE(answer.isEmpty());
        EXPECT_EQ(answer[0], acknowledgement(0));
        // raw() holds the datagrams of the latest call as they would travel, so the
        // acknowledgement is recognisable there exactly when no cipher is active.
        EXPECT_EQ(harness.raw()[0] == acknowledgement(0), !row.encrypted);
    }
}

TEST(DirServerSession, TheKnownKeyPairEncryptsAsTheVectorsSay)
{
    SessionHarness harness({}, countingBytes(100));
    // 0x100000000 - 0x92345678 = 0x6DCBA988, the default negation.
    EXPECT_EQ(harness.handshake(static_cast<qint32>(0x92345678)), 0x6DCBA988);
    // The client's list request, encrypted with the vector key, is understood and acked.
    const QList<QByteArray> answer =
        harness.session().receive(QByteArray::fromHex("00030bf1344178cff5ee61"), harness.now());
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_EQ(harness.decrypt(answer)[0], acknowledgement(0));
}

// The list's length and the size of each packet it should produce, with the 12 header bytes
// included.
struct PiecesRow
{
    qsizetype listBytes;
    QList<qsizetype> pieceBytes;
};

TEST(DirServerSession, ListGoesOutInPiecesOf480DataBytes)
{
    // 1874 = 3 × 480 + 434, so three packets of 492 bytes and one of 434 + 12 = 446. An exact 480
    // adds no empty piece after it, yet an empty list still sends one bare header, from which the
    // client learns that the length is 0.
    const PiecesRow rows[] = {
        {1874, {492, 492, 492, 446}}, {1, {13}}, {480, {492}}, {481, {492, 13}}, {0, {12}},
    };
    for (const PiecesRow& row : rows) {
        SCOPED_TRACE(row.listBytes);
        SessionHarness harness({}, countingBytes(row.listBytes));
        harness.handshake();
        const QList<QByteArray> pieces = piecesIn(harness.requestList());
        QList<qsizetype> sizes;
        QByteArray joined;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            sizes.append(pieces[i].size());
            EXPECT_EQ(pieceId(pieces[i]), static_cast<quint32>(i));
            // Every piece repeats the length of the whole list in bytes 8 to 11, so whichever
            // arrives first tells the client how much to expect.
            EXPECT_EQ(bytesToLong(pieces[i].sliced(8, 4)), row.listBytes);
            joined.append(pieces[i].sliced(12));
        }
        EXPECT_EQ(sizes, row.pieceBytes);
        EXPECT_EQ(joined, harness.list());
    }
}

TEST(DirServerSession, AcknowledgesEveryReliablePacketAndStartsTheListOnce)
{
    SessionHarness harness({}, countingBytes(1874));
    harness.handshake();
    QList<QByteArray> answer = harness.requestList(25);
    EXPECT_EQ(harness.askedMinimum(), 25u);
    EXPECT_EQ(answer.value(0), acknowledgement(0));
    EXPECT_EQ(idsOf(answer), (QList<quint32>{0, 1, 2, 3}));

    // The same request again, then the highest possible id, then an id with a payload that is no
    // list request.
    const QByteArray others[] = {listRequest(), QByteArray::fromHex("0003ffffffff"),
                                 QByteArray::fromHex("000378563412aabbcc")};
    for (const QByteArray& packet : others) {
        SCOPED_TRACE(packet.toHex().toStdString());
        answer = harness.send(packet);
        // The id's four bytes come back as they were sent. Comparing the whole answer also shows
        // that the repeated request starts no second list.
        EXPECT_EQ(answer, QList<QByteArray>{QByteArray::fromHex("0004") + packet.sliced(2, 4)});
    }
}

TEST(DirServerSession, KeepsAWindowOfEightUnacknowledgedPieces)
{
    SessionHarness harness({}, countingBytes(20 * 480));
    harness.handshake();
    EXPECT_EQ(idsOf(harness.requestList()), (QList<quint32>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The window counts unacknowledged pieces and does not wait for the lowest: acknowledging 3
    // frees a place for 8 although 0 to 2 are still open.
    EXPECT_EQ(idsOf(harness.send(acknowledgement(3))), QList<quint32>{8});
    EXPECT_TRUE(harness.send(acknowledgement(3)).isEmpty()) << "a repeated ack frees nothing";
    EXPECT_TRUE(harness.send(acknowledgement(12)).isEmpty()) << "not sent yet";
    EXPECT_TRUE(harness.send(acknowledgement(100000)).isEmpty());
    EXPECT_EQ(idsOf(harness.send(acknowledgement(0))), QList<quint32>{9});
    // Each new acknowledgement releases the next piece, so by the time an id is acknowledged here
    // it has been sent: 1 releases 10, and 11 releases 19, the last.
    for (quint32 id = 1; id < 20; ++id) {
        harness.send(acknowledgement(id));
    }
    EXPECT_EQ(harness.session().state(), DirectorySession::State::Delivered);
    EXPECT_TRUE(harness.pollAfter(10000).isEmpty());
}

TEST(DirServerSession, ResendsOverduePiecesAndGivesUpInTheEnd)
{
    SessionOptions options;
    options.maxTransmissions = 3;
    SessionHarness harness(options, countingBytes(6 * 480));
    harness.handshake();
    harness.requestList();
    // All six pieces fit into the window and went out together, so 1, 3 and 4 stay open with the
    // same due time.
    for (quint32 id : {0, 2, 5}) {
        harness.send(acknowledgement(id));
    }
    // A piece is due exactly 300 ms after its last transmission. With three allowed, they go out
    // at 0, 300 and 600 ms, and the session gives up at 900.
    EXPECT_TRUE(harness.pollAfter(299).isEmpty());
    EXPECT_EQ(idsOf(harness.pollAfter(1)), (QList<quint32>{1, 3, 4}));
    EXPECT_TRUE(harness.pollAfter(299).isEmpty());
    EXPECT_EQ(idsOf(harness.pollAfter(1)), (QList<quint32>{1, 3, 4}));
    EXPECT_TRUE(harness.pollAfter(300).isEmpty()) << "third transmission was the last";
    EXPECT_EQ(harness.session().state(), DirectorySession::State::GaveUp);
    EXPECT_TRUE(harness.send(acknowledgement(1)).isEmpty());
}

TEST(DirServerSession, AnswersSyncAndEndsOnDisconnect)
{
    SessionHarness harness({}, countingBytes(10));
    harness.handshake();
    const QList<QByteArray> answer =
        harness.send(QByteArray::fromHex("00058bf30000030000000100000000"));
    // The reply repeats the four bytes after the client's type and adds the session's time in
    // hundredths of a second, hence the division of the millisecond clock by 10.
    EXPECT_EQ(answer, QList<QByteArray>{QByteArray::fromHex("00068bf30000") +
                                        longToBytes(static_cast<qint32>(harness.now() / 10))});
    // isIdle() takes the time to judge by, so the clock itself does not move. The limit is
    // inclusive: 30000 ms after the last packet already counts as idle.
    EXPECT_FALSE(harness.session().isIdle(harness.now() + 29999));
    EXPECT_TRUE(harness.session().isIdle(harness.now() + 30000));

    EXPECT_TRUE(harness.send(QByteArray::fromHex("0007")).isEmpty());
    EXPECT_EQ(harness.session().state(), DirectorySession::State::ClientLeft);
    EXPECT_TRUE(harness.session().isFinished());
    EXPECT_TRUE(harness.send(listRequest()).isEmpty());
}

TEST(DirServerSession, IgnoresWhatItCannotRead)
{
    SessionHarness harness({}, countingBytes(10));
    // Before the handshake nothing is read at all.
    EXPECT_TRUE(harness.session().receive(listRequest(), harness.now()).isEmpty());
    EXPECT_TRUE(harness.session().receive(QByteArray::fromHex("000112"), harness.now()).isEmpty());
    harness.handshake();
    // The last row is a complete second handshake: once a key is agreed, another cannot replace
    // it.
    const QByteArray packets[] = {
        QByteArray(),
        QByteArray::fromHex("00"),
        QByteArray::fromHex("0003000000"),     // reliable without a whole id
        QByteArray::fromHex("000400"),         // ack without an id
        QByteArray::fromHex("0099aabbcc"),     // unknown type
        QByteArray::fromHex("01000000000000"), // game packet
        QByteArray::fromHex("000e"),           // empty cluster
        QByteArray::fromHex("000e00ff0004"),   // empty item, then one cut short
        QByteArray::fromHex("0001aabbccdd0100"),
    };
    for (const QByteArray& packet : packets) {
        SCOPED_TRACE(packet.toHex().toStdString());
        EXPECT_TRUE(harness.send(packet).isEmpty());
    }
    EXPECT_EQ(harness.session().state(), DirectorySession::State::AwaitingRequest);
    // A cluster from the client is opened: its list request is served.
    const QByteArray cluster = QByteArray::fromHex("000e0b") + listRequest();
    harness.send(cluster);
    EXPECT_EQ(idsOf(harness.prove()), QList<quint32>{0});
}

} // namespace
} // namespace zonarium::dirserver
