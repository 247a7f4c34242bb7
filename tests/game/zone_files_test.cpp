/*
 * Tests the text form of zone lists in both directions and what an import does to the zone table.
 * favoriteListBytes writes a zone as two lines, one with name, address and port, the other with #
 * and the description. readZoneFile turns such pairs into ImportedZone values and counts what it
 * skips, and importZones merges them into a ZoneTable by address and port. One test reads the
 * writer's own output back, so both sides have to agree on separators and code page.
 */
#include "game/ZoneFiles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

ImportedZone imported(const QString& name, const QString& address, quint16 port,
                      const QString& description)
{
    return {name, address, port, description};
}

// The size check is fatal because the loop indexes both lists. It returns from this helper alone,
// so the caller still compares its skipped count.
void expectZones(const ZoneFileContents& read, const std::vector<ImportedZone>& expected)
{
    ASSERT_EQ(read.zones.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.zones[i].name, expected[i].name);
        EXPECT_EQ(read.zones[i].address, expected[i].address);
        EXPECT_EQ(read.zones[i].port, expected[i].port);
        EXPECT_EQ(read.zones[i].description, expected[i].description);
    }
}

} // namespace

TEST(FavoriteList, ALaunchWritesTheZoneAloneInTwoLines)
{
    EXPECT_EQ(favoriteListBytes(
                  {u"10.0.0.5"_s, 5000, u"Alpha"_s, u"Fast action"_s, PlayerCount(7), true}),
              QByteArray("Alpha,10.0.0.5, 5000 \r\n#Fast action\r\n"));
    // A port past the signed 16-bit range is the unsigned number; text in the game's code page.
    EXPECT_EQ(favoriteListBytes({u"10.0.0.6"_s, 40000, u"Caf\u00e9 \u20ac"_s, {}, {}, false}),
              QByteArray("Caf\xe9 \x80,10.0.0.6, 40000 \r\n#\r\n"));
    // An empty zone still gives both lines and both commas, with port 0.
    EXPECT_EQ(favoriteListBytes({}), QByteArray(",, 0 \r\n#\r\n"));
}

