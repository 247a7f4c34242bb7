// The list waits until the client has proved its address: whoever forges another host's
// address gets that host sent no more than three times the bytes forged.
#include "SessionHarness.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

namespace zonarium::dirserver {
namespace {

const QByteArray TwentyPieces = countingBytes(20 * 480 - 5);

QByteArray cluster(const QList<QByteArray>& packets)
{
    QByteArray datagram = QByteArray::fromHex("000e");
    for (const QByteArray& packet : packets) {
        datagram.append(static_cast<char>(packet.size())).append(packet);
    }
    return datagram;
}

TEST(DirServerAddressProof, OnlyTheProbesAcknowledgementOpensTheWindow)
{
    SessionHarness harness({}, TwentyPieces);
    harness.handshake();
    const QList<QByteArray> answer = harness.send(listRequest());
    ASSERT_EQ(answer.size(), 2);
    EXPECT_EQ(answer[0], acknowledgement(0));
    // The probe: an empty piece that announces the list's length, so a client that joins
    // pieces by id adds nothing from it.
    ASSERT_TRUE(isProbe(answer[1])) << answer[1].toHex().toStdString();
    EXPECT_EQ(bytesToLong(answer[1].sliced(8, 4)), TwentyPieces.size());
    const quint32 probe = pieceId(answer[1]);

    // Ids a forger could guess, or one off the probe's, open nothing.
    for (const quint32 guess :
         {0u, 1u, 7u, DirectorySession::FirstProbeId, probe + 1, probe - 1, probe ^ 0x00010000u}) {
        SCOPED_TRACE(guess);
        EXPECT_TRUE(harness.send(acknowledgement(guess)).isEmpty());
        EXPECT_FALSE(harness.session().addressProved());
    }

    // The right id, even inside a cluster, opens the whole window at once.
    const QByteArray sync = QByteArray::fromHex("00058bf30000030000000100000000");
    const QList<QByteArray> opened = harness.send(cluster({sync, acknowledgement(probe)}));
    EXPECT_TRUE(harness.session().addressProved());
    EXPECT_TRUE(opened.value(0).startsWith(QByteArray::fromHex("00068bf30000")));
    EXPECT_EQ(idsOf(opened), (QList<quint32>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GT(harness.serverBytes(), 3 * harness.clientBytes()) << "proved, it is not held back";
    EXPECT_TRUE(harness.send(acknowledgement(probe)).isEmpty()) << "a second proof frees nothing";
}

TEST(DirServerAddressProof, TheProbeIdIsNeverTheSeeds)
{
    SessionHarness first({}, TwentyPieces, 7);
    SessionHarness second({}, TwentyPieces, 7);
    quint32 ids[2] = {};
    int at = 0;
    for (SessionHarness* harness : {&first, &second}) {
        harness->handshake();
        const QList<QByteArray> answer = harness->send(listRequest());
        ASSERT_EQ(answer.size(), 2);
        ids[at++] = pieceId(answer[1]);
    }
    EXPECT_GE(ids[0], DirectorySession::FirstProbeId);
    EXPECT_NE(ids[0], ids[1]) << "the same seed, yet another id";
}

// A forger's session: handshake and list request, then whatever it can send without seeing
// the answers, then silence until the session ends.
TEST(DirServerAddressProof, AForgedAddressIsSentAtMostThreeTimesWhatCameFromIt)
{
    QList<MisbehaviourRow> rows = misbehaviourRows();
    rows += {
        {"as it comes", {}},
        {"echoed key", with([](SessionOptions& o) { o.keyMode = KeyMode::Echo; })},
        {"own key", with([](SessionOptions& o) { o.keyMode = KeyMode::Own; })},
        {"disconnect at once", with([](SessionOptions& o) { o.disconnectAfter = 0; })},
        {"disconnect after 3", with([](SessionOptions& o) { o.disconnectAfter = 3; })},
    };
    const QByteArray sync = QByteArray::fromHex("00058bf30000030000000100000000");
    for (const MisbehaviourRow& row : rows) {
        for (const bool blind : {false, true}) {
            SCOPED_TRACE(row.what + std::string(blind ? ", blind acks" : ""));
            SessionHarness harness(row.options, countingBytes(30 * 480));
            harness.handshake(0);
            QList<QByteArray> seen = harness.send(listRequest());
            if (blind) {
                // Every id of the list, a sync, the request again and small packets packed
                // in a cluster, each of which asks for an answer.
                for (quint32 id = 0; id < 31; ++id) {
                    seen += harness.send(acknowledgement(id));
                }
                seen += harness.send(sync);
                seen += harness.send(listRequest());
                seen += harness.send(
                    cluster({QByteArray::fromHex("0005"), sync, QByteArray::fromHex("0003ffffffff"),
                             QByteArray::fromHex("0005")}));
            }
            for (int step = 0; step < 100 && !harness.session().isFinished(); ++step) {
                seen += harness.pollAfter(100);
            }
            EXPECT_LE(harness.serverBytes(), 3 * harness.clientBytes());
            EXPECT_GE(harness.serverBytes(), 6 + 6) << "the handshake and request are answered";
            EXPECT_TRUE(piecesIn(seen).isEmpty());
            EXPECT_FALSE(harness.session().addressProved());
            EXPECT_EQ(harness.session().state(), DirectorySession::State::GaveUp);
        }
    }
}

TEST(DirServerAddressProof, AClientThatLosesTheProbeIsSentItAgain)
{
    // Without blind acks, the request's 19 bytes allow the answer, the ack and three probes.
    SessionHarness harness({}, TwentyPieces);
    harness.handshake();
    harness.send(listRequest());
    EXPECT_EQ(harness.clientBytes(), 19);
    int probes = 1;
    for (int step = 0; step < 10; ++step) {
        for (const QByteArray& packet : harness.pollAfter(300)) {
            probes += isProbe(packet) ? 1 : 0;
        }
    }
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(harness.serverBytes(), 6 + 6 + 3 * 12);
    // A late proof still gets the whole list.
    EXPECT_EQ(idsOf(harness.prove()).size(), 8);
}

} // namespace
} // namespace zonarium::dirserver
