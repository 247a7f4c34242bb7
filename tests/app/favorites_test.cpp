// The game folder's Favorite.lst through the window: the dialogs, backup and restore, the
// editor, the folder check and the one-time warning at start-up.
#include "MainWindowFixture.h"

#include "support/WithoutRootFileAccess.h"

#include "wine/GameLauncher.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// The position in these lists is the filter index that the dialogs report: 0 for the special type,
// 1 for all files.
const QStringList LstFilters = {u"LST Files (*.lst)"_s, u"All Files (*.*)"_s};
const QStringList DatFilters = {u"DAT Files (*.dat)"_s, u"All Files (*.*)"_s};

// Compared as a whole, so a change of wording in the program has to be made here as well.
const QString WarningText =
    u"Would you like to backup your Favorite.lst file ?\n"
    u"You must back it up if you want to keep it when not using this program.\n\n"
    u"When you enter a zone from this program, SubSpace's favorite list is overwritten with "
    u"that 1 zone."_s;

} // namespace

// Answers the file dialogs through a fake and works on real files in a temporary folder. A dialog
// for which nothing was chosen beforehand counts as cancelled.
class Favorites : public test::MainWindowFixture
{
protected:
    // Looked up anew at each call, because a restarted window comes with a fresh fake whose record
    // of dialogs is empty.
    test::FakeFileDialogs& dialogs() { return *fakes.fileDialogs; }
    // Needs at least one dialog to have been shown; tests that can't be sure check asked() first.
    const FileDialogRequest& lastDialog() { return dialogs().asked().back(); }
    QString favoriteList() const { return gameFolder() + u"/Favorite.lst"_s; }
    QString prefix() const { return folder.file(u"wine"_s); }
    // Makes missing parents too, so "Games/SubSpace" works in one call. The path comes back
    // without a trailing "/", whereas the program stores a chosen folder with one; the tests add
    // it where they compare.
    QString makeFolder(const QString& name) const
    {
        const QString path = folder.file(name);
        QDir().mkpath(path);
        return path;
    }
};

