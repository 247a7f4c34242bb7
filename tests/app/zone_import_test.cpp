// Importing SubSpace's Favorite.lst and Continuum's Zone.dat through the window: real files,
// the dialog answered by the fake.
#include "MainWindowFixture.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace zonarium;

class ZoneImport : public test::MainWindowFixture
{
protected:
    // Writes the file and imports it through the entry.
    void import(const char* entry, const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.file(name);
        writeFile(path, bytes);
        // The answer has to be in place before the trigger, because the file dialog is asked for
        // and answered while the entry runs.
        fakes.fileDialogs->choose(path);
        driver().trigger(entry);
    }
};

TEST_F(ZoneImport, FavoriteListUpdatesKnownZonesAndAppendsNewOnes)
{
    addZones({u"+Known"_s, u"Other"_s}); // 10.0.0.1:5001 and 10.0.0.2:5002
    driver().select(1);
    import("actionImportFavorites", u"Favorite.lst"_s,
           "Renamed,10.0.0.1, 5001 \r\n#Now described\r\n"
           "Fresh,10.0.0.9, 40000 \r\n#Fresh one\r\n"
           "Other port,10.0.0.2, 6000 \r\n#same address\r\n"
           "Twice,10.0.0.7, 7 \r\n#first\r\n"
           "Twice again,10.0.0.7, 7 \r\n#second wins\r\n"
           "No commas\r\n#skipped alone\r\n"
           "#no zone line before\r\n"
           "Too big,10.0.0.5, 70000 \r\n#port past 65535\r\n"
           "Replaced,10.0.0.8, 8 \r\n"
           "Lone CR,10.0.0.6, 6 \r#ends at CR\r"
           "At the end,10.0.0.3, 3 \r\n");
    EXPECT_EQ(driver().names(), (QStringList{u"Renamed"_s, u"Other"_s, u"Fresh"_s, u"Other port"_s,
                                             u"Twice again"_s, u"Lone CR"_s}));
    EXPECT_EQ(window->zones().at(0), (ZoneRecord{u"10.0.0.1"_s, 5001, u"Renamed"_s,
                                                 u"Now described"_s, PlayerCount(1), false}))
        << "the count stays, Seen is cleared";
    EXPECT_EQ(window->zones().at(2), (ZoneRecord{u"10.0.0.9"_s, 40000, u"Fresh"_s, u"Fresh one"_s,
                                                 PlayerCount::notListed(), false}));
    EXPECT_EQ(window->zones().at(4).description, u"second wins"_s);
    EXPECT_EQ(driver().listLines().at(0), u" 1\tRenamed"_s);
    EXPECT_EQ(driver().listLines().at(2), u" ---\tFresh"_s);
    EXPECT_EQ(driver().zoneList()->lineCount(), 6);
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 1 online, 6 total zones"_s)
        << "the online count stays";
    EXPECT_EQ(driver().zoneList()->listIndex(), 1) << "the selection keeps its place";
    EXPECT_TRUE(driver().askedMessageBoxes().empty());
}

TEST_F(ZoneImport, ZoneDatExtraFieldsGiveTheSameZoneAsFavoriteList)
{
    import("actionImportZoneDat", u"Zone.dat"_s,
           "Alpha,10.0.0.5,5000,1,0,extra,fields\r\n#Fast action\r\n"
           "Two commas,10.0.0.6,6000\r\n#needs a third\r\n");
    // Copied out of the table, because the table is cleared before the second import fills it
    // again.
    const std::vector<ZoneRecord> fromZoneDat = {window->zones().at(0)};
    // In Zone.dat the port has to be followed by a third comma, so "Two commas" is passed over.
    // The favourites line for Alpha below has only two and is taken.
    EXPECT_EQ(window->zones().count(), 1);
    window->zones().clear();
    import("actionImportFavorites", u"Favorite.lst"_s, "Alpha,10.0.0.5, 5000 \r\n#Fast action\r\n");
    ASSERT_EQ(window->zones().count(), 1);
    EXPECT_EQ(window->zones().at(0), fromZoneDat[0]);
    EXPECT_EQ(fromZoneDat[0], (ZoneRecord{u"10.0.0.5"_s, 5000, u"Alpha"_s, u"Fast action"_s,
                                          PlayerCount::notListed(), false}));
}

