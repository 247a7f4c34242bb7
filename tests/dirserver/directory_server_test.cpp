// The server over real UDP sockets on 127.0.0.1, in-process and as the program itself.
#include "SessionHarness.h"
#include "TinyClient.h"
#include "ZoneListReader.h"
#include "dirserver/DirectoryServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {
namespace {

const QHostAddress Loopback(QHostAddress::LocalHost);

// The same count and seed give the same zones, so a test can rebuild the list a server should
// hold; the program test does so for zones generated in another process.
QList<ListedZone> generated(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    return generateZones(count, random);
}

// A zone server's registration for port 7022 with 1000 players, at address (0: the sender's).
QByteArray announcement(quint32 address = 0)
{
    // Four address bytes come first, most significant first, while port and player count are cut
    // from little-endian longs: first(2) keeps the low half. 7022 is 0x1B6E and goes out as 6E 1B;
    // 1000 is 0x03E8 and goes out as E8 03. Both values must stay below 65536, or the cut would
    // lose bits.
    QByteArray packet(4, '\0');
    qToBigEndian(address, packet.data());
    return packet + longToBytes(7022).first(2) + longToBytes(1000).first(2) +
           QByteArray::fromHex("0100") + longToBytes(134) + "Registered"_ba + QByteArray(22, '\0') +
           QByteArray(48, '\0') + "Hello"_ba + QByteArray(1, '\0');
}

// Adds up the payload bytes of the datagrams already waiting and returns without blocking. What
// arrives later needs another call, with the event loop run in between.
qint64 drain(QUdpSocket& socket)
{
    qint64 bytes = 0;
    while (socket.hasPendingDatagrams()) {
        bytes += socket.receiveDatagram().data().size();
    }
    return bytes;
}

TEST(DirServerEndToEnd, DownloadsTheExactListThroughMisbehaviours)
{
    SessionOptions options;
    options.reorder = true;
    options.repeat = 0.3;
    options.cluster = true;
    options.junk = true;
    options.oversized = true;
    const QList<ListedZone> zones = generated(300, 5);
    // The options above combine every misbehaviour but dropping and the early goodbye, so the
    // download must still succeed.
    DirectoryServer server(zones, options, 11);
    QString error;
    // Port 0 lets the system choose a free port, so tests can run side by side; server.port() then
    // tells the client where to go.
    ASSERT_TRUE(server.listen(Loopback, 0, &error)) << error.toStdString();

    TinyClient client(server.port());
    const std::optional<QByteArray> list = client.download(0, 10000);
    ASSERT_TRUE(list.has_value());
    // Compared twice: byte for byte against the encoder, then field by field through the reader,
    // so a mistake shared by sender and encoder would still have to get past the reader.
    EXPECT_EQ(*list, encodeZoneList(zones, 0));
    EXPECT_EQ(readZoneList(*list), zones);
    // By default the server answers with the client's key negated modulo 2^32: 0x100000000 -
    // 0x92345678 = 0x6DCBA988. The subtraction is unsigned because wrapping is defined there.
    EXPECT_EQ(client.serverKey(), static_cast<qint32>(0u - 0x92345678u));
    // The misbehaviours really happened.
    EXPECT_GT(client.repeatedPieces(), 0);
    // Without these counts the test could pass on a server that ignored its options and sent a
    // plain list.
    EXPECT_GT(client.piecesOutOfOrder(), 0);
    EXPECT_GT(client.clusters(), 0);
    EXPECT_GT(client.oversizedDropped(), 0);
    // The client's goodbye ends its session.
    EXPECT_TRUE(QTest::qWaitFor([&server] { return server.sessionCount() == 0; }, 2000));
}

// Counts that change between downloads: the zones read again for every list, or moved a few.
TEST(DirServerEndToEnd, EachListCanBringNewCounts)
{
    QList<ListedZone> zones = generated(20, 3);
    DirectoryServer server(zones, {}, 5);
    QString error;
    ASSERT_TRUE(server.listen(Loopback, 0, &error)) << error.toStdString();
    // Each call uses a new client and thus a new session, so the server builds its list anew. A
    // failed download becomes an empty byte array instead of an access to an empty optional, and
    // the checks on the zones then fail.
    const auto download = [&server] {
        TinyClient client(server.port());
        return readZoneList(client.download(0, 10000).value_or(QByteArray()));
    };

    int reloads = 0;
    // Called once per list, which the expected counts below rely on. The first call sets 1 player,
    // the second returns nothing and leaves 1 in place, the third sets 3.
    server.setZoneReloader([&]() -> std::optional<QList<ListedZone>> {
        // Every other reload finds the file unreadable: the last zones stay.
        if (++reloads % 2 == 0) {
            return std::nullopt;
        }
        zones[0].players = static_cast<quint16>(reloads);
        return zones;
    });
    EXPECT_EQ(download().value(0).players, 1);
    EXPECT_EQ(download().value(0).players, 1);
    EXPECT_EQ(download().value(0).players, 3);

    // An empty function takes the reloader away, so from here on only the server's own variation
    // can change the counts.
    server.setZoneReloader({});
    server.setVaryPlayers(true);
    QList<ListedZone> before = download();
    bool moved = false;
    for (int round = 0; round < 3; ++round) {
        const QList<ListedZone> after = download();
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].name, before[i].name);
            // The bound holds between neighbouring downloads, not against the first: over three
            // rounds a zone may drift by up to 9. The quint16 counts are promoted to int before
            // subtraction, so a falling count gives a small negative number and does not wrap.
            EXPECT_LE(std::abs(after[i].players - before[i].players), 3);
            moved = moved || after[i].players != before[i].players;
        }
        before = after;
    }
    // One zone may well keep its count for a round, so a single change among the 60 comparisons is
    // enough.
    EXPECT_TRUE(moved);
}

