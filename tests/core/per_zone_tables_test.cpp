/*
 * Exercises the per-zone tables through their append, row access and find calls. For passwords and
 * channels, row 0 holds the defaults and appended rows start at 1; a find returns the first
 * matching row within the table's count, or 0 when none matches. The counts are public, so the
 * tests set them directly to reach the limits. The conversion of a chat name to a channel is
 * checked at the end.
 */
#include "core/PerZoneTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zonarium::PerZoneTables;

namespace {

PerZoneTables withPasswordRows(std::initializer_list<QString> zoneNames)
{
    PerZoneTables tables;
    for (const QString& zoneName : zoneNames) {
        // Append returns the new row's index, so the first name lands in row 1 and row 0 keeps its
        // defaults.
        tables.zonePasswords(tables.appendZonePassword().value()).zoneName = zoneName;
    }
    return tables;
}

} // namespace

TEST(PerZoneTables, StartWithTheAllZonesRowsAndNoCounts)
{
    PerZoneTables tables;
    EXPECT_EQ(tables.zonePasswords(0).zoneName, u"[All zones]"_s);
    EXPECT_EQ(tables.zoneChannels(0).zoneName, u"[All zones]"_s);
    EXPECT_EQ(tables.plzCount + tables.plnCount + tables.clzCount + tables.clcCount, 0);
    EXPECT_EQ(tables.findZonePasswordRow(u"[All zones]"_s), 0) << "row 0 is never searched";
    EXPECT_EQ(tables.findZoneChannelRow(QString()), 0);
}

TEST(PerZoneTables, LookUpTheFirstRowThatNamesTheZone)
{
    const PerZoneTables tables =
        withPasswordRows({u""_s, u"alpha, beta"_s, u"Beta Zone"_s, u"gamma "_s});
    // "beta" is in rows 2 and 3, and the lower row wins. "Alpha Zone" gets 0 because the row's
    // text must contain the zone's name, and "alpha, beta" does not. Row 1, with its empty text,
    // matches nothing.
    const struct
    {
        QString zone;
        int row;
    } cases[] = {
        {u"ALPHA"_s, 2},  {u"beta"_s, 2},
        {u"Zone"_s, 3},   {u"Alpha Zone"_s, 0},
        {u"delta"_s, 0},  {u"gamma "_s, 4},
        {u" gamma"_s, 0} /* blanks count */,
        // A nameless zone is in every text, yet it names no row: the defaults serve it.
        {u""_s, 0},       {u" "_s, 0},
        {u"  \t "_s, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tables.findZonePasswordRow(c.zone), c.row) << c.zone.toStdString();
    }
}

TEST(PerZoneTables, ANamelessZoneGetsTheDefaultChannels)
{
    PerZoneTables tables;
    tables.zoneChannels(tables.appendZoneChannel().value()).zoneName = u"alpha, beta"_s;
    EXPECT_EQ(tables.findZoneChannelRow(u"beta"_s), 1);
    EXPECT_EQ(tables.findZoneChannelRow(u""_s), 0);
    EXPECT_EQ(tables.findZoneChannelRow(u" "_s), 0);
}

TEST(PerZoneTables, OnlyRowsUpToTheCountAreSearched)
{
    PerZoneTables tables = withPasswordRows({u"alpha"_s, u"beta"_s});
    // Lowering the count hides row 2 from the search although its name is still stored.
    tables.plzCount = 1;
    EXPECT_EQ(tables.findZonePasswordRow(u"beta"_s), 0);
    tables.plzCount = 0;
    EXPECT_EQ(tables.findZonePasswordRow(u"alpha"_s), 0);

    // Writing a row directly leaves the count alone, so the row is not found until clzCount covers
    // it.
    tables.zoneChannels(1).zoneName = u"alpha"_s;
    EXPECT_EQ(tables.findZoneChannelRow(u"alpha"_s), 0) << "CLZCount is still 0";
    tables.clzCount = 1;
    EXPECT_EQ(tables.findZoneChannelRow(u"Alpha"_s), 1);
}

TEST(PerZoneTables, AppendingStopsAtTheCapacity)
{
    PerZoneTables tables;
    // Known players are numbered from 0, so the last free index is Capacity - 1; password rows are
    // numbered from 1, so theirs is Capacity itself. A refused append leaves the count unchanged.
    tables.plnCount = PerZoneTables::Capacity - 1;
    EXPECT_EQ(tables.appendKnownPlayer(), PerZoneTables::Capacity - 1);
    EXPECT_EQ(tables.appendKnownPlayer(), std::nullopt);
    EXPECT_EQ(tables.plnCount, PerZoneTables::Capacity);

    tables.plzCount = PerZoneTables::Capacity - 1;
    EXPECT_EQ(tables.appendZonePassword(), PerZoneTables::Capacity) << "row 0 is the default";
    EXPECT_EQ(tables.appendZonePassword(), std::nullopt);
    EXPECT_EQ(tables.plzCount, PerZoneTables::Capacity);

    // Leftover text beyond the count must not show up in the entry that append hands out next.
    tables.knownChannels(2) = u"old"_s;
    tables.clcCount = 2;
    EXPECT_EQ(tables.appendKnownChannel(), 2);
    EXPECT_EQ(tables.clcCount, 3);
    EXPECT_TRUE(tables.knownChannels(2).isEmpty()) << "a new entry starts blank";
}

TEST(PerZoneTables, ChannelFromTheGamesChatName)
{
    // When "?chat=" occurs anywhere, the first six characters are dropped, wherever the match
    // lies: "ab?chat=" loses "ab?cha" and leaves "t=". Names without it pass through unchanged.
    const struct
    {
        QString chatName;
        QString channel;
    } cases[] = {
        {u"?chat=x,y"_s, u"x,y"_s},
        {u"ab?chat="_s, u"t="_s},
        {u"x,y"_s, u"x,y"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zonarium::channelFromChatName(c.chatName), c.channel) << c.chatName.toStdString();
    }
}