// Runs through the commands on one window and compares what each dialog was asked to show. The
// dialogs are all cancelled, so the settings must be the same folders afterwards.
TEST_F(Favorites, EachDialogIsSetUpAsItsCommandNeeds)
{
    // Fixes the name proposed for the backup, which is the time as month, day, two-digit year,
    // hour, minute and second: 12-31-99-23-59-58.
    fakes.clock->set(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    const QString continuum = makeFolder(u"Continuum"_s) + u'/';
    window->options().continuumPath = continuum;
    const QString game = gameFolder() + u'/';
    // Backups go beside the settings file.
    const QString own = folder.path();
    struct Case
    {
        const char* entry;
        FileDialogMode mode;
        QString title;
        QStringList filters;
        QString initialFolder;
        QString initialName;
        QString suffix;
        bool confirmOverwrite;
        bool mustExist;
    };
    // The order counts, since the cases share the settings: the first one still finds the game
    // folder with its trailing "/".
    const Case cases[] = {
        {"actionSubSpacePath", FileDialogMode::Folder, u"SubSpace Path"_s, {}, game, {}, {},
         false, false},
        {"actionBackupFavorites", FileDialogMode::Save, u"Backup "_s + favoriteList(), LstFilters,
         own, u"12-31-99-23-59-58"_s, u"lst"_s, true, false},
        {"actionRestoreFavorites",
         FileDialogMode::Open,
         u"Restore Favorite.lst"_s,
         LstFilters,
         own,
         {},
         {},
         false,
         true},
        // Naming Favorite.lst for the backup left the setting without its trailing "/".
        {"actionImportFavorites",
         FileDialogMode::Open,
         u"Import SubSpace Favorite.lst"_s,
         LstFilters,
         gameFolder(),
         u"Favorite.lst"_s,
         {},
         false,
         false},
        {"actionImportZoneDat",
         FileDialogMode::Open,
         u"Import Continuum Zone.dat"_s,
         DatFilters,
         continuum,
         u"Zone.dat"_s,
         {},
         false,
         false},
    };
    for (const Case& c : cases) {
        driver().trigger(c.entry);
        // Checked before lastDialog, which would read from an empty record otherwise.
        ASSERT_FALSE(dialogs().asked().empty()) << c.entry;
        const FileDialogRequest& asked = lastDialog();
        EXPECT_EQ(asked.mode, c.mode) << c.entry;
        EXPECT_EQ(asked.title, c.title) << c.entry;
        EXPECT_EQ(asked.filters, c.filters) << c.entry;
        EXPECT_EQ(asked.filterIndex, 0) << c.entry;
        EXPECT_EQ(asked.initialFolder, c.initialFolder) << c.entry;
        EXPECT_EQ(asked.initialName, c.initialName) << c.entry;
        EXPECT_EQ(asked.defaultSuffix, c.suffix) << c.entry;
        EXPECT_EQ(asked.confirmOverwrite, c.confirmOverwrite) << c.entry;
        EXPECT_EQ(asked.mustExist, c.mustExist) << c.entry;
    }
    // The record covers all cases, so this shows that no command opened a second dialog.
    EXPECT_EQ(dialogs().asked().size(), std::size(cases));
    EXPECT_EQ(window->options().subSpacePath, gameFolder()) << "a cancelled dialog changes nothing";
    EXPECT_EQ(window->options().continuumPath, continuum);
}

// What a dialog remembers is kept apart from the settings: clearing the setting does not clear the
// remembered folder. The test goes from a chosen folder to an emptied setting, then to a useless
// path, and last to the filter.
TEST_F(Favorites, DialogsRememberTheirFolderAndFilterWhileTheProgramRuns)
{
    const QString chosen = makeFolder(u"Games/SubSpace"_s);
    dialogs().choose(chosen);
    driver().trigger("actionSubSpacePath");
    EXPECT_EQ(window->options().subSpacePath, chosen + u'/') << "stored ending in /, as before";

    // An empty setting falls back to the folder the dialog remembers.
    window->options().subSpacePath.clear();
    driver().trigger("actionImportFavorites");
    EXPECT_EQ(lastDialog().initialFolder, chosen + u'/');

    // A path with no existing part leaves the setting empty, for the next check to ask.
    dialogs().choose(u"nowhere"_s, 0);
    driver().trigger("actionSubSpacePath");
    EXPECT_EQ(window->options().subSpacePath, QString());

    // The 1 picks "All Files" in the backup dialog, so that the restore dialog can be told from
    // one that starts at the default filter 0.
    dialogs().choose(folder.file(u"backup.lst"_s), 1);
    driver().trigger("actionBackupFavorites");
    driver().trigger("actionRestoreFavorites");
    EXPECT_EQ(lastDialog().filterIndex, 1) << "backup and restore share their slot";
}

// With the setting empty, the dialog starts at the folder of the game's program file if the prefix
// has one, and at drive_c if not. Cancelling leaves the setting empty, so the second command
// searches again and finds the file made in between.
TEST_F(Favorites, WithNoGameFolderTheDialogStartsWhereThePrefixHoldsTheGame)
{
    window->options().subSpacePath.clear();
    const QString driveC = prefix() + u"/drive_c"_s;
    QDir().mkpath(driveC + u"/windows/system32"_s);
    driver().trigger("actionSubSpacePath");
    EXPECT_EQ(lastDialog().initialFolder, driveC + u'/') << "no game in the prefix";

    const QString game = driveC + u"/Program Files/Games/SubSpace"_s;
    QDir().mkpath(game);
    // Written in capitals, so the search has to ignore case; the content plays no part in the
    // expected result.
    writeFile(game + u"/SUBSPACE.EXE"_s, "MZ");
    driver().trigger("actionSubSpacePath");
    EXPECT_EQ(lastDialog().initialFolder, game + u'/');
}

TEST_F(Favorites, BackupCopiesFavoriteListUnderTheChosenName)
{
    writeFile(favoriteList(), "Alpha,10.0.0.5, 5000 \r\n#Fast action\r\n");
    const QString backup = folder.file(u"12-13-26-10-15-32.lst"_s);
    // The dialog itself asks about overwriting, as its confirmOverwrite says, so the program must
    // replace this file without a message box of its own.
    writeFile(backup, "an older backup");
    dialogs().choose(backup);
    driver().trigger("actionBackupFavorites");
    // The clock is not set in this test, so the name comes from the fixture's own fixed time.
    EXPECT_EQ(lastDialog().initialName, u"12-13-26-10-15-32"_s);
    // Compared byte by byte, since line ends and the spaces before them have to survive the copy.
    EXPECT_EQ(fileBytes(backup), "Alpha,10.0.0.5, 5000 \r\n#Fast action\r\n");
    EXPECT_TRUE(driver().askedMessageBoxes().empty());
}

// One message box must name the file that caused the failure: Favorite.lst when it is missing, the
// backup's path when its folder can't be written. The system's reason follows on the next line.
TEST_F(Favorites, FailedBackupSaysWhy)
{
    // Root may write to a folder whatever its permissions say, so the second case would not fail
    // for root. When the call returns true there is nothing left to do in this process.
    if (test::RanWithoutRootFileAccess()) {
        return;
    }
    struct Case
    {
        const char* what;
        bool favoriteExists;
        bool targetWritable;
        QString named;
    };
    const QString locked = makeFolder(u"locked"_s);
    const QString target = locked + u"/backup.lst"_s;
    const Case cases[] = {
        {"no Favorite.lst", false, true, favoriteList()},
        {"a folder that can't be written", true, false, target},
    };
    for (const Case& c : cases) {
        // Each case sets up both files anew, so that nothing carries over from the one before.
        QFile::remove(favoriteList());
        if (c.favoriteExists) {
            writeFile(favoriteList(), "A,1.2.3.4, 1 \r\n#\r\n");
        }
        // The folder stays readable and can be entered in both cases; without the write permission
        // no file can be created in it, which is what the second case needs.
        QFile::setPermissions(locked, c.targetWritable
                                          ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          : QFile::ReadOwner | QFile::ExeOwner);
        const std::size_t before = driver().askedMessageBoxes().size();
        dialogs().choose(target);
        driver().trigger("actionBackupFavorites");
        ASSERT_EQ(driver().askedMessageBoxes().size(), before + 1) << c.what;
        const MsgBoxRequest& box = driver().askedMessageBoxes().back();
        // Ends with the line break after the path, so the size check below proves that more text
        // follows it.
        const QString start = u"Couldn't back up Favorite.lst\n\n"_s + c.named + u'\n';
        EXPECT_TRUE(box.text.startsWith(start)) << c.what << ": " << qPrintable(box.text);
        EXPECT_GT(box.text.size(), start.size()) << c.what << ": the reason follows the path";
        // A failed backup must not leave an empty or half-written file under the chosen name.
        EXPECT_FALSE(QFile::exists(target)) << c.what;
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The question comes only when there is a file to lose. "No" has to leave that file as it was, but
// the dialog's choices are remembered even then.
TEST_F(Favorites, RestoreAsksBeforeReplacingAnExistingFavoriteList)
{
    const QString backup = folder.file(u"saved.lst"_s);
    writeFile(backup, "Saved,10.0.0.9, 9 \r\n#\r\n");
    struct Case
    {
        const char* what;
        bool exists;
        MsgResult answer;
        QByteArray after;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"no Favorite.lst: put in place unasked", false, MsgResult::Yes,
         "Saved,10.0.0.9, 9 \r\n#\r\n", 0},
        {"answered Yes", true, MsgResult::Yes, "Saved,10.0.0.9, 9 \r\n#\r\n", 1},
        {"answered No", true, MsgResult::No, "current", 1},
    };
    for (const Case& c : cases) {
        QFile::remove(favoriteList());
        if (c.exists) {
            writeFile(favoriteList(), "current");
        }
        const std::size_t before = driver().askedMessageBoxes().size();
        dialogs().choose(backup, 1);
        // An answer is prepared just when a question is expected, so that none is left over for a
        // later box.
        if (c.exists) {
            driver().answerMessageBox(c.answer);
        }
        driver().trigger("actionRestoreFavorites");
        EXPECT_EQ(fileBytes(favoriteList()), c.after) << c.what;
        ASSERT_EQ(driver().askedMessageBoxes().size(), before + c.boxes) << c.what;
        // Without a box there is nothing more to inspect, and back() would show the box of another
        // case or none.
        if (c.boxes == 0) {
            continue;
        }
        const MsgBoxRequest& box = driver().askedMessageBoxes().back();
        EXPECT_EQ(box.text, favoriteList() + u"\nThis file already exists. Overwrite?"_s);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        EXPECT_EQ(box.defaultButton, 0);
        // Whatever the answer, the chosen backup is remembered.
        driver().trigger("actionBackupFavorites");
        EXPECT_EQ(lastDialog().filterIndex, 1) << c.what;
    }
}

// The first half makes the start fail and answers Retry, then Cancel; the second lets it succeed.
TEST_F(Favorites, EditOpensTheFileAsOneArgumentAndRetriesAFailedStart)
{
    fakes.programs->addProgram(u"xdg-open"_s, u"/usr/bin/xdg-open"_s);
    fakes.programs->failStartsWith(u"No such file or directory"_s);
    // The answers are used in this order. Retry leads to a second failed start and so to a second
    // box, and Cancel ends the loop.
    driver().answerMessageBox(MsgResult::Retry);
    driver().answerMessageBox(MsgResult::Cancel);
    driver().triggerWithoutOpening("actionEditFavorites");
    ASSERT_EQ(driver().askedMessageBoxes().size(), 2U) << "Retry tries again";
    const MsgBoxRequest& box = driver().askedMessageBoxes().front();
    EXPECT_EQ(
        box.text.toStdString(),
        QString(u"Error:  No such file or directory\n\nCouldn't edit Favorite.lst file\n\n"_s +
                favoriteList())
            .toStdString());
    EXPECT_EQ(box.buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.defaultButton, 0);

    fakes.programs->failStartsWith(QString());
    driver().triggerWithoutOpening("actionEditFavorites");
    // Failed starts are not in this record, so the two attempts above don't count.
    ASSERT_EQ(fakes.programs->started().size(), 1U);
    EXPECT_EQ(fakes.programs->started()[0].program, u"xdg-open"_s);
    // The path is a single argument and passes through no shell, so spaces in it can't split it.
    EXPECT_EQ(fakes.programs->started()[0].arguments, QStringList{favoriteList()});
    EXPECT_EQ(window->options().subSpacePath, gameFolder()) << "trimmed as the file is named";
}

// With no game folder the command first shows the folder dialog and then goes on with the chosen
// folder, so the user need not give the command twice. The space in the folder's name checks again
// that the path stays one argument.
TEST_F(Favorites, EditAsksForAGameFolderFirstWhenThereIsNone)
{
    window->options().subSpacePath.clear();
    const QString chosen = makeFolder(u"Game Folder"_s);
    dialogs().choose(chosen);
    driver().triggerWithoutOpening("actionEditFavorites");
    ASSERT_EQ(dialogs().asked().size(), 1U);
    EXPECT_EQ(lastDialog().title, u"SubSpace Path"_s);
    ASSERT_EQ(fakes.programs->started().size(), 1U);
    EXPECT_EQ(fakes.programs->started()[0].arguments, QStringList{chosen + u"/Favorite.lst"_s});
}

// For tests of what happens while the program starts. The window is not made in advance, so a test
// can lay out files and prepare answers first, then call startWithBytes with the settings it
// needs.
class FavoritesAtStart : public Favorites
{
protected:
    bool startsAtOnce() const override { return false; }
};

// The folder is asked for only if nothing of the stored path can be found. A path whose beginning
// exists, such as a known drive with missing folders, is left alone.
TEST_F(FavoritesAtStart, AGameFolderIsAskedForOnlyWhenNoPartOfTheSettingExists)
{
    // A prefix whose C: drive exists; nothing under it does.
    QDir().mkpath(prefix() + u"/dosdevices"_s);
    QDir().mkpath(prefix() + u"/drive_c"_s);
    // The link is relative, as Wine makes it, and gives the prefix a C: drive. There is no link
    // for Q:, so that case has no existing part.
    ASSERT_TRUE(QFile::link(u"../drive_c"_s, prefix() + u"/dosdevices/c:"_s));
    struct Case
    {
        const char* what;
        QByteArray setting;
        bool asks;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"a drive the prefix lacks", "Q:\\Games\\SubSpace\\", true},
        {"a relative name", "SubSpace", true},
        {"an existing drive, its folders missing", "C:\\Missing\\SubSpace\\", false},
        {"a Linux folder under an existing one", QFile::encodeName(folder.file(u"gone/deeper"_s)),
         false},
    };
    for (const Case& c : cases) {
        // The last case's window has to go before the next start, which makes a new window and a
        // new record of dialogs; the counts below therefore start from zero.
        window.reset();
        // WarningGiven=True keeps the question about the backup away, so any message box seen here
        // would be a mistake of the folder check.
        startWithBytes("[Misc]\r\nWarningGiven=True\r\nSubSpace Path=" + c.setting + "\r\n");
        EXPECT_EQ(dialogs().asked().size(), c.asks ? 1U : 0U) << c.what;
        // The check above does not end the test when it fails, so an empty record has to be ruled
        // out before lastDialog.
        if (c.asks && !dialogs().asked().empty()) {
            EXPECT_EQ(lastDialog().title, u"SubSpace Path"_s) << c.what;
            EXPECT_EQ(lastDialog().mode, FileDialogMode::Folder) << c.what;
        }
        EXPECT_TRUE(driver().askedMessageBoxes().empty()) << c.what;
        // The stored text stays as it was written, also when the dialog was shown and cancelled.
        EXPECT_EQ(window->options().subSpacePath, QString::fromLatin1(c.setting)) << c.what;
    }
}

TEST_F(FavoritesAtStart, TheGameFolderChosenAtStartIsKept)
{
    const QString chosen = makeFolder(u"Games/SubSpace"_s);
    // The dialog appears during start-up, so its answer must be in place before startWithBytes
    // returns. The hook runs once the fakes exist, which is early enough.
    fakes.whenMade = [&](test::TestPlatform& made) {
        made.fileDialogs->choose(chosen);
    };
    startWithBytes("[Misc]\r\nWarningGiven=True\r\n");
    EXPECT_EQ(window->options().subSpacePath, chosen + u'/');
}

// Follows one run and the start after it. Cancelling stores nothing and leaves a hint in the
// status bar and the log; the rest of that run does not ask again, the next start does.
TEST_F(FavoritesAtStart, TheFolderIsAskedOnceARunOverTheShownWindowAndCancelMeansLater)
{
    bool windowShown = false;
    fakes.whenMade = [&](test::TestPlatform& made) {
        // Runs while the dialog is up. The first test of window matters, because a dialog shown
        // before the window was made would find the pointer empty.
        made.fileDialogs->whileShown([&] { windowShown = window && window->isVisible(); });
    };
    startWithBytes("[Misc]\r\nWarningGiven=True\r\n");
    ASSERT_EQ(dialogs().asked().size(), 1U);
    EXPECT_TRUE(windowShown) << "the window comes first";
    const FileDialogRequest& asked = lastDialog();
    EXPECT_EQ(asked.mode, FileDialogMode::Folder);
    EXPECT_TRUE(asked.showHidden) << "so that ~/.wine can be opened";
    const QStringList parts = {u"the folder where SubSpace is installed"_s, u"subspace.exe"_s,
                               prefix() + u"/drive_c/Program Files/SubSpace"_s,
                               u"Options > SubSpace Path..."_s};
    for (const QString& part : parts) {
        EXPECT_TRUE(asked.message.contains(part)) << part.toStdString();
    }
    const QString later = gameFolderNeededText();
    EXPECT_EQ(window->statusBar()->currentMessage(), later);
    // The log line starts with its time, so only its end can be compared.
    EXPECT_TRUE(driver().statusLines().constLast().endsWith(later));
    EXPECT_EQ(window->options().subSpacePath, QString()) << "nothing stored";

    // Neither a launch nor loading the settings again asks again in this run.
    driver().trigger("actionLaunch", 2);
    EXPECT_EQ(window->statusBar()->currentMessage(), later) << "the launch says the same";
    // Loading the settings asks for confirmation first; Yes lets it go through, so the check below
    // covers a real reload.
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionLoadSettings");
    EXPECT_EQ(dialogs().asked().size(), 1U);

    // "Later" is the next start while no folder is stored.
    window.reset();
    // Takes the hook away, so the second start runs without it.
    fakes.whenMade = nullptr;
    startWithBytes("[Misc]\r\nWarningGiven=True\r\n");
    // The record is new with the second start, so 1 means that this start asked again.
    EXPECT_EQ(dialogs().asked().size(), 1U);
}

// Three starts, each one step closer to the question: no game folder, a folder without the file,
// and a folder with it. The flag must stay false until the question has really been shown, or the
// user would miss it later.
TEST_F(FavoritesAtStart, TheWarningWaitsForAFavoriteListInAKnownGameFolder)
{
    // No game folder: never a question about "/Favorite.lst".
    startWithBytes("[Misc]\r\n");
    EXPECT_TRUE(driver().askedMessageBoxes().empty());
    EXPECT_FALSE(window->options().warningGiven);
    // A game folder without a Favorite.lst: nothing to lose yet.
    ASSERT_TRUE(QDir().mkpath(gameFolder()));
    window.reset();
    startWithBytes("[Misc]\r\nSubSpace Path=" + QFile::encodeName(gameFolder()) + "\r\n");
    EXPECT_TRUE(driver().askedMessageBoxes().empty());
    EXPECT_FALSE(window->options().warningGiven);
    // Once the game has written one, the question comes.
    ASSERT_TRUE(QDir().mkpath(gameFolder()));
    // An empty file is enough, since the question depends on the file being there and not on what
    // it holds.
    QFile list(favoriteList());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    // The settings written for this start carry no flag either, so the file is the one thing that
    // differs from the start before.
    window.reset();
    startWithBytes("[Misc]\r\nSubSpace Path=" + QFile::encodeName(gameFolder()) + "\r\n");
    ASSERT_EQ(driver().askedMessageBoxes().size(), 1U);
    EXPECT_EQ(driver().askedMessageBoxes().front().text, WarningText);
    EXPECT_TRUE(window->options().warningGiven);
}

// Either answer counts as given. For each one the program starts with fresh settings, is closed,
// and starts again on the settings it left behind, where the question must not come back.
TEST_F(FavoritesAtStart, TheWarningComesOncePerSettingsFileWhateverTheAnswer)
{
    ASSERT_TRUE(QDir().mkpath(gameFolder()));
    QFile list(favoriteList());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    struct Case
    {
        const char* what;
        MsgResult answer;
        bool backupOffered;
    };
    const Case cases[] = {
        {"Yes", MsgResult::Yes, true},
        {"No", MsgResult::No, false},
    };
    for (const Case& c : cases) {
        window.reset();
        // The question comes during start-up, so the answer has to be set as soon as the fake
        // exists.
        fakes.whenMade = [&](test::TestPlatform& made) {
            made.messageBoxes->setNextAnswer(c.answer);
        };
        startWithBytes("[Misc]\r\nSubSpace Path=" + QFile::encodeName(gameFolder()) + "\r\n");
        ASSERT_EQ(driver().askedMessageBoxes().size(), 1U) << c.what;
        const MsgBoxRequest& box = driver().askedMessageBoxes().front();
        EXPECT_EQ(box.text, WarningText);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        EXPECT_EQ(box.defaultButton, 0);
        // Yes goes straight on to the backup dialog. It is cancelled here, and the question still
        // counts as given after the restart.
        ASSERT_EQ(dialogs().asked().size(), c.backupOffered ? 1U : 0U) << c.what;
        if (c.backupOffered) {
            EXPECT_EQ(lastDialog().mode, FileDialogMode::Save);
        }
        window->close();

        fakes.whenMade = nullptr;
        // Unlike startWithBytes this is given no settings, so the window reads what the closed one
        // left, including the flag.
        startWindow();
        EXPECT_TRUE(driver().askedMessageBoxes().empty()) << c.what << ": not after a restart";
    }
}