TEST(FavoriteList, NoTextOfTheZoneChangesTheFieldsTheGameReads)
{
    // Each comma in the name or address becomes one blank, as does each CR and each LF, so CR LF
    // gives two. The first name ends in a blank and a comma, hence its two blanks at the end,
    // which reading keeps. Commas in the description are harmless to the fields, as its line is
    // not split.
    const struct
    {
        const char* what;
        ZoneRecord zone;
        QByteArray bytes;
        ImportedZone readBack;
    } cases[] = {
        {"commas in the name would make it another zone",
         {u"10.0.0.5"_s, 5000, u"Alpha,6.6.6.6,7000 ,"_s, u"d"_s, {}, false},
         "Alpha 6.6.6.6 7000  ,10.0.0.5, 5000 \r\n#d\r\n",
         imported(u"Alpha 6.6.6.6 7000  "_s, u"10.0.0.5"_s, 5000, u"d"_s)},
        {"a comma in the address",
         {u"10.0.0.5,1"_s, 5000, u"A"_s, {}, {}, false},
         "A,10.0.0.5 1, 5000 \r\n#\r\n",
         imported(u"A"_s, u"10.0.0.5 1"_s, 5000, {})},
        {"line breaks in the description and name stay on their lines; its commas stay",
         {u"10.0.0.5"_s, 5000, u"Two\r\nlines"_s, u"one,\r\nB,6.6.6.6,7000\r\n#x"_s, {}, false},
         "Two  lines,10.0.0.5, 5000 \r\n#one,  B,6.6.6.6,7000  #x\r\n",
         imported(u"Two  lines"_s, u"10.0.0.5"_s, 5000, u"one,  B,6.6.6.6,7000  #x"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = favoriteListBytes(c.zone);
        EXPECT_EQ(bytes, c.bytes);
        const ZoneFileContents read = readZoneFile(bytes, ZoneFileKind::FavoriteLst);
        expectZones(read, {c.readBack});
        EXPECT_EQ(read.skipped, 0);
    }
}

TEST(ZoneFileRead, PairsLinesAsTheGameWritesThem)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        ZoneFileKind kind;
        // In file order. A port may be written loosely, as 12.5 gives 12 and &H10 gives 16, but
        // 65535 passes while 65536 and -1 do not.
        std::vector<ImportedZone> zones;
        // Counts descriptions that yield no zone. The case with 5 has NoCommas, a line with one
        // comma, the lone #c, 65536 and -1. A zone line without a description, such as Lost or
        // Trailing, is dropped uncounted.
        int skipped;
    } cases[] = {
        {"what a launch writes",
         "Alpha,10.0.0.5, 5000 \r\n#Fast action\r\n",
         ZoneFileKind::FavoriteLst,
         {imported(u"Alpha"_s, u"10.0.0.5"_s, 5000, u"Fast action"_s)},
         0},
        {"pairs one after another, a lone CR ends a line, no end at the last line",
         "A,1.1.1.1,1\r#one\rB,2.2.2.2,40000\r\n#two",
         ZoneFileKind::FavoriteLst,
         {imported(u"A"_s, u"1.1.1.1"_s, 1, u"one"_s),
          imported(u"B"_s, u"2.2.2.2"_s, 40000, u"two"_s)},
         0},
        {"a lone LF does not end a line: it is a blank in the zone's text",
         "A,1.1.1.1,1\r\n#one\ntwo\r\n",
         ZoneFileKind::FavoriteLst,
         {imported(u"A"_s, u"1.1.1.1"_s, 1, u"one two"_s)},
         0},
        {"only the last zone line before a description counts; a last lone one is dropped",
         "Lost,9.9.9.9,9\r\nKept,1.1.1.1,2\r\n#d\r\nTrailing,3.3.3.3,3\r\n",
         ZoneFileKind::FavoriteLst,
         {imported(u"Kept"_s, u"1.1.1.1"_s, 2, u"d"_s)},
         0},
        {"Zone.dat: the port is the third field, the rest is ignored",
         "Z,4.4.4.4, 5400 ,x,y,z\r\n#dat\r\n",
         ZoneFileKind::ZoneDat,
         {imported(u"Z"_s, u"4.4.4.4"_s, 5400, u"dat"_s)},
         0},
        {"Zone.dat needs its third comma",
         "Z,4.4.4.4,5400\r\n#dat\r\nY,5.5.5.5,1,\r\n#ok\r\n",
         ZoneFileKind::ZoneDat,
         {imported(u"Y"_s, u"5.5.5.5"_s, 1, u"ok"_s)},
         1},
        {"pairs without their commas, a port out of range and a lone description are skipped",
         "NoCommas\r\n#a\r\nOne,comma\r\n#b\r\n#c\r\nBig,1.1.1.1,65536\r\n#d\r\n"
         "Neg,1.1.1.1,-1\r\n#e\r\nGood,6.6.6.6,65535\r\n#f\r\n",
         ZoneFileKind::FavoriteLst,
         {imported(u"Good"_s, u"6.6.6.6"_s, 65535, u"f"_s)},
         5},
        {"a port read as a number: blanks, a fraction, hex",
         "A,1.1.1.1,  12.5 \r\n#\r\nB,1.1.1.1,&H10\r\n#\r\n",
         ZoneFileKind::FavoriteLst,
         {imported(u"A"_s, u"1.1.1.1"_s, 12, {}), imported(u"B"_s, u"1.1.1.1"_s, 16, {})},
         0},
        {"Windows-1252 text, and a thorn that would split a stored row",
         "Caf\xe9\xfe,1.1.1.1,1\r\n#\x80\x01\r\n",
         ZoneFileKind::FavoriteLst,
         {imported(u"Caf\u00e9?"_s, u"1.1.1.1"_s, 1, u"\u20ac "_s)},
         0},
        {"an empty file", "", ZoneFileKind::FavoriteLst, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ZoneFileContents read = readZoneFile(c.bytes, c.kind);
        expectZones(read, c.zones);
        EXPECT_EQ(read.skipped, c.skipped);
    }
}

TEST(ZoneFileImport, UpdatesKnownZonesAndAppendsNewOnes)
{
    ZoneTable table;
    table.append({u"10.0.0.5"_s, 5000, u"Old name"_s, u"old"_s, PlayerCount(25), true});
    table.setOnlineCount(1);
    // Four pairs: the first matches the known zone, New differs from it by port and is added,
    // Twice is added, and Twice again then updates the row just added. That makes two added, two
    // updated and three rows.
    const QByteArray file =
        favoriteListBytes({u"10.0.0.5"_s, 5000, u"Alpha"_s, u"Fast action"_s, {}, false}) +
        "New,10.0.0.5, 5001 \r\n#same address, other port\r\n"
        "Twice,10.0.0.9, 1 \r\n#first\r\nTwice again,10.0.0.9, 1 \r\n#second\r\n";

    const ImportOutcome outcome =
        importZones(table, readZoneFile(file, ZoneFileKind::FavoriteLst).zones);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.updated, 2);
    EXPECT_EQ(outcome.notAdded, 0);
    // Row 0 also shows its last field going from true to false, although the online count set
    // above stays 1.
    ASSERT_EQ(table.count(), 3);
    // The known zone takes the file's name and description; its players and port stay.
    EXPECT_EQ(table.at(0), ZoneRecord({u"10.0.0.5"_s, 5000, u"Alpha"_s, u"Fast action"_s,
                                       PlayerCount(25), false}));
    EXPECT_EQ(table.at(1), ZoneRecord({u"10.0.0.5"_s, 5001, u"New"_s, u"same address, other port"_s,
                                       PlayerCount::notListed(), false}));
    EXPECT_EQ(table.at(2).name, u"Twice again"_s);
    EXPECT_EQ(table.at(2).description, u"second"_s);
    EXPECT_EQ(table.onlineCount(), 1) << "an import leaves the online count";
}

