// The list's pruning and ordering commands over a real list view, without a window: what a
// removal of many keeps in view, the question before it, and the order waiting for Find.
#include "app/ZoneFilterModel.h"
#include "app/ZoneFind.h"
#include "app/ZoneListEditing.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"
#include "support/FakeMessageBoxes.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Builds the chain of table, model, filter, view and commands by hand. Members are built in the
// order declared and destroyed in reverse, and the later ones are handed the earlier ones, so
// reordering them would pass on objects not yet built.
class ZoneListEditingTest : public ::testing::Test
{
protected:
    ZoneListEditingTest()
    {
        // Every third zone is offline; zones 0 to 29, all named "Zone N" but 5 and 25, "Twin".
        for (int i = 0; i < 30; ++i) {
            const QString name = (i == 5 || i == 25) ? u"Twin"_s : u"Zone %1"_s.arg(i);
            zones.append({u"10.0.0.%1"_s.arg(i), 1, name, {}, PlayerCount(i), i % 3 != 0});
        }
        // Of 0 to 29 the ten multiples of 3 are unseen, which leaves 20 seen. The count has to
        // agree with the flags, as a removal of unseen zones is expected to keep it at 20.
        zones.setOnlineCount(20);
        list.setModel(&filter);
        list.resize(200, 100);
        list.show();
    }

    QStringList names() const
    {
        QStringList shown;
        for (const ZoneRecord& zone : zones.rows()) {
            shown.append(zone.name);
        }
        return shown;
    }

    ZoneTable zones;
    ZoneListModel model{zones};
    ZoneFilterModel filter{model};
    ZoneListView list;
    ZoneFind find{list, model, filter, nullptr};
    test::FakeMessageBoxes boxes;
    ZoneListEditing editing{zones, list, find, boxes, nullptr};
    QSignalSpy removed{&editing, &ZoneListEditing::zonesRemoved};
};

TEST_F(ZoneListEditingTest, RemovingOfflineZonesAsksFirstAndKeepsTheSelectedZoneAndTopLineInView)
{
    // Zones 10 and 14 are both seen and survive. Four unseen zones lie above 10 and five above 14,
    // so they end in rows 6 and 9; names are compared because the row numbers change.
    list.setTopIndex(10);
    list.setListIndex(14, false);
    boxes.setNextAnswer(MsgResult::No);
    editing.removeOffline();
    ASSERT_EQ(boxes.asked().size(), 1U);
    EXPECT_EQ(boxes.asked()[0].text, u"Remove 10 offline zones?"_s);
    EXPECT_EQ(zones.count(), 30) << "No removes nothing";
    EXPECT_TRUE(removed.isEmpty());

    boxes.setNextAnswer(MsgResult::Yes);
    editing.removeOffline();
    EXPECT_EQ(zones.count(), 20);
    EXPECT_EQ(zones.onlineCount(), 20);
    EXPECT_EQ(zones.at(list.listIndex().value()).name, u"Zone 14"_s);
    EXPECT_EQ(zones.at(list.topIndex().value()).name, u"Zone 10"_s);
    // One signal covers the whole removal of ten zones, and the refused one sent none.
    EXPECT_EQ(removed.size(), 1);
}

TEST_F(ZoneListEditingTest, RemovingMatchingAndHatedZonesAndMovingWaitsForFind)
{
    list.setListIndex(5, false);
    boxes.setNextAnswer(MsgResult::Yes);
    editing.removeMatching();
    EXPECT_EQ(boxes.asked().back().text, u"Remove 1 zone named like \"Twin\"?"_s);
    EXPECT_EQ(names().count(u"Twin"_s), 1) << "the selected one stays";

    editing.removeHated(u"Zone 1\r\nZone 2"_s);
    EXPECT_FALSE(names().contains(u"Zone 1"_s));
    EXPECT_FALSE(names().contains(u"Zone 2"_s));
    EXPECT_TRUE(names().contains(u"Zone 12"_s)) << "the whole name must be listed";

    list.setListIndex(3, false);
    // With Zones 1 and 2 gone, rows 0 to 3 are Zone 0, Zone 3, Zone 4 and Twin, so it is Twin that
    // moves to row 2.
    const QString third = zones.at(3).name;
    editing.moveUp();
    EXPECT_EQ(zones.at(2).name, third);
    find.show();
    QTest::keyClicks(find.box(), u"zone"_s);
    // Read after the text is typed, so that a difference could come from moveDown alone.
    const QStringList before = names();
    editing.moveDown();
    EXPECT_EQ(names(), before) << "the order waits while Find narrows the list";
}

} // namespace
