// The Find box over a real list view, without a window around it: narrowing, the selection
// coming back, and the whole list brought back where it stood.
#include "app/ZoneFilterModel.h"
#include "app/ZoneFind.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"

#include <QAbstractItemModelTester>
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
    // Far too low for 40 lines, so the list really scrolls and a top index of 10 is a position
    // that can be lost and restored.
    pane.resize(200, 150);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // Attached before any typing, so that every change of the text is counted from the first key
    // on.
    QSignalSpy filtered(&find, &ZoneFind::filtered);

    list->setTopIndex(10);
    list->setListIndex(12, false);
    find.show();
    EXPECT_TRUE(find.box()->isVisible());
    QTest::keyClicks(find.box(), u"zone 2"_s);
    EXPECT_TRUE(find.isFiltering());
    EXPECT_EQ(filter.rowCount(), 11); // Zone 2 and Zone 20 to Zone 29
    EXPECT_EQ(list->listIndex(), std::nullopt) << "Zone 12 is hidden";
    // The position from before the narrowing is kept apart, since the list's own top index now
    // counts narrowed lines.
    EXPECT_EQ(find.unfilteredTopIndex(), 10);

    // A text that shows the zone again selects it again.
    find.box()->setText(u"zone 1"_s);
    EXPECT_EQ(list->listIndex(), 12);
    // Six keys typed for "zone 2" and one setText give seven changes.
    EXPECT_EQ(filtered.size(), 7);

    find.close();
    EXPECT_TRUE(find.box()->isHidden());
    EXPECT_TRUE(find.box()->text().isEmpty());
    EXPECT_FALSE(find.isFiltering());
    EXPECT_EQ(filter.rowCount(), 40);
    EXPECT_EQ(list->topIndex(), 10);
    EXPECT_EQ(list->listIndex(), 12);
}

// The narrowed list follows the table while narrowed: zones added, removed and renamed come
// and go in the table's order, and the line selected stays selected.
TEST(ZoneFind, TheNarrowedListFollowsTheTable)
{
    ZoneTable zones;
    for (const QString& name : {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Delta"_s}) {
        // All four share an address, so the ports 1 to 4 tell them apart.
        zones.append({u"10.0.0.1"_s, static_cast<quint16>(zones.count() + 1), name, {}, {}, true});
    }
    ZoneListModel model(zones);
    ZoneFilterModel filter(model);
    // Watches the filter's signals and indexes through all the changes below and aborts at the
    // first inconsistency.
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto shown = [&filter] {
        QStringList names;
        for (int line = 0; line < filter.rowCount(); ++line) {
            names << filter.index(line, 0).data(ZoneListModel::NameRole).toString();
        }
        return names;
    };
    EXPECT_EQ(filter.rowCount(), 4) << "no text: the table row for row";
    EXPECT_EQ(filter.mapToSource(filter.index(2, 0)).row(), 2);

    filter.setFilterText(u"ta"_s);
    ASSERT_EQ(shown(), (QStringList{u"Beta"_s, u"Delta"_s}));
    // A persistent index is moved along by the model's own row signals; a plain one would stay at
    // row 1 whatever happened.
    const QPersistentModelIndex delta = filter.index(1, 0);

    zones.append({u"10.0.0.1"_s, 9, u"Epsilon"_s, {}, {}, true});
    zones.append({u"10.0.0.1"_s, 10, u"Theta"_s, {}, {}, true});
    EXPECT_EQ(shown(), (QStringList{u"Beta"_s, u"Delta"_s, u"Theta"_s}));

    // Alpha is hidden, so no line on view changes, but the rows behind them do: Delta goes from
    // table row 3 to 2.
    zones.removeRow(0);
    EXPECT_EQ(shown(), (QStringList{u"Beta"_s, u"Delta"_s, u"Theta"_s}));
    EXPECT_EQ(filter.mapToSource(delta).row(), 2) << "Delta moved up a row in the table";

    zones.setName(0, u"Bravo"_s);
    zones.setName(1, u"Gamma ta"_s);
    EXPECT_EQ(shown(), (QStringList{u"Gamma ta"_s, u"Delta"_s, u"Theta"_s}));
    EXPECT_EQ(delta.row(), 1);

    filter.setFilterText(u"delta"_s);
    EXPECT_EQ(shown(), QStringList{u"Delta"_s});
    EXPECT_EQ(delta.row(), 0) << "the selected line follows its zone";
    // All five zones are back: Bravo, Gamma ta, Delta, Epsilon, Theta, with Delta on row 2.
    filter.setFilterText(QString());
    EXPECT_EQ(filter.rowCount(), zones.count());
    EXPECT_EQ(delta.row(), 2);
}