TEST(DirServerEndToEnd, RegisteredZonesFollowTheOthersAndPingCountsEveryone)
{
    const QList<ListedZone> zones = generated(3, 8);
    DirectoryServer server(zones, {}, 1);
    QString error;
    ASSERT_TRUE(server.listen(Loopback, 0, &error)) << error.toStdString();

    QUdpSocket zoneServer;
    ASSERT_TRUE(zoneServer.bind(Loopback, 0));
    // Registrations and pings go to the port after the one that serves lists, so the server
    // occupies two neighbouring ports.
    zoneServer.writeDatagram(announcement(), Loopback, server.port() + 1);
    // Three generated zones and the registered one. Waiting here matters: a ping handled before
    // the registration would leave out its 1000 players.
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.listedZones().size() == 4; }, 2000));

    // Starts with the registered zone's 1000 players, since the loop below adds just the generated
    // zones.
    quint32 players = 1000;
    for (const ListedZone& zone : zones) {
        players += zone.players;
    }
    zoneServer.writeDatagram("ping"_ba, Loopback, server.port() + 1);
    ASSERT_TRUE(QTest::qWaitFor([&zoneServer] { return zoneServer.hasPendingDatagrams(); }, 2000));
    // The answer is the total as a four-byte long, followed by the text of the ping itself.
    EXPECT_EQ(zoneServer.receiveDatagram().data(),
              longToBytes(static_cast<qint32>(players)) + "ping"_ba);

    // A minimum of 1000 players leaves only the registered zone, at the sender's address.
    TinyClient client(server.port());
    const std::optional<QByteArray> list = client.download(1000, 5000);
    ASSERT_TRUE(list.has_value());
    const QList<ListedZone> expected = {{0x7F000001, 7022, 1000, u"Registered"_s, u"Hello"_s}};
    EXPECT_EQ(readZoneList(*list), expected);
}

TEST(DirServerEndToEnd, ARegistrationNamingAnotherHostIsListedOnlyWhenTrusted)
{
    const QList<ListedZone> elsewhere = {{0x7F000002, 7022, 1000, u"Registered"_s, u"Hello"_s}};
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted);
        // No zones of its own, so whatever is listed must come from the registration.
        DirectoryServer server({}, {}, 1);
        server.setTrustRegisteredAddress(trusted);
        QString error;
        ASSERT_TRUE(server.listen(Loopback, 0, &error)) << error.toStdString();
        QStringList lines;
        QObject::connect(&server, &DirectoryServer::message, &server,
                         [&lines](const QString& line) { lines.append(line); });

        // From 127.0.0.1, naming 127.0.0.2.
        QUdpSocket zoneServer;
        ASSERT_TRUE(zoneServer.bind(Loopback, 0));
        zoneServer.writeDatagram(announcement(0x7F000002), Loopback, server.port() + 1);
        // Waits for the message and not for a list change, because a refused registration leaves
        // the list as it was and there would be nothing to wait for.
        ASSERT_TRUE(QTest::qWaitFor([&lines] { return !lines.isEmpty(); }, 2000));
        EXPECT_EQ(server.listedZones(), trusted ? elsewhere : QList<ListedZone>());
        EXPECT_EQ(lines.last().contains(u"refused"_s), !trusted) << lines.last().toStdString();
    }
}

