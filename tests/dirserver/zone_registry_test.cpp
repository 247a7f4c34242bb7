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
        packet[i] = static_cast<char>(address >> (24 - 8 * i));
    }
    packet.append(longToBytes(port).first(2)).append(longToBytes(players).first(2));
    packet.append(QByteArray::fromHex("0100") + longToBytes(134));
    packet.append(name + QByteArray(32 - name.size(), '\0'));
    packet.append("secret"_ba + QByteArray(10, '\0'));
    packet.append(QByteArray(32, '\0'));
    return packet + description + QByteArray(1, '\0');
}

TEST(DirServerRegistry, RegistersRefreshesAndForgetsZones)
{
    ZoneRegistry registry;
    EXPECT_TRUE(registry.registerZone(registration(5000, 3, "Alpha"_ba), Sender, 0));
    EXPECT_TRUE(registry.registerZone(registration(6000, 7, "Beta"_ba), Sender, 1000));
    // An update of a known zone replaces it where it stands.
    EXPECT_TRUE(
        registry.registerZone(registration(5000, 9, "Alpha 2"_ba, "New"_ba), Sender, 60000));
    // A packet naming its address is taken at its word.
    EXPECT_TRUE(
        registry.registerZone(registration(5000, 1, "Far"_ba, ""_ba, 0x0A000001), Sender, 60000));
    const QList<ListedZone> expected = {
        {Sender, 5000, 9, u"Alpha 2"_s, u"New"_s},
        {Sender, 6000, 7, u"Beta"_s, u"A zone"_s},
        {0x0A000001, 5000, 1, u"Far"_s, QString()},
    };
    EXPECT_EQ(registry.zones(), expected);

    registry.expire(1000 + ZoneRegistry::ExpiryMs - 1);
    EXPECT_EQ(registry.zones().size(), 3);
    registry.expire(1000 + ZoneRegistry::ExpiryMs);
    EXPECT_EQ(registry.zones().size(), 2) << "Beta fell silent";
}

TEST(DirServerRegistry, RefusesWhatIsNotARegistration)
{
    ZoneRegistry registry;
    const QByteArray full = registration(5000, 3, "Alpha"_ba);
    EXPECT_FALSE(registry.registerZone(full.first(93), Sender, 0));
    EXPECT_FALSE(registry.registerZone(registration(0, 3, "No port"_ba), Sender, 0));
    EXPECT_FALSE(registry.registerZone(QByteArray(), Sender, 0));
    // A description without its NUL is read to the end.
    EXPECT_TRUE(registry.registerZone(full.first(full.size() - 1), Sender, 0));
    EXPECT_EQ(registry.zones().value(0).description, u"A zone"_s);
}

TEST(DirServerRegistry, PingAnswersPlayersAndEchoesTheBytes)
{
    EXPECT_EQ(answerPing("\x01\x02\x03\x04"_ba, 300), QByteArray::fromHex("2c01000001020304"));
    EXPECT_TRUE(answerPing("\x01\x02\x03"_ba, 300).isEmpty());
    EXPECT_TRUE(answerPing("\x01\x02\x03\x04\x05"_ba, 300).isEmpty());
}

} // namespace
} // namespace zonarium::dirserver
