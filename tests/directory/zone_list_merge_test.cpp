/*
 * Checks how a downloaded zone list is merged into a table that may already hold zones. The
 * helpers build the raw bytes of list entries and the rows of a table, and turn the merged table
 * back into text lines, so one comparison covers order, player count and name. Rows are matched by
 * address and port: a match is updated in place, a new zone is appended and a row absent from the
 * data is marked as not seen. The last two arguments of the merge are name lists, one keeping
 * zones out and the other freezing their player counts.
 */
#include "core/Cp1252.h"
#include "directory/ZoneListMerge.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// One entry as a directory server lists it.
QByteArray entry(std::array<quint8, 4> ip, quint16 port, qint16 players, const QString& name,
                 const QString& description, bool terminated = true)
{
    // The fixed part is 78 bytes: address 4, port 2, players 2, marker 6, name 64. The description
    // follows, up to a zero byte. Port and players go low byte first, so port 40000 (0x9C40)
    // becomes 40 9C and -3 players become FD FF.
    QByteArray bytes;
    for (const quint8 b : ip) {
        bytes += static_cast<char>(b);
    }
    bytes += static_cast<char>(port & 0xFF);
    bytes += static_cast<char>(port >> 8);
    bytes += static_cast<char>(players & 0xFF);
    bytes += static_cast<char>((players >> 8) & 0xFF);
    // The marker the merge recognises an entry by. Its zero bytes make the explicit length
    // necessary.
    bytes += QByteArray("\x01\x00\x86\x00\x00\x00", 6);
    // The cut comes after encoding, so it counts bytes. A name of 64 bytes or more fills the field
    // and leaves no zero byte to end it.
    QByteArray nameField = encodeCp1252(name).left(64);
    nameField.append(64 - nameField.size(), '\0');
    bytes += nameField + encodeCp1252(description);
    if (terminated) {
        bytes += '\0';
    }
    return bytes;
}

ZoneRecord zone(const QString& address, quint16 port, const QString& name, bool seen = true,
                const QString& players = u"1"_s)
{
    // The description starts empty, so any text found there later came from the merge.
    return {address, port, name, QString(), PlayerCount::fromText(players), seen};
}

QStringList lines(const ZoneTable& table)
{
    QStringList result;
    for (const ZoneRecord& zone : table.rows()) {
        result << zoneLine(zone);
    }
    return result;
}

} // namespace

TEST(ZoneListMerge, RefreshesKnownZonesAppendsNewOnesAndMarksMissingOnes)
{
    ZoneTable table;
    table.append(zone(u"10.0.0.1"_s, 5000, u"Old Name"_s));
    table.append(zone(u"10.0.0.2"_s, 5000, u"Gone"_s));
    table.append(zone(u"10.0.0.3"_s, 5000, u"Same place, other port"_s));
    // The list opens with one lead byte before its first entry.
    const QByteArray data = QByteArray("\x01", 1) +
                            entry({10, 0, 0, 9}, 40000, 12, u"New \u00e9"_s, u"fresh"_s) +
                            entry({10, 0, 0, 1}, 5000, -3, u"New Name"_s, u"now described"_s) +
                            entry({10, 0, 0, 3}, 5001, 7, u"Other port"_s, QString());

    mergeZoneList(table, data, QString(), QString());

    EXPECT_EQ(lines(table),
              (QStringList{u" -3\tNew Name"_s, u" ---\tGone"_s, u" ---\tSame place, other port"_s,
                           u" 12\tNew \u00e9"_s, u" 7\tOther port"_s}));
    EXPECT_EQ(table.at(0).description, u"now described"_s);
    EXPECT_EQ(table.at(0).address, u"10.0.0.1"_s) << "address and port identify it";
    // A port above 32767 shows that it is read as unsigned; as a signed 16-bit value it would be
    // -25536.
    EXPECT_EQ(table.at(3).port, 40000);
    EXPECT_TRUE(table.at(3).seen);
    EXPECT_FALSE(table.at(1).seen);
    EXPECT_EQ(table.onlineCount(), 3);
}

TEST(ZoneListMerge, DataWithoutEntriesMarksEveryZoneMissing)
{
    for (const QByteArray& data : {QByteArray(), QByteArray("\x01 no marker here")}) {
        ZoneTable table;
        table.append(zone(u"a"_s, 1, u"Frozen"_s, true, u"42"_s));
        table.append(zone(u"b"_s, 1, u"Plain"_s));
        // Starts from a nonzero count, so the 0 expected below proves that the merge resets it.
        table.setOnlineCount(2);
        mergeZoneList(table, data, QString(), u"frozen"_s);
        // A zone on the freeze list keeps its 42 even when it is missing, while the other loses
        // its count.
        EXPECT_EQ(lines(table), (QStringList{u" 42\tFrozen"_s, u" ---\tPlain"_s}));
        EXPECT_EQ(table.onlineCount(), 0);
        EXPECT_FALSE(table.at(0).seen);
    }
}

