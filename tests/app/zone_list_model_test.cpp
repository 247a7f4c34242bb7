// The list box's model over the zone table, including a table that goes before it.
#include "app/ZoneListModel.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace zonarium;

TEST(ZoneListModel, ABatchShowsChangedRowsAndOneInsertion)
{
    ZoneTable zones;
    for (int i = 1; i <= 5; ++i) {
        zones.append({u"10.0.0.%1"_s.arg(i), 1, u"Zone %1"_s.arg(i), {}, u"1"_s, true});
    }
    ZoneListModel model(zones);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    zones.beginBatch();
    for (const int row : {1, 2, 4}) {
        zones.setPlayers(row, u"7"_s);
    }
    zones.setPlayers(3, u"1"_s); // the same text: nothing to redraw
    zones.setSeen(0, false);     // not shown
    zones.append({u"10.0.0.9"_s, 1, u"New"_s, {}, u"3"_s, true});
    zones.append({u"10.0.0.10"_s, 1, u"Newer"_s, {}, u"3"_s, true});
    EXPECT_EQ(model.rowCount(), 5) << "new rows are announced at the end of the batch";
    zones.endBatch();

    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(changes[1][0].toModelIndex().row(), 4);
    EXPECT_EQ(changes[1][1].toModelIndex().row(), 4);
    ASSERT_EQ(inserts.count(), 1);
    EXPECT_EQ(inserts[0][1].toInt(), 5);
    EXPECT_EQ(inserts[0][2].toInt(), 6);
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.index(6, 0).data().toString(), u" 3\tNewer"_s);
}

TEST(ZoneListModel, OutlivesItsTable)
{
    // A window's members go before its child objects; the model must not reach the table
    // after that (AddressSanitizer reports it when the table was on the heap).
    auto zones = std::make_unique<ZoneTable>();
    zones->append({u"10.0.0.1"_s, 1, u"Zone"_s, {}, u"1"_s, true});
    auto model = std::make_unique<ZoneListModel>(*zones);
    QListView view;
    view.setModel(model.get());
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    zones.reset();
    EXPECT_EQ(resets.count(), 1) << "views are told the rows are gone";
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->index(0, 0).data().isValid());
    model.reset();
}
