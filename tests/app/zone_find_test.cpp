// The Find box over a real list view, without a window around it: narrowing, the selection
// coming back, and the whole list brought back where it stood.
#include "app/ZoneFilterModel.h"
#include "app/ZoneFind.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

TEST(ZoneFind, NarrowsTheListKeepsTheSelectionAndClosingBringsTheWholeListBackWhereItStood)
{
    ZoneTable zones;
    for (int i = 0; i < 40; ++i) {
        zones.append({u"10.0.0.%1"_s.arg(i), 1, u"Zone %1"_s.arg(i), {}, PlayerCount(i), true});
    }
    ZoneListModel model(zones);
    ZoneFilterModel filter(model);
    QWidget pane;
    auto* list = new ZoneListView(&pane);
    list->setModel(&filter);
    ZoneFind find(*list, model, filter, &pane);
    auto* layout = new QVBoxLayout(&pane);
    layout->addWidget(find.box());
    layout->addWidget(list);
    pane.resize(200, 150);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy filtered(&find, &ZoneFind::filtered);

    list->setTopIndex(10);
    list->setListIndex(12, false);
    find.show();
    EXPECT_TRUE(find.box()->isVisible());
    QTest::keyClicks(find.box(), u"zone 2"_s);
    EXPECT_TRUE(find.isFiltering());
    EXPECT_EQ(filter.rowCount(), 11); // Zone 2 and Zone 20 to Zone 29
    EXPECT_EQ(list->listIndex(), std::nullopt) << "Zone 12 is hidden";
    EXPECT_EQ(find.unfilteredTopIndex(), 10);

    // A text that shows the zone again selects it again.
    find.box()->setText(u"zone 1"_s);
    EXPECT_EQ(list->listIndex(), 12);
    EXPECT_EQ(filtered.size(), 7);

    find.close();
    EXPECT_TRUE(find.box()->isHidden());
    EXPECT_TRUE(find.box()->text().isEmpty());
    EXPECT_FALSE(find.isFiltering());
    EXPECT_EQ(filter.rowCount(), 40);
    EXPECT_EQ(list->topIndex(), 10);
    EXPECT_EQ(list->listIndex(), 12);
}