TEST(ZoneListMerge, HateListKeepsZonesOutAndHznpListFreezesCounts)
{
    ZoneTable table;
    table.append(zone(u"10.0.0.5"_s, 1, u"Known Frozen"_s, true, u"33"_s));
    const QByteArray data = entry({10, 0, 0, 1}, 1, 5, u"Alpha"_s, QString()) +
                            entry({10, 0, 0, 2}, 1, 5, u"Bet"_s, QString()) +
                            entry({10, 0, 0, 3}, 1, 5, u"Gamma"_s, QString()) +
                            entry({10, 0, 0, 4}, 1, 5, u"New Frozen"_s, QString()) +
                            entry({10, 0, 0, 5}, 1, 99, u"Known Frozen"_s, QString());
    // Names are looked for inside the list text without regard to case: "Bet" is kept out because
    // it occurs in "beta".
    mergeZoneList(table, data, u"alpha, beta"_s, u"NEW FROZEN, known frozen"_s);
    // The frozen zone already known keeps 33 instead of taking 99, and the new frozen one has no
    // earlier count to keep, so it shows blank.
    EXPECT_EQ(lines(table),
              (QStringList{u" 33\tKnown Frozen"_s, u" 5\tGamma"_s, u" \tNew Frozen"_s}));
    EXPECT_EQ(table.onlineCount(), 3) << "hated entries are not counted";
}

TEST(ZoneListMerge, AZoneWithNoNameIsListedInAnyNonEmptyList)
{
    // An empty name occurs in any text, so "x" is enough to keep the zone out, whereas an empty
    // list keeps nothing out.
    const QByteArray data = entry({1, 1, 1, 1}, 1, 1, QString(), QString());
    ZoneTable kept;
    mergeZoneList(kept, data, QString(), QString());
    EXPECT_EQ(kept.count(), 1);
    ZoneTable hated;
    mergeZoneList(hated, data, u"x"_s, QString());
    EXPECT_EQ(hated.count(), 0);
}

TEST(ZoneListMerge, OddlyShapedEntries)
{
    const QString longName = QString(70, u'N');
    const QByteArray noNul = entry({1, 2, 3, 4}, 5, 6, longName, u"d"_s);
    ZoneTable table;
    // There is no lead byte here, so entries have to be found by their marker and not by a fixed
    // offset.
    const QByteArray data = noNul + entry({1, 2, 3, 5}, 5, 6, u"Next"_s, u"e"_s, false);
    mergeZoneList(table, data, QString(), QString());
    ASSERT_EQ(table.count(), 2) << "back to back, the last one without its end byte";
    EXPECT_EQ(table.at(0).name, QString(64, u'N')) << "a full name field is all name";
    EXPECT_EQ(table.at(0).address, u"1.2.3.4"_s);
    EXPECT_EQ(table.at(1).description, u"e"_s);

    // A marker closer to the start than its address field: the missing bytes read as 0.
    ZoneTable early;
    // Cutting 6 bytes removes address and port but leaves the player count, which is why only the
    // 6 survives.
    mergeZoneList(early, entry({1, 2, 3, 4}, 5, 6, u"X"_s, QString()).sliced(6), QString(),
                  QString());
    ASSERT_EQ(early.count(), 1);
    EXPECT_EQ(early.at(0).address, u"0.0.0.0"_s);
    EXPECT_EQ(early.at(0).port, 0);
    EXPECT_EQ(early.at(0).players, PlayerCount(6));
}

TEST(ZoneListMerge, RepeatedEntriesCountTwiceAndAFullTableTakesNoMore)
{
    const QByteArray twice = entry({1, 1, 1, 1}, 1, 1, u"A"_s, QString()).repeated(2);
    ZoneTable table;
    mergeZoneList(table, twice, QString(), QString());
    EXPECT_EQ(table.count(), 1);
    // The online count goes by entries, not by rows.
    EXPECT_EQ(table.onlineCount(), 2);

    ZoneTable full;
    for (int i = 0; i < ZoneTable::Capacity; ++i) {
        // The port is what tells these rows apart, so each append adds a distinct zone.
        full.append(zone(u"0.0.0.0"_s, static_cast<quint16>(i), u"F"_s));
    }
    // The first entry would need a new row and is refused; the second matches the row with port 0
    // and needs none.
    const QByteArray data =
        entry({2, 2, 2, 2}, 1, 1, u"B"_s, QString()) + entry({0, 0, 0, 0}, 0, 1, u"C"_s, QString());
    const MergeOutcome outcome = mergeZoneList(full, data, QString(), QString());
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(full.count(), ZoneTable::Capacity);
    EXPECT_EQ(full.onlineCount(), 1) << "the zone already in the table is taken in";
}
