/*
 * Checks the main window as a whole: its state before and after start, the menu tree, the rules
 * that enable entries, shortcuts and focus, closing, the status log and the limit of the zone
 * table. The tests act through the driver, which opens menus and triggers entries as a person
 * would, and read results from widgets, signal spies and the fakes that stand in for the clock,
 * installed programs, message boxes and quitting. Entry states are refreshed when a menu opens, so
 * many tests open and close a menu before they look at an entry.
 */
#include "MainWindowFixture.h"

#include "app/StatusLogView.h"
#include "app/StatusTime.h"

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zonarium;
using zonarium::test::MainWindowFixture;

namespace {

// "Caption [Shortcut]" for every entry of a menu, "-" for a separator.
QStringList entriesOf(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            entries << u"-"_s;
            continue;
        }
        // The text keeps its ampersands: a single one marks the Alt letter, as in "&File", and a
        // double one stands for a literal ampersand in the caption.
        QString entry = action->text();
        if (!action->shortcut().isEmpty()) {
            entry += u" ["_s + action->shortcut().toString() + u']';
        }
        entries << entry;
    }
    return entries;
}

} // namespace

using MainWindowTest = MainWindowFixture;

// Uses plain TEST and not the fixture, because the fixture starts the window. Here it is only
// constructed, so the checks see the design's values before any settings could change them.
TEST(MainWindowDesign, ControlsAsDesignedBeforeTheFirstStart)
{
    // Declared ahead of the window and the driver, so that it is destroyed after both.
    test::TestPlatform fakes;
    MainWindow window(fakes.make());
    test::MainWindowDriver driver(window, fakes);
    // The design's size is given in twips, 15 to a pixel: 6780 / 15 = 452 wide and 9060 / 15 = 604
    // high.
    EXPECT_EQ(window.size(), QSize(6780 / 15, 9060 / 15));
    EXPECT_EQ(driver.downloadButton()->text(), u"Download"_s);
    EXPECT_TRUE(driver.downloadButton()->isCheckable());
    EXPECT_EQ(driver.autoDownloadButton()->toolTip(), u"Auto download: off"_s);
    EXPECT_FALSE(driver.autoDownloadButton()->icon().isNull());
    EXPECT_TRUE(driver.directoryServerBox()->isEditable());
    EXPECT_EQ(driver.directoryServerBox()->currentIndex(), -1);
    EXPECT_NE(window.findChild<QTimer*>(u"autoDownloadTimer"_s), nullptr);
    EXPECT_NE(window.findChild<QTimer*>(u"priorityTimer"_s), nullptr);
}

TEST_F(MainWindowTest, AnEmptyListSaysHowToFillIt)
{
    const QString hint =
        u"No zones yet: press Download (F5) to get the zone list from a directory server"_s;
    EXPECT_EQ(driver().zoneList()->emptyHint(), hint);
    // Compares the pixels of the viewport with its top left one and reports the first that
    // differs. This works as long as the corner itself shows plain background.
    const auto drawsSomething = [this] {
        const QImage image = driver().zoneList()->viewport()->grab().toImage();
        const QRgb corner = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != corner) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(drawsSomething()) << "the hint is drawn in the list's place";
    addZones({u"Alpha"_s});
    EXPECT_TRUE(driver().zoneList()->emptyHint().isEmpty());
    // Remove acts on the selected line and is disabled without one, so the zone has to be selected
    // before the entry is triggered.
    driver().select(0);
    driver().trigger("actionRemove");
    EXPECT_EQ(driver().zoneList()->emptyHint(), hint) << "back once the last zone went";
}

TEST_F(MainWindowTest, StartsWithItsControlsSetAndAnEmptyList)
{
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 0 online, 0 total zones"_s);
    EXPECT_TRUE(driver().commentPane()->isReadOnly());
    // The read-only pane takes the button colour as its background, which sets it apart from
    // fields that can be typed in.
    EXPECT_EQ(driver().commentPane()->palette().color(QPalette::Base),
              driver().commentPane()->palette().color(QPalette::Button));
    EXPECT_EQ(driver().timer("autoDownloadTimer")->interval(), 1000);
    EXPECT_EQ(driver().timer("priorityTimer")->interval(), 1000);
    // Both timers have their one-second interval from the start but do not run yet.
    EXPECT_FALSE(driver().timer("autoDownloadTimer")->isActive());
    EXPECT_FALSE(driver().timer("priorityTimer")->isActive());
    EXPECT_EQ(driver().zoneList()->lineCount(), 0);
    EXPECT_EQ(window->zones().findZone(u"10.0.0.1"_s, 5000), std::nullopt);
    EXPECT_TRUE(driver().commentPane()->isVisible());
    EXPECT_FALSE(driver().statusLog()->isVisible());
}

