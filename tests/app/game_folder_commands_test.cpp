// The game folder's commands without a window: the folder asked for once a run, Favorite.lst
// backed up and put back, and the clients' zone files imported into a zone table.
#include "app/GameFolderCommands.h"
#include "core/ZoneTable.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "wine/GameLauncher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

class GameFolder : public ::testing::Test
{
protected:
    // Points WINEPREFIX and the settings file into the temporary folder, to keep the tests away
    // from the user's own. It runs after the members below are built, so commands already exists
    // when the prefix changes.
    void SetUp() override
    {
        m_oldPrefix = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", QFile::encodeName(folder.file(u"wine"_s)));
        QDir().mkpath(folder.file(u"wine/drive_c"_s));
        setSettingsFilePathOverride(folder.file(u"Zonarium.ini"_s));
    }
    void TearDown() override
    {
        setSettingsFilePathOverride(QString());
        qputenv("WINEPREFIX", m_oldPrefix);
    }
    // WriteOnly empties an existing file, so a second write replaces the content. A failed ASSERT
    // leaves this helper but not the test that called it.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // The marker lets a comparison tell a missing file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString makeGameFolder()
    {
        const QString game = folder.file(u"wine/drive_c/SubSpace"_s);
        QDir().mkpath(game);
        write(game + u"/subspace.exe"_s, "MZ");
        return game + u'/';
    }

    // Members are built in this order and destroyed in reverse. commands is given platform,
    // options and zones, and lines watches commands, so each must stand below what it uses.
    test::TempFolder folder;
    test::TestPlatform fakes;
    Platform platform = fakes.make();
    ProgramOptions options;
    ZoneTable zones;
    GameFolderCommands commands{nullptr, platform, options, zones};
    QSignalSpy lines{&commands, &GameFolderCommands::statusLine};

private:
    QByteArray m_oldPrefix;
};

} // namespace

TEST_F(GameFolder, AMissingFolderIsAskedForOnceARunAndAChosenOneBringsTheBackupQuestion)
{
    // No folder is lined up in the fake dialog, so the first settle ends without one, and the
    // second must neither ask nor report again.
    commands.settle();
    commands.settle();
    ASSERT_EQ(fakes.fileDialogs->asked().size(), 1U);
    EXPECT_EQ(fakes.fileDialogs->asked().front().mode, FileDialogMode::Folder);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).at(0).toString(), gameFolderNeededText());
    EXPECT_FALSE(commands.hasGameFolder());

    // Chosen by the menu entry: stored with its "/", and a Favorite.lst there is offered a
    // backup once, whatever the answer.
    const QString game = makeGameFolder();
    write(game + u"Favorite.lst"_s, "Zone,10.0.0.1,5000\r\n");
    fakes.fileDialogs->choose(game.chopped(1));
    // The answer is set beforehand because the backup question comes up inside chooseGameFolder. A
    // No still sets warningGiven, and the settle below must not ask again.
    fakes.messageBoxes->setNextAnswer(MsgResult::No);
    commands.chooseGameFolder();
    EXPECT_EQ(QDir::cleanPath(options.subSpacePath).toStdString(), QDir::cleanPath(game).toStdString());
    EXPECT_TRUE(commands.hasGameFolder());
    EXPECT_TRUE(options.warningGiven);
    EXPECT_EQ(fakes.messageBoxes->asked().size(), 1U);
    commands.settle();
    EXPECT_EQ(fakes.messageBoxes->asked().size(), 1U);
}

TEST_F(GameFolder, FavoriteListIsBackedUpAndPutBackAfterAsking)
{
    options.subSpacePath = makeGameFolder();
    const QString favorites = options.subSpacePath + u"Favorite.lst"_s;
    write(favorites, "Mine,10.0.0.1,5000\r\n");
    const QString backup = folder.file(u"saved.lst"_s);
    fakes.fileDialogs->choose(backup);
    commands.backupFavorites();
    EXPECT_EQ(read(backup), "Mine,10.0.0.1,5000\r\n");
    EXPECT_EQ(fakes.fileDialogs->asked().back().initialFolder, folder.path());

    // New content tells the two outcomes apart: after No the file still reads Launched, after Yes
    // it reads Mine again.
    write(favorites, "Launched,10.0.0.9,1\r\n");
    fakes.fileDialogs->choose(backup);
    fakes.messageBoxes->setNextAnswer(MsgResult::No);
    commands.restoreFavorites();
    EXPECT_EQ(read(favorites), "Launched,10.0.0.9,1\r\n");
    fakes.fileDialogs->choose(backup);
    fakes.messageBoxes->setNextAnswer(MsgResult::Yes);
    commands.restoreFavorites();
    EXPECT_EQ(read(favorites), "Mine,10.0.0.1,5000\r\n");
}

TEST_F(GameFolder, ImportsAddZonesAndSayHowManyFoundNoRoom)
{
    QSignalSpy imported(&commands, &GameFolderCommands::zonesImported);
    const QString list = folder.file(u"Favorite.lst"_s);
    // Each zone takes two lines, its own and one starting with "#", and the import must accept the
    // spaces around the port.
    write(list, "Alpha,10.0.0.1, 5000 \r\n#first\r\nBeta,10.0.0.2, 5001 \r\n#second\r\n");
    fakes.fileDialogs->choose(list);
    commands.importFavorites();
    ASSERT_EQ(zones.count(), 2);
    EXPECT_EQ(zones.at(1).name, u"Beta"_s);
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported.at(0).at(0).toInt(), 0);

    while (!zones.isFull()) {
        ZoneRecord filler;
        filler.address = u"10.1.0.1"_s;
        // The table starts with two zones, so the ports count up from 2 and no two fillers share
        // both address and port.
        filler.port = static_cast<quint16>(zones.count());
        zones.append(filler);
    }
    // Alpha again has the address and port of row 0, so it renames that row and needs no room in
    // the full table. New and Other are unknown there and find none, hence the count of 2.
    write(list, "Alpha again,10.0.0.1, 5000 \r\n#known\r\nNew,10.0.0.3, 5000 \r\n#new\r\n"
                "Other,10.0.0.4, 5000 \r\n#new too\r\n");
    fakes.fileDialogs->choose(list);
    commands.importFavorites();
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(imported.at(1).at(0).toInt(), 2);
    EXPECT_EQ(zones.at(0).name, u"Alpha again"_s);

    // Continuum's folder is remembered from the file chosen, even one that can't be read.
    const QString dat = folder.file(u"Continuum/Zone.dat"_s);
    QDir().mkpath(folder.file(u"Continuum"_s));
    // Zone.dat is never written, just its folder, so it cannot be read. The folder is still kept,
    // with a closing "/", and after Cancel no third zonesImported comes.
    fakes.fileDialogs->choose(dat);
    fakes.messageBoxes->setNextAnswer(MsgResult::Cancel);
    commands.importZoneDat();
    EXPECT_EQ(options.continuumPath, folder.file(u"Continuum/"_s));
    EXPECT_EQ(imported.size(), 2);
}