// A forger's 19 bytes: a key-0 handshake and a list request sent at once and never
// acknowledged, from a plain socket standing for the host whose address was forged.
TEST(DirServerEndToEnd, AnAddressThatNeverAcknowledgesGetsAtMostThreeTimesItsBytes)
{
    // Resends come quickly, so that the session gives up within the test.
    const SessionOptions quick = with([](SessionOptions& o) {
        // Eight transmissions 20 ms apart end the session after about 160 ms, well inside the 5000
        // ms allowed below.
        o.resendAfterMs = 20;
        o.maxTransmissions = 8;
    });
    const MisbehaviourRow rows[] = {
        {"as it comes", quick},
        {"every misbehaviour", withEveryMisbehaviour(quick)},
    };
    for (const MisbehaviourRow& row : rows) {
        SCOPED_TRACE(row.what);
        DirectoryServer server(generated(300, 5), row.options, 3);
        QString error;
        ASSERT_TRUE(server.listen(Loopback, 0, &error)) << error.toStdString();
        QUdpSocket victim;
        ASSERT_TRUE(victim.bind(Loopback, 0));
        // Key 0 negated is still 0, which leaves encryption off. That is why the list request can
        // follow in plain bytes without waiting for the server's key.
        const QByteArray hello = QByteArray::fromHex("000100000000"
                                                     "0100");
        victim.writeDatagram(hello, Loopback, server.port());
        victim.writeDatagram(listRequest(), Loopback, server.port());
        const qint64 sent = hello.size() + listRequest().size();
        // 8 bytes of handshake and 11 of request; the limit checked below is therefore 57 bytes.
        ASSERT_EQ(sent, 19);

        // The first answer shows that a session exists. Without this wait, the next one could find
        // sessionCount() at 0 before the server had read anything and end at once.
        ASSERT_TRUE(QTest::qWaitFor([&victim] { return victim.hasPendingDatagrams(); }, 2000));
        qint64 received = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Reads on every check, so the resends are counted as they come and do not pile up
                // in the socket's buffer.
                received += drain(victim);
                return server.sessionCount() == 0;
            },
            5000))
            << "a session that never proves its address ends";
        // The last datagrams may still be under way when the session disappears; they count
        // towards the limit too.
        QTest::qWait(50);
        received += drain(victim);
        EXPECT_LE(received, 3 * sent);
        // Two type bytes and a four-byte key, then two type bytes and a four-byte id. This lower
        // bound keeps a silent server from passing.
        EXPECT_GE(received, 6 + 6) << "the handshake and the request were answered";
    }
}

TEST(DirServerProgram, PrintsItsPortAndServesTheList)
{
    QProcess program;
    // The seed must match the one given to generated() at the end, since that is how the test
    // knows the zones of the other process.
    program.start(QString::fromUtf8(ZONARIUM_DIRSERVER_PROGRAM),
                  {u"--port"_s, u"0"_s, u"--generate"_s, u"20"_s, u"--seed"_s, u"3"_s, u"--key"_s,
                   u"echo"_s, u"--quiet"_s});
    ASSERT_TRUE(program.waitForStarted(5000));
    // Waits for a whole line: reading earlier could return only the start of it and cut the port
    // number short.
    ASSERT_TRUE(QTest::qWaitFor([&program] { return program.canReadLine(); }, 5000));
    const QString line = QString::fromUtf8(program.readLine()).trimmed();
    const QRegularExpressionMatch match =
        QRegularExpression(u"^listening on 127\\.0\\.0\\.1:(\\d+)$"_s).match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();

    TinyClient client(static_cast<quint16>(match.captured(1).toUInt()));
    const std::optional<QByteArray> list = client.download(0, 5000);
    // Stopped before the assertions on the download, and waited for, so that the output read below
    // is all the program ever wrote.
    program.kill();
    program.waitForFinished(5000);
    ASSERT_TRUE(list.has_value());
    // A demo reads the first line only; anything more would fill its pipe at last.
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray()) << "--quiet prints one line";
    EXPECT_EQ(client.serverKey(), static_cast<qint32>(0x92345678)) << "echo: no encryption";
    EXPECT_EQ(readZoneList(*list), generated(20, 3));
}

} // namespace
} // namespace zonarium::dirserver
