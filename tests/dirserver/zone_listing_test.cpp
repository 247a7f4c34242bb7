/*
 * Holds the zone list encoder to a fixed byte layout and to a round trip, and checks how zones are
 * read from a text file. Zones from a small helper are encoded, then compared with bytes written
 * out by hand or with what readZoneList makes of them. The list tests vary the minimum player
 * count, the padding and the number of zones. The file tests give parseZoneFile raw bytes and look
 * at the zones and the errors it returns together, since a bad line must not cost the good ones.
 */
#include "ZoneListReader.h"
#include "dirserver/ZoneListing.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QSet>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {
namespace {

// The fixed address and port 5000 are spelled out as bytes in the layout test, so changing them
// here breaks it.
ListedZone zone(quint16 players, const QString& name, const QString& description = {})
{
    return {0x0A010203, 5000, players, name, description};
}

TEST(DirServerZoneList, EntryHasTheClientsLayout)
{
    const QByteArray entry = encodeZoneEntry(zone(42, u"Alpha"_s, u"Hi"_s));
    // The address goes out highest byte first, the other numbers lowest byte first: 5000 is 0x1388
    // and becomes 88 13, 134 becomes 86 00 00 00. The name fills 64 bytes, here 5 letters and 59
    // zeros, while the description takes just its own length and one NUL.
    const QByteArray expected = QByteArray::fromHex("0a010203"    // address, wire order
                                                    "8813"        // port 5000
                                                    "2a00"        // players
                                                    "0100"        // fixed 1
                                                    "86000000") + // version 134
                                "Alpha"_ba +
                                QByteArray(59, '\0') + "Hi"_ba + QByteArray(1, '\0');
    EXPECT_EQ(entry.toHex(), expected.toHex());
}

struct TextRow
{
    const char* what;
    QString name;
    QString description;
    QByteArray nameField; // before the padding
    QByteArray descriptionBytes;
};

TEST(DirServerZoneList, TextsGoOutInWindows1252AndFitTheirFields)
{
    // In Windows-1252 the accented e is the byte E9 and the euro sign 80. The literal "\xfc"
    // stands apart from "ber" because a hex escape swallows the hex digits after it, and b and e
    // are such digits.
    const TextRow rows[] = {
        {"code page", u"Zon\u00e9 \u20ac"_s, u"\u00fcber"_s, "Zon\xe9 \x80"_ba,
         "\xfc"
         "ber"_ba},
        {"name cut to 63 bytes", QString(70, u'x'), QString(), QByteArray(63, 'x'), QByteArray()},
        {"NUL ends a text", u"ab\u0000cd"_s, u"one\u0000two"_s, "ab"_ba, "one"_ba},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray entry = encodeZoneEntry(zone(1, row.name, row.description));
        // The numbers take 4 + 2 + 2 + 2 + 4 = 14 bytes, so the name starts at 14 and the
        // description at 78. A name is cut to 63 bytes so that its 64-byte field still ends in a
        // NUL.
        EXPECT_EQ(entry.size(), 14 + 64 + row.descriptionBytes.size() + 1);
        EXPECT_EQ(entry.sliced(14, 64),
                  row.nameField + QByteArray(64 - row.nameField.size(), '\0'));
        EXPECT_EQ(entry.sliced(78), row.descriptionBytes + QByteArray(1, '\0'));
    }
}

TEST(DirServerZoneList, MinimumPlayersLeavesOutSmallerZones)
{
    const QList<ListedZone> zones = {zone(0, u"Empty"_s), zone(5, u"Five"_s),
                                     zone(65535, u"Full"_s)};
    const struct
    {
        // Wider than a player count on purpose: 70000 narrowed to 16 bits would be 4464 and would
        // let the full zone through.
        quint32 minimum;
        QStringList names;
    } rows[] = {
        {0, {u"Empty"_s, u"Five"_s, u"Full"_s}},
        {5, {u"Five"_s, u"Full"_s}},
        {6, {u"Full"_s}},
        {70000, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.minimum);
        const QByteArray list = encodeZoneList(zones, row.minimum);
        // The leading 01 is there even when no zone is left, as with a minimum of 70000.
        EXPECT_EQ(list.at(0), '\x01');
        QStringList names;
        for (const ListedZone& listed : readZoneList(list)) {
            names.append(listed.name);
        }
        EXPECT_EQ(names, row.names);
    }
}

TEST(DirServerZoneList, LastPieceNeverHasTheLengthOfAFullOne)
{
    // One entry is 79 bytes plus its description; with the leading 01 a description of 400
    // bytes makes 480, one of 394 makes 474: both would read as "more to come".
    const struct
    {
        int descriptionBytes;
        // The two critical lengths come out one byte longer, 480 as 481 and 474 as 475, while 479,
        // 481 and 473 stay as they are.
        qsizetype listBytes;
    } rows[] = {{400, 481}, {394, 475}, {399, 479}, {401, 481}, {393, 473}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.descriptionBytes);
        const QList<ListedZone> zones = {zone(1, u"Z"_s, QString(row.descriptionBytes, u'd'))};
        const QByteArray list = encodeZoneList(zones, 0);
        EXPECT_EQ(list.size(), row.listBytes);
        // The padding byte must not be read as the start of another entry.
        EXPECT_EQ(readZoneList(list), zones);
        // Unpadded, the list keeps its exact length, full last piece and all.
        const QByteArray exact = encodeZoneList(zones, 0, false);
        // The 80 is the leading 01 plus the 79 bytes of an entry with an empty description.
        EXPECT_EQ(exact.size(), 80 + row.descriptionBytes);
        EXPECT_EQ(readZoneList(exact), zones);
    }
}