// Whole lists are compared, so captions, separators, shortcuts and order are checked together. An
// entry that is added, renamed or moved has to be changed here at the same place.
TEST_F(MainWindowTest, MenuTreeInOrderWithCaptionsAndShortcuts)
{
    QStringList bar;
    for (const QAction* action : window->menuBar()->actions()) {
        bar << action->text();
    }
    // About stands in the bar next to the menus although it has no menu of its own; choosing it
    // acts at once.
    EXPECT_EQ(bar, (QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"&Options"_s, u"&About..."_s}));
    EXPECT_EQ(entriesOf(driver().menu("fileMenu")),
              (QStringList{u"Default Settings"_s, u"Load Settings"_s, u"Save Settings"_s,
                           u"Edit INI File..."_s, u"File Comment..."_s, u"-"_s, u"Exit"_s}));
    EXPECT_EQ(entriesOf(driver().menu("editMenu")),
              (QStringList{u"Launch SubSpace && go to Zone"_s,
                           u"Launch SubSpace with Zone"_s,
                           u"Launch SubSpace"_s,
                           u"-"_s,
                           u"Download [F5]"_s,
                           u"-"_s,
                           u"Import SubSpace Favorite.lst..."_s,
                           u"Import Continuum Zone.dat..."_s,
                           u"Move up [Ctrl+A]"_s,
                           u"Move down [Ctrl+Z]"_s,
                           u"Remove [Ctrl+R]"_s,
                           u"Remove matching"_s,
                           u"Remove offline zones"_s,
                           u"Find... [Ctrl+F]"_s,
                           u"-"_s,
                           u"Edit Zone..."_s,
                           u"Add Custom Zone..."_s,
                           u"Watch Zone..."_s,
                           u"-"_s,
                           u"Hate List..."_s,
                           u"H.Z.N.P. List..."_s,
                           u"Password List... [F8]"_s,
                           u"Chat Channels List... [F11]"_s}));
    EXPECT_EQ(entriesOf(driver().menu("viewMenu")), (QStringList{u"Status"_s, u"Comment"_s, u"Ping Zones"_s, u"-"_s, u"Zone History... [Ctrl+H]"_s, u"Keep Zone History"_s,
                                                                u"Clear Zone History..."_s}));
    EXPECT_EQ(entriesOf(driver().menu("optionsMenu")),
              (QStringList{u"SubSpace Path..."_s, u"Fonts..."_s, u"Back Color..."_s,
                           u"Fore Color..."_s, u"-"_s, u"Auto download"_s, u"Download Time..."_s,
                           u"Download Pause Time..."_s, u"-"_s, u"Backup Favorite.lst"_s,
                           u"Restore Favorite.lst"_s, u"Edit Favorite.lst"_s, u"-"_s,
                           u"Priority Changer... [F9]"_s, u"Enable Priorities"_s}));
    // The check marks agree with the panes at start: the status log hidden, the comment shown.
    EXPECT_FALSE(driver().action("actionViewStatus")->isChecked());
    EXPECT_TRUE(driver().action("actionViewComment")->isChecked());
    // The three launch entries share one object name, so the driver needs the index to tell them
    // apart.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(driver().action("actionLaunch", i)->objectName(), u"actionLaunch"_s);
    }
    EXPECT_NE(driver().find<QAction>("actionImportFavorites"), nullptr);
    EXPECT_NE(driver().find<QAction>("actionEnablePriorities"), nullptr);
}

TEST_F(MainWindowTest, LaunchEntriesCallOneHandlerWithTheirIndex)
{
    addZones({u"A"_s});
    // The first two launch entries are disabled without a selection, and the driver fails the test
    // on a disabled entry.
    driver().select(0);
    QSignalSpy launches(window.get(), &MainWindow::launchRequested);
    for (int i = 0; i < 3; ++i) {
        driver().trigger("actionLaunch", i);
    }
    ASSERT_EQ(launches.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(launches.at(i).at(0).toInt(), i);
    }
}

