#include "core/PerZoneTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zonarium::PerZoneTables;

namespace {

PerZoneTables withPasswordRows(std::initializer_list<QString> zoneNames)
{
    PerZoneTables tables;
    for (const QString& zoneName : zoneNames) {
        tables.ZonePasswords(tables.appendZonePassword()).ZoneName = zoneName;
    }
    return tables;
}

} // namespace

TEST(PerZoneTables, StartWithTheAllZonesRowsAndNoCounts)
{
    PerZoneTables tables;
    EXPECT_EQ(tables.ZonePasswords(0).ZoneName, u"[All zones]"_s);
    EXPECT_EQ(tables.ZoneChannels(0).ZoneName, u"[All zones]"_s);
    EXPECT_EQ(tables.PLZCount + tables.PLNCount + tables.CLZCount + tables.CLCCount, 0);
    EXPECT_EQ(tables.FindZonePasswordRow(u"[All zones]"_s), 0) << "row 0 is never searched";
    EXPECT_EQ(tables.FindZoneChannelRow(QString()), 0);
}

TEST(PerZoneTables, LookUpTheFirstRowThatNamesTheZone)
{
    const PerZoneTables tables =
        withPasswordRows({u""_s, u"alpha, beta"_s, u"Beta Zone"_s, u"gamma "_s});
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
        EXPECT_EQ(tables.FindZonePasswordRow(c.zone), c.row) << c.zone.toStdString();
    }
}

TEST(PerZoneTables, ANamelessZoneGetsTheDefaultChannels)
{
    PerZoneTables tables;
    tables.ZoneChannels(tables.appendZoneChannel()).ZoneName = u"alpha, beta"_s;
    EXPECT_EQ(tables.FindZoneChannelRow(u"beta"_s), 1);
    EXPECT_EQ(tables.FindZoneChannelRow(u""_s), 0);
    EXPECT_EQ(tables.FindZoneChannelRow(u" "_s), 0);
}

TEST(PerZoneTables, OnlyRowsUpToTheCountAreSearched)
{
    PerZoneTables tables = withPasswordRows({u"alpha"_s, u"beta"_s});
    tables.PLZCount = 1;
    EXPECT_EQ(tables.FindZonePasswordRow(u"beta"_s), 0);
    tables.PLZCount = 0;
    EXPECT_EQ(tables.FindZonePasswordRow(u"alpha"_s), 0);

    tables.ZoneChannels(1).ZoneName = u"alpha"_s;
    EXPECT_EQ(tables.FindZoneChannelRow(u"alpha"_s), 0) << "CLZCount is still 0";
    tables.CLZCount = 1;
    EXPECT_EQ(tables.FindZoneChannelRow(u"Alpha"_s), 1);
}

TEST(PerZoneTables, AppendingStopsAtTheCapacity)
{
    PerZoneTables tables;
    tables.PLNCount = PerZoneTables::Capacity - 1;
    EXPECT_EQ(tables.appendKnownPlayer(), PerZoneTables::Capacity);
    EXPECT_EQ(tables.appendKnownPlayer(), 0);
    EXPECT_EQ(tables.PLNCount, PerZoneTables::Capacity);

    tables.KnownChannels(3) = u"old"_s;
    tables.CLCCount = 2;
    EXPECT_EQ(tables.appendKnownChannel(), 3);
    EXPECT_TRUE(tables.KnownChannels(3).isEmpty()) << "a new entry starts blank";
}

TEST(PerZoneTables, ChannelFromTheGamesChatName)
{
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
        EXPECT_EQ(zonarium::ChannelFromChatName(c.chatName), c.channel) << c.chatName.toStdString();
    }
}