TEST(DirServerZoneList, GeneratedZonesAreDistinctAndRepeatable)
{
    // Equal seeds give equal sequences, so the two lists would differ if generateZones took random
    // numbers from anywhere but its argument.
    QRandomGenerator first(99);
    QRandomGenerator second(99);
    const QList<ListedZone> zones = generateZones(300, first);
    EXPECT_EQ(generateZones(300, second), zones);
    // Stops the test on a short list, because index 122 is read below.
    ASSERT_EQ(zones.size(), 300);
    QSet<quint32> addresses;
    for (const ListedZone& generated : zones) {
        addresses.insert(generated.address);
        EXPECT_EQ(generated.address >> 24, 10u);
        EXPECT_NE(generated.port, 0);
    }
    // A set drops duplicates, so 300 members mean that no address was given twice.
    EXPECT_EQ(addresses.size(), 300);
    // Names count from 1, the list from 0.
    EXPECT_EQ(zones[122].name, u"Generated Zone 123"_s);
    EXPECT_EQ(readZoneList(encodeZoneList(zones, 0)), zones);
}

TEST(DirServerZoneFile, ReadsZonesAndSkipsCommentsAndBlankLines)
{
    // The byte order mark must not hide the # behind it, and the \r of a Windows line end must not
    // stay in the description. The description may be missing, and tabs after the fourth one
    // belong to it: "in\tthe description" stays whole.
    const QByteArray text = "\xef\xbb\xbf# my zones\n"
                            "\n"
                            "127.0.0.1\t5000\t12\tLocal Zone\tHello there\r\n"
                            "  # indented comment\n"
                            "10.0.0.7\t2000\t0\tCaf\xc3\xa9\n"
                            "192.168.1.2\t65535\t65535\tTabs\tin\tthe description\n"_ba;
    const ZoneFileContents contents = parseZoneFile(text);
    EXPECT_TRUE(contents.errors.isEmpty()) << contents.errors.join(u'\n').toStdString();
    const QList<ListedZone> expected = {
        {0x7F000001, 5000, 12, u"Local Zone"_s, u"Hello there"_s},
        {0x0A000007, 2000, 0, u"Caf\u00e9"_s, QString()},
        {0xC0A80102, 65535, 65535, u"Tabs"_s, u"in\tthe description"_s},
    };
    EXPECT_EQ(contents.zones, expected);
}

TEST(DirServerZoneFile, ReportsEachBadLineByNumber)
{
    const struct
    {
        // The port rows sit just outside the range on both sides, 0 and 65536.
        QByteArray line;
        QString error;
    } rows[] = {
        {"10.0.0.1 5000 1 spaces"_ba, u"line 2: expected"_s},
        {"10.0.0\t5000\t1\tName"_ba, u"line 2: bad address"_s},
        {"10.0.0.256\t5000\t1\tName"_ba, u"line 2: bad address"_s},
        {"10.0.0.1\t0\t1\tName"_ba, u"line 2: bad port"_s},
        {"10.0.0.1\t65536\t1\tName"_ba, u"line 2: bad port"_s},
        {"10.0.0.1\t5000\t-1\tName"_ba, u"line 2: bad player count"_s},
        {"10.0.0.1\t5000\tmany\tName"_ba, u"line 2: bad player count"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        const ZoneFileContents contents =
            parseZoneFile(QByteArray("10.0.0.9\t1\t1\tGood\n"_ba + row.line + "\n"_ba));
        ASSERT_EQ(contents.errors.size(), 1);
        EXPECT_TRUE(contents.errors[0].startsWith(row.error)) << contents.errors[0].toStdString();
        EXPECT_EQ(contents.zones.size(), 1);
    }
}

} // namespace
} // namespace zonarium::dirserver