TEST_F(ZoneImport, ChoosingZoneDatMovesTheContinuumFolderEvenWhenItCantBeRead)
{
    addZones({u"A"_s});
    const QString elsewhere = folder.file(u"Elsewhere"_s);
    // Only the folder is made, not the file in it, so the import has a valid path that can't be
    // opened.
    QDir().mkpath(elsewhere);
    const QString zoneDat = elsewhere + u"/Zone.dat"_s;
    fakes.fileDialogs->choose(zoneDat, 1);
    driver().answerMessageBox(MsgResult::Cancel);
    driver().trigger("actionImportZoneDat");
    ASSERT_EQ(driver().askedMessageBoxes().size(), 1U);
    const MsgBoxRequest& box = driver().askedMessageBoxes().front();
    EXPECT_TRUE(box.text.startsWith(zoneDat + u'\n')) << qPrintable(box.text);
    EXPECT_GT(box.text.size(), zoneDat.size() + 1) << "the reason follows the path";
    EXPECT_EQ(box.buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.defaultButton, 0);
    EXPECT_EQ(window->options().continuumPath, elsewhere + u'/');
    EXPECT_EQ(driver().names(), QStringList{u"A"_s}) << "Cancel leaves the table";

    // With the option emptied, the next dialog is still expected to start in the folder chosen
    // last.
    window->options().continuumPath.clear();
    driver().trigger("actionImportZoneDat");
    EXPECT_EQ(fakes.fileDialogs->asked().back().initialFolder, elsewhere + u'/');
    EXPECT_EQ(fakes.fileDialogs->asked().back().filterIndex, 1);
}

TEST_F(ZoneImport, RetryReadsTheFileOnceItCanBeOpened)
{
    const QString path = folder.file(u"later.lst"_s);
    fakes.fileDialogs->choose(path);
    // The file doesn't exist at the first try and is written while the message box is up, so Retry
    // finds it at the same path. A bare "#" is an empty description, but it still completes the
    // zone.
    fakes.messageBoxes->whileShown([&] { writeFile(path, "Later,10.0.0.4, 4 \r\n#\r\n"); });
    driver().answerMessageBox(MsgResult::Retry);
    driver().trigger("actionImportFavorites");
    EXPECT_EQ(driver().askedMessageBoxes().size(), 1U);
    EXPECT_EQ(driver().names(), QStringList{u"Later"_s});
}

TEST_F(ZoneImport, AFullTableStopsTheImport)
{
    ZoneTable& zones = window->zones();
    zones.beginBatch();
    // Starts at 1 and so adds 29999 zones, leaving room for exactly one more.
    for (int row = 1; row < ZoneTable::Capacity; ++row) {
        zones.append({u"10.1.%1.%2"_s.arg(row / 250).arg(row % 250),
                      1,
                      u"Z"_s,
                      {},
                      PlayerCount::notListed(),
                      false});
    }
    zones.endBatch();
    import("actionImportFavorites", u"Favorite.lst"_s,
           "Last,10.0.0.1, 1 \r\n#fits\r\n"
           "Over,10.0.0.2, 2 \r\n#does not\r\n"
           "Renamed,10.1.0.1, 1 \r\n#after the stop\r\n");
    EXPECT_EQ(zones.count(), ZoneTable::Capacity);
    EXPECT_EQ(driver().zoneList()->lineCount(), ZoneTable::Capacity);
    EXPECT_EQ(zones.at(ZoneTable::Capacity - 1).name, u"Last"_s);
    // "Renamed" has the address and port of this row and would need no free place, yet the row
    // keeps its name, because reading ended at "Over". That is also why the status line speaks of
    // one zone not added.
    EXPECT_EQ(zones.at(0).name, u"Z"_s) << "nothing after the stop is read";
    ASSERT_FALSE(driver().statusLines().isEmpty());
    EXPECT_TRUE(driver().statusLines().last().endsWith(
        u" Zone list is full (30000 zones): 1 zone not added"_s))
        << qPrintable(driver().statusLines().last());
}
