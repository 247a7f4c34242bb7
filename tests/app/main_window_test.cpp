#include "MainWindowFixture.h"

#include "app/StatusLogView.h"
#include "app/StatusTime.h"

#include <QComboBox>
#include <QDialog>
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
        QString entry = action->text();
        if (!action->shortcut().isEmpty()) {
            entry += u" ["_s + action->shortcut().toString() + u']';
        }
        entries << entry;
    }
    return entries;
}

} // namespace

using MainWindow = MainWindowFixture;

TEST(MainWindowDesign, ControlsAtTheirDesignPlacesBeforeTheFirstResize)
{
    test::TestPlatform fakes;
    frmZonarium window(fakes.make());
    test::MainWindowDriver driver(window, fakes);
    const struct
    {
        const char* name;
        QRect twips;
    } controls[] = {
        {"cmbDirectoryServer", {30, 45, 2895, 315}}, {"chkDownload", {2985, 45, 1560, 315}},
        {"chkAutoDownload", {4605, 45, 420, 315}},   {"lstZones", {30, 420, 6210, 2940}},
        {"txtComment", {30, 3420, 5880, 780}},       {"lstStatus", {30, 4440, 4020, 450}},
    };
    for (const auto& control : controls) {
        const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr) << control.name;
        const QRect& t = control.twips;
        EXPECT_EQ(widget->geometry(), QRect(qRound(t.x() / 15.0), qRound(t.y() / 15.0),
                                            qRound(t.width() / 15.0), qRound(t.height() / 15.0)))
            << control.name;
    }
    EXPECT_EQ(window.size(), QSize(6780 / 15, 9060 / 15));
    EXPECT_EQ(driver.chkDownload()->text(), u"Download"_s);
    EXPECT_TRUE(driver.chkDownload()->isCheckable());
    EXPECT_EQ(driver.chkAutoDownload()->toolTip(), u"Auto download"_s);
    EXPECT_FALSE(driver.chkAutoDownload()->icon().isNull());
    EXPECT_TRUE(driver.cmbDirectoryServer()->isEditable());
    EXPECT_EQ(driver.cmbDirectoryServer()->currentIndex(), -1);
    EXPECT_NE(window.findChild<QTimer*>(u"tmrAutoDownload"_s), nullptr);
    EXPECT_NE(window.findChild<QTimer*>(u"tmrChangePriorities"_s), nullptr);
}

TEST_F(MainWindow, StartsWithItsControlsSetAndAnEmptyList)
{
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 0 online, 0 total zones"_s);
    EXPECT_TRUE(driver().txtComment()->isReadOnly());
    EXPECT_EQ(driver().txtComment()->palette().color(QPalette::Base),
              driver().txtComment()->palette().color(QPalette::Button));
    EXPECT_EQ(driver().timer("tmrAutoDownload")->interval(), 1000);
    EXPECT_EQ(driver().timer("tmrChangePriorities")->interval(), 1000);
    EXPECT_FALSE(driver().timer("tmrAutoDownload")->isActive());
    EXPECT_FALSE(driver().timer("tmrChangePriorities")->isActive());
    EXPECT_EQ(driver().lstZones()->lineCount(), 0);
    EXPECT_EQ(window->HaveZone(u"10.0.0.1"_s, 5000), 0);
    EXPECT_TRUE(driver().txtComment()->isVisible());
    EXPECT_FALSE(driver().lstStatus()->isVisible());
}

TEST_F(MainWindow, MenuTreeInOrderWithCaptionsAndShortcuts)
{
    QStringList bar;
    for (const QAction* action : window->menuBar()->actions()) {
        bar << action->text();
    }
    EXPECT_EQ(bar, (QStringList{u"File"_s, u"Edit"_s, u"View"_s, u"Options"_s, u"About..."_s}));
    EXPECT_EQ(entriesOf(driver().menu("mnuFile")),
              (QStringList{u"Default Settings"_s, u"Load Settings"_s, u"Save Settings"_s,
                           u"Edit INI File..."_s, u"File Comment..."_s, u"-"_s, u"Exit"_s}));
    EXPECT_EQ(entriesOf(driver().menu("mnuEdit")),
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
                           u"-"_s,
                           u"Edit Zone..."_s,
                           u"Add Custom Zone..."_s,
                           u"-"_s,
                           u"Hate List..."_s,
                           u"H.Z.N.P. List..."_s,
                           u"Password List... [F8]"_s,
                           u"Chat Channels List... [F11]"_s}));
    EXPECT_EQ(entriesOf(driver().menu("mnuView")), (QStringList{u"Status"_s, u"Comment"_s}));
    EXPECT_EQ(entriesOf(driver().menu("mnuOptions")),
              (QStringList{u"SubSpace Path..."_s, u"Fonts..."_s, u"Back Color..."_s,
                           u"Fore Color..."_s, u"-"_s, u"Auto download"_s, u"Download Time..."_s,
                           u"Download Pause Time..."_s, u"-"_s, u"Backup Favorite.lst"_s,
                           u"Restore Favorite.lst"_s, u"Edit Favorite.lst"_s, u"-"_s,
                           u"Priority Changer... [F9]"_s, u"Enable Priorities"_s}));
    EXPECT_FALSE(driver().action("mnuViewStatus")->isChecked());
    EXPECT_TRUE(driver().action("mnuViewComment")->isChecked());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(driver().action("mnuLaunchSubSpace", i)->objectName(), u"mnuLaunchSubSpace"_s);
    }
    EXPECT_NE(driver().find<QAction>("ImportSubSpaceFavoriteLst"), nullptr);
    EXPECT_NE(driver().find<QAction>("mnuEnablePriorities"), nullptr);
}

