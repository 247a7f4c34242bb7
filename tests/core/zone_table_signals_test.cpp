// The zone table's signals: every listener hears each change once, in order, and a batch
// announces each run of changed rows once and its appended rows as one block.
#include "core/ZoneTable.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using zonarium::PlayerCount;
using zonarium::ZoneRecord;
using zonarium::ZoneTable;

namespace {

// Each n gives a different address, name and player count, and the count equals n. The tests rely
// on that when they set a value a row already has, such as a count of 2 on zone(2).
ZoneRecord zone(int n)
{
    return {u"10.0.0.%1"_s.arg(n), 5000, u"Zone %1"_s.arg(n), {}, PlayerCount(n), true};
}

// Writes down every signal of a table as it hears it.
struct Listener
{
    // This object is the context of every connection below, so its destruction disconnects them
    // all. The lambdas write into heard through this, so a listener has to stay where it was
    // built.
    QObject context;
    QStringList heard;

    explicit Listener(ZoneTable& table)
    {
        const auto note = [this](const QString& what) { heard << what; };
        QObject::connect(&table, &ZoneTable::zonesAboutToBeReset, &context,
                         [=] { note(u"about to reset"_s); });
        QObject::connect(&table, &ZoneTable::zonesReset, &context, [=] { note(u"reset"_s); });
        QObject::connect(&table, &ZoneTable::rowAboutToBeAppended, &context,
                         [=](int row) { note(u"about to append %1"_s.arg(row)); });
        QObject::connect(&table, &ZoneTable::rowAppended, &context, [=] { note(u"appended"_s); });
        QObject::connect(&table, &ZoneTable::rowAboutToBeRemoved, &context,
                         [=](int row) { note(u"about to remove %1"_s.arg(row)); });
        QObject::connect(&table, &ZoneTable::rowRemoved, &context, [=] { note(u"removed"_s); });
        QObject::connect(&table, &ZoneTable::rowsChanged, &context, [=](int first, int last) {
            note(u"changed %1-%2"_s.arg(first).arg(last));
        });
        QObject::connect(&table, &ZoneTable::rowsAppended, &context, [=](int first, int last) {
            note(u"appended %1-%2"_s.arg(first).arg(last));
        });
        // Asks the table for its count while the signal is being delivered, which shows whether
        // the rows are still there at that moment.
        QObject::connect(&table, &ZoneTable::aboutToBeDestroyed, &context,
                         [=, &table] { note(u"going with %1 rows"_s.arg(table.count())); });
    }
};

} // namespace

TEST(ZoneTableSignals, EveryListenerHearsEachChangeOnce)
{
    ZoneTable table;
    Listener first(table);
    Listener second(table);

    table.append(zone(1));
    table.append(zone(2));
    table.setPlayers(1, PlayerCount(2)); // the same count: nothing to tell
    table.setName(0, u"Zone 1"_s);       // the same name
    table.setSeen(0, false);             // shown nowhere
    // This is the first setter here with a visible effect and gives "changed 1-1"; the swap after
    // it is told as one range, "changed 0-1".
    table.setPlayers(1, PlayerCount::notListed());
    table.swapRows(0, 1);
    table.removeRow(0);
    // Between beginReset and endReset the append and the removal send no row signals; listeners
    // hear only the pair around them. The clear() that follows announces a reset pair of its own.
    table.beginReset();
    table.append(zone(3));
    table.removeRows({0});
    table.endReset();
    table.clear();

    const QStringList expected{
        u"about to append 0"_s, u"appended"_s,    u"about to append 1"_s, u"appended"_s,
        u"changed 1-1"_s,       u"changed 0-1"_s, u"about to remove 0"_s, u"removed"_s,
        u"about to reset"_s,    u"reset"_s,       u"about to reset"_s,    u"reset"_s,
    };
    // Both lists must match in full, so a signal that is missing, doubled or out of order fails
    // for either listener.
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);
}

TEST(ZoneTableSignals, ABatchTellsEachRunOfChangedRowsOnceAndTheAppendedRowsAsOneBlock)
{
    ZoneTable table;
    for (int n = 0; n < 6; ++n) {
        table.append(zone(n));
    }
    // The listeners join after the six rows are in, so what they hear starts with the batch.
    Listener first(table);
    Listener second(table);

    table.beginBatch();
    // Row 2 is set twice and row 3 not at all, so the changed rows form two runs, 1-2 and 4-4.
    for (const int row : {1, 2, 4, 2}) {
        table.setPlayers(row, PlayerCount(40 + row));
    }
    table.setPlayers(5, PlayerCount(5)); // unchanged
    table.beginBatch();                  // nested: only the outer end tells
    table.append(zone(6));
    table.append(zone(7));
    // Row 6 was appended within this same batch, so its change is covered by "appended 6-7" and
    // gets no "changed" of its own.
    table.setDescription(6, u"appended, then changed"_s);
    table.endBatch();
    EXPECT_TRUE(first.heard.isEmpty()) << "nothing before the batch ends";
    table.endBatch();

    const QStringList expected{u"changed 1-2"_s, u"changed 4-4"_s, u"appended 6-7"_s};
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);

    // A batch inside a reset is part of the reset.
    first.heard.clear();
    // Here endBatch comes before endReset and must stay silent too, or listeners would hear of
    // rows in the middle of a reset.
    table.beginReset();
    table.beginBatch();
    table.setPlayers(0, PlayerCount(9));
    table.append(zone(8));
    table.endBatch();
    table.endReset();
    EXPECT_EQ(first.heard, (QStringList{u"about to reset"_s, u"reset"_s}));
}

TEST(ZoneTableSignals, ListenersComeAndGoAndHearTheTableGoWhileItsRowsAreThere)
{
    auto table = std::make_unique<ZoneTable>();
    auto early = std::make_unique<Listener>(*table);
    table->append(zone(1));
    // Joins after the first append, so its record begins with row 1.
    Listener late(*table);
    early.reset(); // a listener that goes is disconnected; the table keeps telling the rest
    table->append(zone(2));
    // Destroys the table while the late listener still exists. Its last entry must say 2 rows,
    // which proves that the signal goes out before the rows are released.
    table.reset();
    EXPECT_EQ(late.heard,
              (QStringList{u"about to append 1"_s, u"appended"_s, u"going with 2 rows"_s}));
}
