/*
 * Checks the zone table's rows and its lookup by address and port, together with the two texts
 * made from a row. A helper builds records with only the fields a test cares about, and a second
 * one finds a row by a plain walk. The main test makes thousands of random edits and compares the
 * table's own lookup with that walk after each one. The rest cover the capacity limit, the order
 * of rows after removals and the state of a newly appended row.
 */
#include "core/ZoneTable.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using zonarium::ZoneRecord;
using zonarium::ZoneTable;

namespace {

// Fields not passed stay empty, and seen keeps the record's default. The player count goes through
// PlayerCount::fromText, so a test can give "---" or no text as well as digits.
ZoneRecord zone(const QString& address, quint16 port, const QString& name = {},
                const QString& players = {}, const QString& description = {})
{
    ZoneRecord record;
    record.address = address;
    record.port = port;
    record.name = name;
    record.players = zonarium::PlayerCount::fromText(players);
    record.description = description;
    return record;
}

// The first matching row by a plain walk from the top: what the index must always agree with.
std::optional<int> walk(const ZoneTable& table, const QString& address, quint16 port)
{
    for (int row = 0; row < table.count(); ++row) {
        if (table.at(row).address == address && table.at(row).port == port) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace

TEST(ZoneLineAndComment, TextsOfARow)
{
    // The line is a blank, the count's text, a tab and the name. The comment is the description, a
    // blank and the address with its port in brackets; an empty description drops that blank as
    // well, but one of two blanks is kept and gives three in front of the bracket.
    struct Case
    {
        const char* what;
        ZoneRecord zone;
        QString line;
        QString comment;
    };
    const Case cases[] = {
        {"counted zone", zone(u"10.0.0.5"_s, 5000, u"Alpha"_s, u"25"_s, u"Fast action"_s),
         u" 25\tAlpha"_s, u"Fast action [10.0.0.5:5000]"_s},
        {"missing zone", zone(u"10.0.0.5"_s, 5000, u"Alpha"_s, u"---"_s), u" ---\tAlpha"_s,
         u"[10.0.0.5:5000]"_s},
        {"empty count", zone(u"1.2.3.4"_s, 1, u"B"_s), u" \tB"_s, u"[1.2.3.4:1]"_s},
        {"port above 32767", zone(u"1.2.3.4"_s, 40000), u" \t"_s, u"[1.2.3.4:40000]"_s},
        {"description of blanks", zone(u"h"_s, 0, {}, {}, u"  "_s), u" \t"_s, u"   [h:0]"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zonarium::zoneLine(c.zone), c.line) << c.what;
        EXPECT_EQ(zonarium::commentPaneText(c.zone), c.comment) << c.what;
    }
}

TEST(FindZone, FindsTheFirstExactMatch)
{
    ZoneTable table;
    EXPECT_EQ(table.findZone(u"10.0.0.5"_s, 5000), std::nullopt) << "empty table";
    table.append(zone(u"10.0.0.5"_s, 5000));
    table.append(zone(u"host.example"_s, 5000));
    table.append(zone(u"10.0.0.5"_s, 5000));
    EXPECT_EQ(table.findZone(u"10.0.0.5"_s, 5000), 0) << "the lower of two equal rows";
    EXPECT_EQ(table.findZone(u"010.000.000.005"_s, 5000), std::nullopt)
        << "addresses compare as text";
    EXPECT_EQ(table.findZone(u"HOST.example"_s, 5000), std::nullopt) << "letter case counts";
    EXPECT_EQ(table.findZone(u"host.example"_s, 5000), 1);
    EXPECT_EQ(table.findZone(u"10.0.0.5"_s, 5001), std::nullopt) << "the port counts";
}

TEST(FindZone, IndexFollowsEveryChangeOfTheTable)
{
    // Random edits with few distinct addresses, so duplicates and moves matter; after each
    // edit the index must agree with a plain walk for every address.
    std::mt19937 random(7);
    ZoneTable table;
    // Six addresses and three ports make only 18 keys, so equal rows turn up all the time and the
    // lookup has to keep choosing the lowest.
    const auto addressOf = [](unsigned n) -> QString {
        return u"10.0.0."_s + QString::number(n % 6);
    };
    for (int step = 0; step < 3000; ++step) {
        const int count = table.count();
        // Needs at least one row, as it divides by the count; every case that uses it checks that
        // first. The count is the one from before the edit.
        const auto pick = [&] { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        // Three cases in nine append a row, which balances the removals: one row in case 3 and up
        // to two in case 7.
        switch (random() % 9) {
        case 0:
        case 1:
        case 2:
            table.append(zone(addressOf(random()), static_cast<quint16>(random() % 3)));
            break;
        case 3:
            if (count > 0)
                table.removeRow(pick());
            break;
        case 4:
            if (count > 1)
                table.swapRows(pick(), pick());
            break;
        case 5:
            if (count > 0)
                table.setAddress(pick(), addressOf(random()));
            break;
        case 6:
            if (count > 0)
                table.setPort(pick(), static_cast<quint16>(random() % 3));
            break;
        case 7:
            // The two picks may be the same row or come in falling order, so removeRows is also
            // tried with duplicates and unsorted rows.
            if (count > 2)
                table.removeRows({pick(), pick()});
            break;
        case 8:
            if (count > 0)
                table.setRecord(pick(), zone(addressOf(random()), 1));
            break;
        }
        for (unsigned a = 0; a < 6; ++a) {
            for (quint16 port = 0; port < 3; ++port) {
                // Stops at the first disagreement, so the step reported is the edit that caused
                // it.
                ASSERT_EQ(table.findZone(addressOf(a), port), walk(table, addressOf(a), port))
                    << "step " << step;
            }
        }
    }
}

TEST(ZoneTable, HoldsAtMostItsCapacity)
{
    ZoneTable table;
    for (int i = 0; i < ZoneTable::Capacity; ++i) {
        // append returns the row it filled, which is the old count.
        ASSERT_EQ(table.append(zone(u"a"_s, static_cast<quint16>(i))), i);
    }
    EXPECT_EQ(table.append(zone(u"b"_s, 1)), std::nullopt);
    EXPECT_EQ(table.count(), ZoneTable::Capacity);
    // A refused record must not reach the index either, or a lookup would give a row that does not
    // exist.
    EXPECT_EQ(table.findZone(u"b"_s, 1), std::nullopt);
}

TEST(ZoneTable, RemovingRowsKeepsTheOrderOfTheRest)
{
    ZoneTable table;
    for (int i = 1; i <= 6; ++i) {
        table.append(zone(QString::number(i), 0));
    }
    // The numbers mean rows as they stand before the call, in any order: rows 4, 0 and 2 hold "5",
    // "1" and "3". Removing them one after another as listed would take "4" instead of "3",
    // because the rows move up after each removal.
    table.removeRows({4, 0, 2});
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(table.at(0).address, u"2"_s);
    EXPECT_EQ(table.at(1).address, u"4"_s);
    EXPECT_EQ(table.at(2).address, u"6"_s);
    table.removeRow(1);
    EXPECT_EQ(table.at(1).address, u"6"_s);
}

TEST(ZoneTable, ANewRowStartsEmpty)
{
    ZoneTable table;
    ZoneRecord full = zone(u"1.1.1.1"_s, 9, u"n"_s, u"5"_s, u"d"_s);
    full.seen = true;
    table.append(full);
    table.removeRow(0);
    // Appends without a record after a fully filled row has gone. Nothing of the old row, its seen
    // mark included, may show through.
    table.append();
    EXPECT_EQ(table.at(0), ZoneRecord{});
}