TEST_F(MainWindowTest, EditMenuEnablesEntriesByTheSelection)
{
    // One row per situation, with -1 for no selection. The launch flag stands for the first two
    // launch entries and Edit Zone, and the remove flag for Remove and Remove matching, as these
    // change together.
    struct Case
    {
        const char* what;
        int lines;
        int selected;
        bool launch, moveUp, moveDown, remove, removeOffline;
    };
    const Case cases[] = {
        {"empty list", 0, -1, false, false, false, false, false},
        {"nothing selected", 3, -1, false, false, false, false, true},
        {"first of three", 3, 0, true, false, true, true, true},
        {"middle", 3, 1, true, true, true, true, true},
        {"last of three", 3, 2, true, true, false, true, true},
        {"only line", 1, 0, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        // The table is shared by the rows of cases, so each one starts by emptying it.
        window->zones().clear();
        for (int i = 0; i < c.lines; ++i) {
            addZones({u"Zone"_s + QString::number(i)});
        }
        driver().select(c.selected);
        // Opening the menu runs the rules, whether from the bar or as the list's pop-up.
        driver().openMenu("editMenu");
        EXPECT_EQ(driver().action("actionLaunch", 0)->isEnabled(), c.launch) << c.what;
        EXPECT_EQ(driver().action("actionLaunch", 1)->isEnabled(), c.launch) << c.what;
        // The third launch entry starts the game without a zone, so neither the list nor the
        // selection matters to it.
        EXPECT_TRUE(driver().action("actionLaunch", 2)->isEnabled()) << c.what;
        EXPECT_EQ(driver().action("actionMoveUp")->isEnabled(), c.moveUp) << c.what;
        EXPECT_EQ(driver().action("actionMoveDown")->isEnabled(), c.moveDown) << c.what;
        EXPECT_EQ(driver().action("actionRemove")->isEnabled(), c.remove) << c.what;
        EXPECT_EQ(driver().action("actionRemoveMatching")->isEnabled(), c.remove) << c.what;
        EXPECT_EQ(driver().action("actionEditZone")->isEnabled(), c.launch) << c.what;
        // Depends on whether there are zones at all and not on the selection: with three lines and
        // none selected it is enabled while Remove is not.
        EXPECT_EQ(driver().action("actionRemoveOfflineZones")->isEnabled(), c.removeOffline) << c.what;
        EXPECT_TRUE(driver().action("actionAddCustomZone")->isEnabled()) << c.what;
        driver().closeMenu("editMenu");
    }
}

// The entry copies the button's caption when the menu opens. The menu is therefore opened between
// each change of the button and the check; the second round shows that the caption changes back as
// well.
TEST_F(MainWindowTest, DownloadEntryTakesTheButtonsCaption)
{
    driver().downloadButton()->setText(u"Stop download"_s);
    driver().openMenu("editMenu");
    driver().closeMenu("editMenu");
    EXPECT_EQ(driver().action("actionDownload")->text(), u"Stop download"_s);
    driver().downloadButton()->setText(u"Download"_s);
    driver().openMenu("editMenu");
    driver().closeMenu("editMenu");
    EXPECT_EQ(driver().action("actionDownload")->text(), u"Download"_s);
}

TEST_F(MainWindowTest, ShortcutOfADisabledEntryDoesNothing)
{
    addZones({u"A"_s, u"B"_s});
    // The first line cannot move up, so opening the menu now disables the entry and its shortcut
    // along with it.
    driver().select(0);
    driver().openMenu("editMenu");
    driver().closeMenu("editMenu");
    ASSERT_FALSE(driver().action("actionMoveUp")->isEnabled());
    driver().zoneList()->setFocus();
    QTest::keyClick(driver().zoneList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"B"_s}));

    // Enabled by an earlier selection: the command checks its own precondition again.
    driver().select(1);
    driver().openMenu("editMenu");
    driver().closeMenu("editMenu");
    driver().select(0);
    QTest::keyClick(driver().zoneList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"B"_s}));

    driver().select(1);
    QTest::keyClick(driver().zoneList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"B"_s, u"A"_s}));
}

