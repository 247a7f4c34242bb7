/*
 * Turns on the session's deliberate misbehaviours, first all of them against a complete download
 * and then one by one against the exact packets they produce. Each test sets options, lets the
 * harness play the client and inspects either the packets as the client reads them or the raw
 * datagrams. Most kinds must leave the list recoverable; only the early goodbye and total dropping
 * may keep it from arriving. List data flows only after the probe is acknowledged, so several
 * tests separate the request from that step to look at each alone.
 */
#include "SessionHarness.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QSet>

#include <algorithm>

namespace zonarium::dirserver {
namespace {

// Thirty full pieces and one of 17 bytes: long enough to need several windows of eight and to end
// on a short piece.
const QByteArray ThirtyOnePieces = countingBytes(30 * 480 + 17);

TEST(DirServerMisbehaviour, EveryKindStillDeliversTheExactList)
{
    for (const MisbehaviourRow& row : misbehaviourRows()) {
        SCOPED_TRACE(row.what);
        SessionHarness harness(row.options, ThirtyOnePieces);
        EXPECT_EQ(downloadAll(harness), ThirtyOnePieces);
        EXPECT_EQ(harness.session().state(), DirectorySession::State::Delivered);
    }
}

TEST(DirServerMisbehaviour, RepeatSendsEachPieceTwiceInARow)
{
    SessionOptions options;
    // A probability of 1 makes the outcome certain. The copies take no room in the window, so
    // eight different pieces still go out.
    options.repeat = 1.0;
    SessionHarness harness(options, ThirtyOnePieces);
    harness.handshake();
    EXPECT_EQ(idsOf(harness.requestList()),
              (QList<quint32>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
}

TEST(DirServerMisbehaviour, ReorderShufflesPiecesReleasedTogether)
{
    SessionOptions options;
    options.reorder = true;
    bool shuffled = false;
    // A shuffle may by chance leave the order as it was, so one disordered batch among ten seeds
    // is enough, while the set of ids must be right for every seed.
    for (quint32 seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        SessionHarness harness(options, ThirtyOnePieces, seed);
        harness.handshake();
        QList<quint32> ids = idsOf(harness.requestList());
        shuffled = shuffled || !std::is_sorted(ids.begin(), ids.end());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (QList<quint32>{0, 1, 2, 3, 4, 5, 6, 7}));

        // Pieces are released in batches of half a window, so there is something to shuffle.
        for (quint32 id : {0, 1, 2}) {
            // Without reordering, each of these acknowledgements would release a piece at once.
            // Here places are saved up until four are free.
            EXPECT_TRUE(harness.send(acknowledgement(id)).isEmpty());
        }
        ids = idsOf(harness.send(acknowledgement(3)));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (QList<quint32>{8, 9, 10, 11}));
    }
    EXPECT_TRUE(shuffled);
}

TEST(DirServerMisbehaviour, ClusterPacksSmallPacketsIntoDatagramsOfAtMost520Bytes)
{
    SessionOptions options;
    options.cluster = true;
    {
        // The ack of the request and the probe share one datagram; then the short list.
        SessionHarness harness(options, countingBytes(100));
        harness.handshake();
        QList<QByteArray> datagrams = harness.sendDatagrams(listRequest());
        ASSERT_EQ(datagrams.size(), 1);
        // 000e marks a cluster and 06 is the length of its first item, the acknowledgement.
        EXPECT_EQ(datagrams[0].first(3), QByteArray::fromHex("000e06"));
        QList<QByteArray> packets = unpackClusters(datagrams);
        ASSERT_EQ(packets.size(), 2);
        EXPECT_EQ(packets[0], acknowledgement(0));
        EXPECT_TRUE(isProbe(packets[1]));
        datagrams = harness.sendDatagrams(acknowledgement(pieceId(packets[1])));
        ASSERT_EQ(datagrams.size(), 1);
        // 0x70 is 112: the 12 header bytes of a piece and the list's 100. Even a single packet is
        // wrapped when it is small enough.
        EXPECT_EQ(datagrams[0].first(3), QByteArray::fromHex("000e70"));
        EXPECT_EQ(unpackClusters(datagrams).value(0).sliced(12), countingBytes(100));
    }
    {
        // Pieces of 492 bytes cannot ride in a cluster (an item's length is one byte).
        SessionHarness harness(options, countingBytes(1874));
        harness.handshake();
        harness.send(listRequest());
        QList<qsizetype> sizes;
        for (const QByteArray& datagram : harness.raw()) {
            sizes.append(datagram.size());
        }
        // Cluster type, length byte, 6-byte acknowledgement, length byte and the 12-byte probe
        // make 22 bytes. The probe is no longer than the header of a piece.
        EXPECT_EQ(sizes, (QList<qsizetype>{2 + 1 + 6 + 1 + 12}));
        harness.prove();
        sizes.clear();
        for (const QByteArray& datagram : harness.raw()) {
            sizes.append(datagram.size());
        }
        EXPECT_EQ(sizes, (QList<qsizetype>{492, 492, 492, 446}));
    }
    {
        // A hundred acks at once fill two clusters, neither over 520 bytes.
        SessionHarness harness(options, countingBytes(10));
        harness.handshake();
        // Each item takes 7 bytes, a length and a 6-byte packet, and so does each acknowledgement
        // in reply. A cluster holds at most 74 of them, as 2 + 74 × 7 = 520, so a hundred need a
        // second one.
        QByteArray many = QByteArray::fromHex("000e");
        for (int id = 100; id < 200; ++id) {
            many.append('\x06').append(QByteArray::fromHex("0003") + longToBytes(id));
        }
        const QList<QByteArray> datagrams = harness.sendDatagrams(many);
        ASSERT_EQ(datagrams.size(), 2);
        for (const QByteArray& datagram : datagrams) {
            EXPECT_LE(datagram.size(), 520);
        }
        const QList<QByteArray> packets = unpackClusters(datagrams);
        ASSERT_EQ(packets.size(), 100);
        // The last id is still last, so packing keeps the order of the answers.
        EXPECT_EQ(packets.last(), acknowledgement(199));
    }
}

TEST(DirServerMisbehaviour, DisconnectAfterSendsGoodbyeAfterThatManyPieces)
{
    for (int after : {0, 3, 8}) {
        SCOPED_TRACE(after);
        SessionOptions options;
        options.disconnectAfter = after;
        SessionHarness harness(options, ThirtyOnePieces);
        harness.handshake();
        harness.send(listRequest());
        const QList<QByteArray> packets = harness.prove();
        // The goodbye comes in the same answer as the pieces, without waiting for their
        // acknowledgement. At 8 it follows a full window, at 0 it stands alone.
        ASSERT_EQ(packets.size(), after + 1);
        EXPECT_EQ(idsOf(packets).size(), after);
        EXPECT_EQ(packets.last(), QByteArray::fromHex("0007"));
        EXPECT_EQ(harness.session().state(), DirectorySession::State::Disconnected);
        // After its goodbye the session neither answers nor resends, even though its pieces were
        // never acknowledged.
        EXPECT_TRUE(harness.send(acknowledgement(0)).isEmpty());
        EXPECT_TRUE(harness.pollAfter(1000).isEmpty());
    }
    SessionOptions options;
    options.disconnectAfter = 4;
    SessionHarness harness(options, countingBytes(1874)); // four pieces: nothing to cut short
    EXPECT_EQ(downloadAll(harness), countingBytes(1874));
}

TEST(DirServerMisbehaviour, JunkNeverLooksLikeAPacketAClientActsOn)
{
    SessionOptions options;
    options.junk = true;
    SessionHarness harness(options, ThirtyOnePieces);
    ASSERT_EQ(downloadAll(harness), ThirtyOnePieces);
    QSet<qsizetype> junkSizes;
    int junk = 0;
    for (const QByteArray& datagram : harness.allRaw()) {
        // Junk can be shorter than a type, even empty, and first(2) must not reach past the end of
        // a datagram.
        const QByteArray type = datagram.first(qMin<qsizetype>(2, datagram.size()));
        EXPECT_NE(type, QByteArray::fromHex("0002"));
        EXPECT_NE(type, QByteArray::fromHex("0007"));
        EXPECT_NE(type, QByteArray::fromHex("000e"));
        EXPECT_LE(datagram.size(), 520);
        // A real acknowledgement is exactly 6 bytes long; the same type at another size is counted
        // as junk.
        const bool acknowledgement = type == QByteArray::fromHex("0004") && datagram.size() == 6;
        if (type != QByteArray::fromHex("0003") && !acknowledgement) {
            ++junk;
            junkSizes.insert(datagram.size());
        }
    }
    EXPECT_GE(junk, 31) << "one before every piece";
    EXPECT_TRUE(junkSizes.contains(0));
    // Varied lengths matter as much as the number, since junk of one fixed size would exercise a
    // client far less.
    EXPECT_GE(junkSizes.size(), 10);
}

TEST(DirServerMisbehaviour, OversizedDatagramsFollowEveryPiece)
{
    SessionOptions options;
    options.oversized = true;
    SessionHarness harness(options, countingBytes(1874));
    harness.handshake();
    harness.send(listRequest());
    const QList<QByteArray> packets = harness.prove();
    ASSERT_EQ(packets.size(), 2 * 4);
    // Pieces sit at even places and their oversized followers at odd ones.
    for (qsizetype i = 1; i < packets.size(); i += 2) {
        EXPECT_GT(packets[i].size(), 520);
        // These ids lie far above the real 0 to 3, so such a datagram cannot be mistaken for a
        // piece of this list.
        EXPECT_GE(pieceId(packets[i]), 0x7FFF0000u);
    }
}

TEST(DirServerMisbehaviour, DroppingEverythingEndsInGivingUp)
{
    SessionOptions options;
    options.drop = 1.0;
    options.maxTransmissions = 5;
    SessionHarness harness(options, countingBytes(1874));
    harness.handshake();
    // Dropping spares acknowledgements but takes the probe, so this session never gets as far as
    // its list.
    EXPECT_EQ(harness.send(listRequest()), QList<QByteArray>{acknowledgement(0)});
    // A dropped transmission still counts. The first went with the request, four polls use up the
    // rest unseen, and the fifth, at 1500 ms, finds none left.
    for (int resend = 0; resend < 5; ++resend) {
        EXPECT_TRUE(harness.pollAfter(300).isEmpty());
    }
    EXPECT_EQ(harness.session().state(), DirectorySession::State::GaveUp);
}

} // namespace
} // namespace zonarium::dirserver
