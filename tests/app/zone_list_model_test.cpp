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
        zones.append({u"10.0.0.%1"_s.arg(i), 1, u"Zone %1"_s.arg(i), {}, PlayerCount(1), true});
    }
    ZoneListModel model(zones);
    // The tester listens to the model's signals and aborts the run on a broken model contract,
    // such as a row count that changes without an insertion being announced.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    // Changes made until endBatch are gathered. Rows 1 and 2 touch and share one dataChanged, row
    // 4 stands apart, so three changes give two signals; the two appended rows become one
    // insertion, 5 to 6.
    zones.beginBatch();
    for (const int row : {1, 2, 4}) {
        zones.setPlayers(row, PlayerCount(7));
    }
    zones.setPlayers(3, PlayerCount(1)); // the same count: nothing to redraw
    zones.setSeen(0, false);             // not shown
    zones.append({u"10.0.0.9"_s, 1, u"New"_s, {}, PlayerCount(3), true});
    zones.append({u"10.0.0.10"_s, 1, u"Newer"_s, {}, PlayerCount(3), true});
    EXPECT_EQ(model.rowCount(), 5) << "new rows are announced at the end of the batch";
    zones.endBatch();

    // dataChanged carries the first and the last index as arguments 0 and 1. rowsInserted has the
    // parent first, so its row numbers are arguments 1 and 2.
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

TEST(ZoneListModel, RolesGiveTheZonesParts)
{
    ZoneTable zones;
    zones.append({u"10.0.0.1"_s, 40000, u"Alpha"_s, u"Fast action"_s, PlayerCount(25), true});
    zones.append({u"10.0.0.2"_s, 5000, u"Gone"_s, {}, PlayerCount::notListed(), false});
    // A count made from text keeps it as written: 012 shows with its leading zero, while the
    // number 25 shows as 25 and a zone not listed as ---.
    zones.append({u"10.0.0.3"_s, 5000, u"Kept"_s, {}, PlayerCount::fromText(u"012"_s), true});
    ZoneListModel model(zones);
    const auto data = [&](int row, int role) { return model.index(row, 0).data(role); };

    EXPECT_EQ(data(0, Qt::DisplayRole).toString(), u" 25\tAlpha"_s);
    EXPECT_EQ(data(0, ZoneListModel::NameRole).toString(), u"Alpha"_s);
    EXPECT_EQ(data(0, ZoneListModel::PlayersRole).value<PlayerCount>(), PlayerCount(25));
    EXPECT_EQ(data(0, ZoneListModel::AddressRole).toString(), u"10.0.0.1"_s);
    EXPECT_EQ(data(0, ZoneListModel::PortRole).toInt(), 40000);
    EXPECT_EQ(data(0, ZoneListModel::DescriptionRole).toString(), u"Fast action"_s);
    EXPECT_FALSE(data(0, ZoneListModel::LatencyRole).isValid()) << "no pinger, no latency";
    EXPECT_EQ(data(1, Qt::DisplayRole).toString(), u" ---\tGone"_s);
    EXPECT_EQ(data(1, ZoneListModel::PlayersRole).value<PlayerCount>(), PlayerCount::notListed());
    EXPECT_EQ(data(2, Qt::DisplayRole).toString(), u" 012\tKept"_s);

    // A change tells views of the roles it touches.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Outside a batch the change is signalled by the time setPlayers returns. Argument 2 of the
    // signal is the list of roles, which must name the display text too, since that contains the
    // count.
    zones.setPlayers(1, PlayerCount(3));
    ASSERT_EQ(changes.count(), 1);
    const auto roles = changes[0][2].value<QList<int>>();
    EXPECT_TRUE(roles.contains(Qt::DisplayRole) && roles.contains(ZoneListModel::PlayersRole));
    EXPECT_EQ(data(1, ZoneListModel::PlayersRole).value<PlayerCount>(), PlayerCount(3));
}

TEST(ZoneListModel, OutlivesItsTable)
{
    // A window's members go before its child objects; the model must not reach the table
    // after that (AddressSanitizer reports it when the table was on the heap).
    auto zones = std::make_unique<ZoneTable>();
    zones->append({u"10.0.0.1"_s, 1, u"Zone"_s, {}, PlayerCount(1), true});
    auto model = std::make_unique<ZoneListModel>(*zones);
    QListView view;
    view.setModel(model.get());
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    // The table goes while the model and the view still live. The model must let go of it and
    // report a reset; from then on it has no rows, so index(0, 0) is invalid and gives no data.
    zones.reset();
    EXPECT_EQ(resets.count(), 1) << "views are told the rows are gone";
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->index(0, 0).data().isValid());
    // The model goes while the view is still set on it, so its destructor also runs with the table
    // already gone.
    model.reset();
}