TEST_F(MainWindow, LaunchEntriesCallOneHandlerWithTheirIndex)
{
    addZones({u"A"_s});
    driver().select(0);
    QSignalSpy launches(window.get(), &frmZonarium::launchRequested);
    for (int i = 0; i < 3; ++i) {
        driver().trigger("mnuLaunchSubSpace", i);
    }
    ASSERT_EQ(launches.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(launches.at(i).at(0).toInt(), i);
    }
}

TEST_F(MainWindow, EditMenuEnablesEntriesByTheSelection)
{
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
        window->zones().clear();
        for (int i = 0; i < c.lines; ++i) {
            addZones({u"Zone"_s + QString::number(i)});
        }
        driver().select(c.selected);
        // Opening the menu runs the rules, whether from the bar or as the list's pop-up.
        driver().openMenu("mnuEdit");
        EXPECT_EQ(driver().action("mnuLaunchSubSpace", 0)->isEnabled(), c.launch) << c.what;
        EXPECT_EQ(driver().action("mnuLaunchSubSpace", 1)->isEnabled(), c.launch) << c.what;
        EXPECT_TRUE(driver().action("mnuLaunchSubSpace", 2)->isEnabled()) << c.what;
        EXPECT_EQ(driver().action("mnuMoveUp")->isEnabled(), c.moveUp) << c.what;
        EXPECT_EQ(driver().action("mnuMoveDown")->isEnabled(), c.moveDown) << c.what;
        EXPECT_EQ(driver().action("mnuRemove")->isEnabled(), c.remove) << c.what;
        EXPECT_EQ(driver().action("mnuRemoveMatching")->isEnabled(), c.remove) << c.what;
        EXPECT_EQ(driver().action("mnuEditZone")->isEnabled(), c.launch) << c.what;
        EXPECT_EQ(driver().action("mnuRemoveOfflineZones")->isEnabled(), c.removeOffline) << c.what;
        EXPECT_TRUE(driver().action("mnuAddCustomZone")->isEnabled()) << c.what;
        driver().closeMenu("mnuEdit");
    }
}

TEST_F(MainWindow, DownloadEntryTakesTheButtonsCaption)
{
    driver().chkDownload()->setText(u"Stop download"_s);
    driver().openMenu("mnuEdit");
    driver().closeMenu("mnuEdit");
    EXPECT_EQ(driver().action("mnuDownload")->text(), u"Stop download"_s);
    driver().chkDownload()->setText(u"Download"_s);
    driver().openMenu("mnuEdit");
    driver().closeMenu("mnuEdit");
    EXPECT_EQ(driver().action("mnuDownload")->text(), u"Download"_s);
}

TEST_F(MainWindow, ShortcutOfADisabledEntryDoesNothing)
{
    addZones({u"A"_s, u"B"_s});
    driver().select(0);
    driver().openMenu("mnuEdit");
    driver().closeMenu("mnuEdit");
    ASSERT_FALSE(driver().action("mnuMoveUp")->isEnabled());
    driver().lstZones()->setFocus();
    QTest::keyClick(driver().lstZones(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"B"_s}));

    // Enabled by an earlier selection: the command checks its own precondition again.
    driver().select(1);
    driver().openMenu("mnuEdit");
    driver().closeMenu("mnuEdit");
    driver().select(0);
    QTest::keyClick(driver().lstZones(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"B"_s}));

    driver().select(1);
    QTest::keyClick(driver().lstZones(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"B"_s, u"A"_s}));
}

TEST_F(MainWindow, MenuShortcutsWinOverTheServerFieldsKeys)
{
    addZones({u"A"_s, u"B"_s});
    driver().select(1);
    driver().cmbDirectoryServer()->setFocus();
    QTest::keyClick(driver().cmbDirectoryServer()->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"B"_s, u"A"_s}));
}

TEST_F(MainWindow, OptionsMenuRules)
{
    driver().openMenu("mnuOptions");
    driver().closeMenu("mnuOptions");
    EXPECT_FALSE(driver().action("mnuEditFavoritelst")->isEnabled())
        << "no program to open files with";
    EXPECT_FALSE(driver().action("mnuEnablePriorities")->isChecked());

    fakes.programs->addProgram(u"xdg-open"_s, u"/usr/bin/xdg-open"_s);
    window->options().EnablePriorities = true;
    driver().openMenu("mnuOptions");
    EXPECT_TRUE(driver().action("mnuEditFavoritelst")->isEnabled());
    EXPECT_TRUE(driver().action("mnuEnablePriorities")->isChecked());
}

