/*
 * Feeds ZoneRegistry with hand-built announcement packets and checks which zones it lists, at
 * which address and for how long. A helper builds a well-formed packet, which the tests send as it
 * is, shorten or fill with a bad port; registerZone gets it with the sender's address and a time
 * in milliseconds, and zones() shows the result. The caller supplies the time, so expiry is tested
 * without waiting. The ping answer is checked without a registry.
 */
#include "directory/ByteText.h"
#include "dirserver/ZoneRegistry.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {
namespace {

constexpr quint32 Sender = 0x7F000001; // 127.0.0.1

// A zone server's announcement: IP, port, players, scores flag, version, name (32 bytes),
// password (16), 32 zero bytes, description.
QByteArray registration(quint16 port, quint16 players, const QByteArray& name,
                        const QByteArray& description = "A zone"_ba, quint32 address = 0)
{
    QByteArray packet(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Highest byte first: the shifts are 24, 16, 8 and 0, so 0x0A000001 becomes 0a 00 00 01.
        packet[i] = static_cast<char>(address >> (24 - 8 * i));
    }
    // Port and players take two bytes each in the packet, so just the first two bytes of each
    // number are used.
    packet.append(longToBytes(port).first(2)).append(longToBytes(players).first(2));
    packet.append(QByteArray::fromHex("0100") + longToBytes(134));
    // The name must not be longer than 32 bytes, or the fields behind it shift.
    packet.append(name + QByteArray(32 - name.size(), '\0'));
    packet.append("secret"_ba + QByteArray(10, '\0'));
    packet.append(QByteArray(32, '\0'));
    // The fixed part before the description is 4 + 2 + 2 + 2 + 4 + 32 + 16 + 32 = 94 bytes.
    return packet + description + QByteArray(1, '\0');
}

using Outcome = ZoneRegistry::Outcome;

TEST(DirServerRegistry, RegistersRefreshesAndForgetsZones)
{
    ZoneRegistry registry;
    EXPECT_EQ(registry.registerZone(registration(5000, 3, "Alpha"_ba), Sender, 0), Outcome::Listed);
    EXPECT_EQ(registry.registerZone(registration(6000, 7, "Beta"_ba), Sender, 1000),
              Outcome::Listed);
    // An update of a known zone replaces it where it stands.
    EXPECT_EQ(registry.registerZone(registration(5000, 9, "Alpha 2"_ba, "New"_ba), Sender, 60000),
              Outcome::Listed);
    const QList<ListedZone> expected = {
        {Sender, 5000, 9, u"Alpha 2"_s, u"New"_s},
        {Sender, 6000, 7, u"Beta"_s, u"A zone"_s},
    };
    EXPECT_EQ(registry.zones(), expected);

    // Beta was last heard at 1000, Alpha at 60000. A zone goes as soon as its silence reaches
    // ExpiryMs, so one millisecond earlier both are still listed.
    registry.expire(1000 + ZoneRegistry::ExpiryMs - 1);
    EXPECT_EQ(registry.zones().size(), 2);
    registry.expire(1000 + ZoneRegistry::ExpiryMs);
    EXPECT_EQ(registry.zones().size(), 1) << "Beta fell silent";
}

struct AddressRow
{
    const char* what;
    quint32 named;
    bool trusted;
    Outcome outcome;
    // 0 stands for a row in which no zone gets listed.
    quint32 listedAt;
};

TEST(DirServerRegistry, AZoneIsListedAtItsSendersAddressUnlessTrusted)
{
    const AddressRow rows[] = {
        {"0: the sender's", 0, false, Outcome::Listed, Sender},
        {"the sender's own, named", Sender, false, Outcome::Listed, Sender},
        {"another host's", 0x0A000001, false, Outcome::ForeignAddress, 0},
        {"another host's, trusted", 0x0A000001, true, Outcome::Listed, 0x0A000001},
        {"0, trusted: still the sender's", 0, true, Outcome::Listed, Sender},
    };
    for (const AddressRow& row : rows) {
        SCOPED_TRACE(row.what);
        ZoneRegistry registry;
        registry.setTrustNamedAddress(row.trusted);
        EXPECT_EQ(registry.registerZone(registration(5000, 1, "Z"_ba, ""_ba, row.named), Sender, 0),
                  row.outcome);
        // On an empty list value(0) gives a default zone instead of reading out of range, so a
        // refused row yields address 0 here.
        EXPECT_EQ(registry.zones().value(0).address, row.listedAt);
        EXPECT_EQ(registry.zones().size(), row.listedAt != 0 ? 1 : 0);
    }
}

TEST(DirServerRegistry, RefusesWhatIsNotARegistration)
{
    ZoneRegistry registry;
    const QByteArray full = registration(5000, 3, "Alpha"_ba);
    // 93 bytes is one short of the fixed part; the second packet is complete but names port 0.
    const QByteArray faulty[] = {full.first(93), registration(0, 3, "No port"_ba), QByteArray()};
    for (const QByteArray& datagram : faulty) {
        EXPECT_EQ(registry.registerZone(datagram, Sender, 0), Outcome::NotARegistration);
    }
    // A description without its NUL is read to the end.
    EXPECT_EQ(registry.registerZone(full.first(full.size() - 1), Sender, 0), Outcome::Listed);
    EXPECT_EQ(registry.zones().value(0).description, u"A zone"_s);
}

TEST(DirServerRegistry, PingAnswersPlayersAndEchoesTheBytes)
{
    // 300 is 0x012c, sent as four bytes with the lowest first, and the four bytes of the ping
    // follow unchanged. A ping of three or five bytes gets an empty answer.
    EXPECT_EQ(answerPing("\x01\x02\x03\x04"_ba, 300), QByteArray::fromHex("2c01000001020304"));
    EXPECT_TRUE(answerPing("\x01\x02\x03"_ba, 300).isEmpty());
    EXPECT_TRUE(answerPing("\x01\x02\x03\x04\x05"_ba, 300).isEmpty());
}

} // namespace
} // namespace zonarium::dirserver