TEST_F(MainWindowTest, CtrlAAndCtrlZMoveZonesOnlyFromTheListAndEditTextElsewhere)
{
    addZones({u"A"_s, u"B"_s, u"C"_s});
    driver().select(1);
    ASSERT_EQ(QApplication::focusWidget(), driver().zoneList()) << "the list has the focus at start";
    // Ctrl+Z takes B one line down and the selection goes with it, which is why Ctrl+A on the next
    // step brings the same zone back to index 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    // The server box: Ctrl+Z takes back what was typed, Ctrl+A selects the whole text.
    QLineEdit* server = driver().directoryServerBox()->lineEdit();
    server->setFocus();
    // The box may already hold a server's name, so the checks are relative to the text found here
    // and not to an empty field.
    const QString before = server->text();
    QTest::keyClicks(server, u"xyz"_s);
    ASSERT_EQ(server->text(), before + u"xyz"_s);
    QTest::keyClick(server, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(server->text(), before);
    QTest::keyClicks(server, u"server.example"_s);
    QTest::keyClick(server, Qt::Key_A, Qt::ControlModifier);
    // The selection must include the text that was there before, not just what was typed.
    EXPECT_EQ(server->selectedText(), before + u"server.example"_s);

    // The comment pane, read-only, still selects all of its text.
    QPlainTextEdit* comment = driver().commentPane();
    comment->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), comment);
    QTest::keyClick(comment, Qt::Key_A, Qt::ControlModifier);
    // B is back at index 1 and still selected, so the pane shows its address. Had Ctrl+A moved a
    // zone instead, no text would be selected here.
    EXPECT_EQ(comment->textCursor().selectedText(), u"[10.0.0.2:5002]"_s);
    // A read-only pane has nothing to undo, but the key still must not get through to the list's
    // Move down. The unchanged order of names below checks that.
    QTest::keyClick(comment, Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"B"_s, u"C"_s})) << "no zone moved";
    EXPECT_EQ(driver().zoneList()->listIndex(), 1);
}

TEST_F(MainWindowTest, AltLettersAndF10OpenTheMenus)
{
    // F10 carries no letter and opens the first menu of the bar, so it shares the expected result
    // of Alt+F.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
    } cases[] = {
        {Qt::Key_F, Qt::AltModifier, "fileMenu"},   {Qt::Key_E, Qt::AltModifier, "editMenu"},
        {Qt::Key_V, Qt::AltModifier, "viewMenu"},   {Qt::Key_O, Qt::AltModifier, "optionsMenu"},
        {Qt::Key_F10, Qt::NoModifier, "fileMenu"},
    };
    for (const auto& c : cases) {
        const QString what = QKeySequence(c.key | c.modifiers).toString();
        // The key goes to whatever has the focus, as a real one would, and not to the menu bar.
        // That is why each pass must end with the focus back on the list.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(QApplication::activePopupWidget(), driver().menu(c.menu)) << qPrintable(what);
        // The first Escape closes the menu, and the second one, sent to the bar, ends its keyboard
        // mode. The assertions that follow stop the test if either is still active, since the next
        // key would then go astray.
        QTest::keyClick(driver().menu(c.menu), Qt::Key_Escape);
        QTest::keyClick(window->menuBar(), Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << qPrintable(what);
        ASSERT_EQ(QApplication::focusWidget(), driver().zoneList()) << qPrintable(what);
    }
    // Alt+A opens no menu but the About box. The driver's record of message boxes must hold this
    // one request, so none of the earlier keys asked for a box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(driver().askedMessageBoxes().size(), 1u);
    EXPECT_TRUE(driver().askedMessageBoxes().front().text.startsWith(u"Zonarium Version"_s));
}

TEST_F(MainWindowTest, OptionsMenuRules)
{
    // The rules of this menu run when it opens, so it is opened once before the entries are read.
    driver().openMenu("optionsMenu");
    driver().closeMenu("optionsMenu");
    EXPECT_FALSE(driver().action("actionEditFavorites")->isEnabled())
        << "no program to open files with";
    EXPECT_FALSE(driver().action("actionEnablePriorities")->isChecked());

    // The fake now finds xdg-open, which is what allows Favorite.lst to be edited. The option is
    // set directly, so the check mark can only come from the rules at the next opening.
    fakes.programs->addProgram(u"xdg-open"_s, u"/usr/bin/xdg-open"_s);
    window->options().enablePriorities = true;
    driver().openMenu("optionsMenu");
    EXPECT_TRUE(driver().action("actionEditFavorites")->isEnabled());
    EXPECT_TRUE(driver().action("actionEnablePriorities")->isChecked());
}

TEST_F(MainWindowTest, AboutBox)
{
    driver().trigger("actionAbout");
    // Asserted and not just expected, because front() on an empty record would be undefined.
    ASSERT_EQ(driver().askedMessageBoxes().size(), 1u);
    const MsgBoxRequest& box = driver().askedMessageBoxes().front();
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    const QStringList lines = box.text.split(u'\n');
    // Guards the three indexes below. The wording of the second and third line is left open; they
    // only have to contain something.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"Zonarium Version 7"_s);
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_FALSE(lines[2].isEmpty());
}