TEST_F(MainWindow, AboutBox)
{
    driver().trigger("mnuAbout");
    ASSERT_EQ(driver().askedMessageBoxes().size(), 1u);
    const MsgBoxRequest& box = driver().askedMessageBoxes().front();
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    const QStringList lines = box.text.split(u'\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"Zonarium Version 7"_s);
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_FALSE(lines[2].isEmpty());
}

TEST_F(MainWindow, EveryCloseRunsTheUnloadOnceAndEndsWithStatusZero)
{
    QSignalSpy unloaded(window.get(), &frmZonarium::unloaded);
    driver().trigger("mnuExit");
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(*fakes.quitCalls, std::vector<int>{0});
    window->close();
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(MainWindow, CloseWhileAModalDialogIsOpenIsNotRefused)
{
    QSignalSpy unloaded(window.get(), &frmZonarium::unloaded);
    QDialog dialog(window.get());
    bool closedWhileModal = false;
    QTimer::singleShot(0, &dialog, [&] {
        closedWhileModal = QApplication::activeModalWidget() == &dialog;
        window->close();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(closedWhileModal);
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(*fakes.quitCalls, std::vector<int>{0});
}

TEST_F(MainWindow, StatusLinesCarryTheTimeAndShowTheNewest)
{
    driver().trigger("mnuViewStatus");
    fakes.clock->set(QDateTime(QDate(2026, 1, 2), QTime(10, 15, 32)));
    for (int i = 0; i < 100; ++i) {
        window->AddStatus(u"message "_s + QString::number(i));
    }
    ASSERT_EQ(driver().lstStatus()->count(), 100);
    EXPECT_EQ(driver().lstStatus()->text(99), StatusTimeText(QTime(10, 15, 32)) + u" message 99"_s);
    const QRect newest = driver().lstStatus()->lineRect(99);
    EXPECT_TRUE(driver().lstStatus()->viewport()->rect().intersects(newest));
}

TEST_F(MainWindow, FullTableAddsNothingAndSaysSo)
{
    ZoneRecord zone;
    for (int i = 0; i < ZoneTable::Capacity; ++i) {
        zone.Port = static_cast<quint16>(i);
        window->zones().append(zone);
    }
    zone.Port = 60000;
    EXPECT_EQ(window->AppendZone(zone), 0);
    EXPECT_EQ(window->zones().ZoneCount(), ZoneTable::Capacity);
    EXPECT_EQ(driver().lstZones()->lineCount(), ZoneTable::Capacity);
    ASSERT_EQ(driver().lstStatus()->count(), 1);
    EXPECT_TRUE(driver().lstStatus()->text(0).endsWith(u" Zone list is full (30000 zones)"_s));
    // The last of 30000 lines can be scrolled to.
    driver().lstZones()->setTopIndex(ZoneTable::Capacity - 1);
    EXPECT_GT(driver().lstZones()->topIndex(), ZoneTable::Capacity - 100);
}

TEST_F(MainWindow, FillListRebuildsLinesAndClearsTheSelection)
{
    addZones({u"+Alpha"_s, u"Beta"_s});
    driver().select(1);
    ASSERT_FALSE(driver().comment().isEmpty());
    window->FilllstZones();
    EXPECT_EQ(driver().lstZones()->listIndex(), -1);
    EXPECT_TRUE(driver().comment().isEmpty());
    EXPECT_EQ(driver().listLines(), (QStringList{u" 1\tAlpha"_s, u" ---\tBeta"_s}));
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 1 online, 2 total zones"_s);
}

TEST_F(MainWindow, ViewEntriesToggleAndLayOutAtOnce)
{
    const int zonesHeight = window->layoutTwips().lstZones.height;
    driver().trigger("mnuViewComment");
    EXPECT_FALSE(driver().action("mnuViewComment")->isChecked());
    EXPECT_FALSE(driver().txtComment()->isVisible());
    EXPECT_EQ(window->layoutTwips().lstZones.height, zonesHeight + 780 + 30);

    driver().trigger("mnuViewStatus");
    EXPECT_TRUE(driver().action("mnuViewStatus")->isChecked());
    EXPECT_TRUE(driver().lstStatus()->isVisible());
    EXPECT_EQ(window->layoutTwips().lstZones.height, zonesHeight + 780 + 30 - 450 - 30);
    EXPECT_EQ(driver().lstZones()->height() * 15, window->layoutTwips().lstZones.height)
        << "applied to the widget";
}

TEST_F(MainWindow, ResizingLaysOutInTwips)
{
    window->centralWidget()->resize(444, 533);
    const MainLayout& layout = window->layoutTwips();
    EXPECT_EQ(layout.chkAutoDownload.left, 6210);
    EXPECT_EQ(layout.lstStatus.top, 7995 - 30 - 450);
    EXPECT_EQ(driver().chkAutoDownload()->geometry(), QRect(414, 3, 28, 21));
    EXPECT_EQ(driver().lstZones()->geometry(),
              QRect(2, 28, 440, (7995 - 30 - 780 - 30 - 420) / 15));
}