TEST(ZoneFileImport, AFullTableStopsTheImport)
{
    ZoneTable table;
    // The port is the row's index, so ports 7 and 8 are in rows 7 and 8, where the checks at the
    // end look.
    for (int i = 0; i < ZoneTable::Capacity; ++i) {
        table.append(
            {u"10.1.0.1"_s, static_cast<quint16>(i), {}, {}, PlayerCount::notListed(), false});
    }
    // A known zone, a new one that no longer fits, and another known one. The import stops at the
    // second, so the third is neither updated nor counted.
    const std::vector<ImportedZone> zones = {imported(u"Known"_s, u"10.1.0.1"_s, 7, u"k"_s),
                                             imported(u"New"_s, u"10.2.0.1"_s, 1, {}),
                                             imported(u"Known later"_s, u"10.1.0.1"_s, 8, {})};
    const ImportOutcome outcome = importZones(table, zones);
    EXPECT_EQ(outcome.notAdded, 1) << "the known zone after it is no new zone";
    EXPECT_EQ(outcome.updated, 1);
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(table.count(), ZoneTable::Capacity);
    EXPECT_EQ(table.at(7).name, u"Known"_s);
    EXPECT_EQ(table.at(8).name, QString()) << "nothing after the refused zone";
}

TEST(ZoneFiles, BackupNameFromTheClock)
{
    EXPECT_EQ(backupFileName(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))),
              u"12-31-99-23-59-58"_s);
    // Single digits are padded, so month 1 and day 2 give 01-02, month first, and both names are
    // 17 characters long.
    EXPECT_EQ(backupFileName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), u"01-02-26-03-04-05"_s);
}