TEST_F(MainWindowTest, EveryCloseRunsTheUnloadOnceAndEndsWithStatusZero)
{
    QSignalSpy unloaded(window.get(), &MainWindow::unloaded);
    driver().trigger("actionExit");
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(window->isVisible());
    // Comparing the whole record checks two things at once: quitting was asked for a single time,
    // and with status 0.
    EXPECT_EQ(*fakes.quitCalls, std::vector<int>{0});
    // A further close of the window that is already closed must not run the unload again.
    window->close();
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(MainWindowTest, CloseWhileAModalDialogIsOpenIsNotRefused)
{
    QSignalSpy unloaded(window.get(), &MainWindow::unloaded);
    QDialog dialog(window.get());
    bool closedWhileModal = false;
    // exec() blocks until the dialog ends, so the close has to come from inside its event loop. A
    // zero timer set beforehand runs as soon as that loop starts.
    QTimer::singleShot(0, &dialog, [&] {
        // Records that the dialog was really modal at that moment; otherwise the test could pass
        // without having tried the case.
        closedWhileModal = QApplication::activeModalWidget() == &dialog;
        window->close();
        // Ends exec(). Without it the test would wait for a dialog that nobody answers.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(closedWhileModal);
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(*fakes.quitCalls, std::vector<int>{0});
}

TEST_F(MainWindowTest, StatusLinesCarryTheTimeAndShowTheNewest)
{
    driver().trigger("actionViewStatus");
    // The fake clock makes the time in front of each message predictable, so the whole line can be
    // compared.
    fakes.clock->set(QDateTime(QDate(2026, 1, 2), QTime(10, 15, 32)));
    // A hundred lines are far more than the pane can show, so the newest is visible only if the
    // log scrolled to it.
    for (int i = 0; i < 100; ++i) {
        window->appendStatus(u"message "_s + QString::number(i));
    }
    ASSERT_EQ(driver().statusLog()->count(), 100);
    EXPECT_EQ(driver().statusLog()->text(99), statusTimeText(QTime(10, 15, 32)) + u" message 99"_s);
    const QRect newest = driver().statusLog()->lineRect(99);
    EXPECT_TRUE(driver().statusLog()->viewport()->rect().intersects(newest));
}

TEST_F(MainWindowTest, FullTableAddsNothingAndSaysSo)
{
    ZoneRecord zone;
    // The port alone makes the records distinct. It runs from 0 to 29999, which fits into 16 bits.
    for (int i = 0; i < ZoneTable::Capacity; ++i) {
        zone.port = static_cast<quint16>(i);
        // Filling goes straight to the table. Only the extra zone below goes through appendZone,
        // which also writes the message to the status log.
        window->zones().append(zone);
    }
    // Port 60000 is not among those used above, so the zone can only be turned away because the
    // table is full and not as a duplicate.
    zone.port = 60000;
    EXPECT_EQ(window->appendZone(zone), std::nullopt);
    EXPECT_EQ(window->zones().count(), ZoneTable::Capacity);
    EXPECT_EQ(driver().zoneList()->lineCount(), ZoneTable::Capacity);
    ASSERT_EQ(driver().statusLog()->count(), 1);
    EXPECT_TRUE(driver().statusLog()->text(0).endsWith(u" Zone list is full (30000 zones)"_s));
    // The last of 30000 lines can be scrolled to.
    driver().zoneList()->setTopIndex(ZoneTable::Capacity - 1);
    // The list may stop scrolling once its last line reaches the bottom, so the top index stays
    // below 29999 by about the number of lines on screen. A margin of 100 lines allows for that.
    EXPECT_GT(driver().zoneList()->topIndex(), ZoneTable::Capacity - 100);
}

TEST_F(MainWindowTest, FillListRebuildsLinesAndClearsTheSelection)
{
    addZones({u"+Alpha"_s, u"Beta"_s});
    // A line is selected first, so that the empty selection and comment after the refill are a
    // real change.
    driver().select(1);
    ASSERT_FALSE(driver().comment().isEmpty());
    window->refillZoneList();
    EXPECT_EQ(driver().zoneList()->listIndex(), std::nullopt);
    EXPECT_TRUE(driver().comment().isEmpty());
    EXPECT_EQ(driver().listLines(), (QStringList{u" 1\tAlpha"_s, u" ---\tBeta"_s}));
    // The plus sign gave Alpha one player, so it counts as online and its line shows 1. Beta has
    // no count, shows --- and is counted only in the total.
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 1 online, 2 total zones"_s);
}
