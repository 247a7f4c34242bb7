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
    EXPECT_EQ(window.chkDownload->text(), u"Download"_s);
    EXPECT_TRUE(window.chkDownload->isCheckable());
    EXPECT_EQ(window.chkAutoDownload->toolTip(), u"Auto download"_s);
    EXPECT_FALSE(window.chkAutoDownload->icon().isNull());
    EXPECT_TRUE(window.cmbDirectoryServer->isEditable());
    EXPECT_EQ(window.cmbDirectoryServer->currentIndex(), -1);
    EXPECT_NE(window.findChild<QTimer*>(u"tmrAutoDownload"_s), nullptr);
    EXPECT_NE(window.findChild<QTimer*>(u"tmrChangePriorities"_s), nullptr);
}

TEST_F(MainWindow, StartsWithItsControlsSetAndAnEmptyList)
{
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 0 online, 0 total zones"_s);
    EXPECT_TRUE(window->txtComment->isReadOnly());
    EXPECT_EQ(window->txtComment->palette().color(QPalette::Base),
              window->txtComment->palette().color(QPalette::Button));
    EXPECT_EQ(window->tmrAutoDownload->interval(), 1000);
    EXPECT_EQ(window->tmrChangePriorities->interval(), 1000);
    EXPECT_FALSE(window->tmrAutoDownload->isActive());
    EXPECT_FALSE(window->tmrChangePriorities->isActive());
    EXPECT_EQ(window->lstZones->lineCount(), 0);
    EXPECT_EQ(window->HaveZone(u"10.0.0.1"_s, 5000), 0);
    EXPECT_TRUE(window->txtComment->isVisible());
    EXPECT_FALSE(window->lstStatus->isVisible());
}

TEST_F(MainWindow, MenuTreeInOrderWithCaptionsAndShortcuts)
{
    QStringList bar;
    for (const QAction* action : window->menuBar()->actions()) {
        bar << action->text();
    }
    EXPECT_EQ(bar, (QStringList{u"File"_s, u"Edit"_s, u"View"_s, u"Options"_s, u"About..."_s}));
    EXPECT_EQ(entriesOf(window->mnuFile),
              (QStringList{u"Default Settings"_s, u"Load Settings"_s, u"Save Settings"_s,
                           u"Edit INI File..."_s, u"File Comment..."_s, u"-"_s, u"Exit"_s}));
    EXPECT_EQ(entriesOf(window->mnuEdit), (QStringList{u"Launch SubSpace && go to Zone"_s,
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
    EXPECT_EQ(entriesOf(window->mnuView), (QStringList{u"Status"_s, u"Comment"_s}));
    EXPECT_EQ(entriesOf(window->mnuOptions),
              (QStringList{u"SubSpace Path..."_s, u"Fonts..."_s, u"Back Color..."_s,
                           u"Fore Color..."_s, u"-"_s, u"Auto download"_s, u"Download Time..."_s,
                           u"Download Pause Time..."_s, u"-"_s, u"Backup Favorite.lst"_s,
                           u"Restore Favorite.lst"_s, u"Edit Favorite.lst"_s, u"-"_s,
                           u"Priority Changer... [F9]"_s, u"Enable Priorities"_s}));
    EXPECT_FALSE(window->mnuViewStatus->isChecked());
    EXPECT_TRUE(window->mnuViewComment->isChecked());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window->mnuLaunchSubSpace[static_cast<std::size_t>(i)]->objectName(),
                  u"mnuLaunchSubSpace"_s);
    }
    EXPECT_NE(window->findChild<QAction*>(u"ImportSubSpaceFavoriteLst"_s), nullptr);
    EXPECT_NE(window->findChild<QAction*>(u"mnuEnablePriorities"_s), nullptr);
}

TEST_F(MainWindow, LaunchEntriesCallOneHandlerWithTheirIndex)
{
    QSignalSpy launches(window.get(), &frmZonarium::launchRequested);
    for (QAction* entry : window->mnuLaunchSubSpace) {
        entry->trigger();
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
        window->lstZones->setListIndex(c.selected);
        // Opening the menu runs the rules, whether from the bar or as the list's pop-up.
        window->mnuEdit->popup(window->mapToGlobal(QPoint(10, 10)));
        EXPECT_EQ(window->mnuLaunchSubSpace[0]->isEnabled(), c.launch) << c.what;
        EXPECT_EQ(window->mnuLaunchSubSpace[1]->isEnabled(), c.launch) << c.what;
        EXPECT_TRUE(window->mnuLaunchSubSpace[2]->isEnabled()) << c.what;
        EXPECT_EQ(window->mnuMoveUp->isEnabled(), c.moveUp) << c.what;
        EXPECT_EQ(window->mnuMoveDown->isEnabled(), c.moveDown) << c.what;
        EXPECT_EQ(window->mnuRemove->isEnabled(), c.remove) << c.what;
        EXPECT_EQ(window->mnuRemoveMatching->isEnabled(), c.remove) << c.what;
        EXPECT_EQ(window->mnuEditZone->isEnabled(), c.launch) << c.what;
        EXPECT_EQ(window->mnuRemoveOfflineZones->isEnabled(), c.removeOffline) << c.what;
        EXPECT_TRUE(window->mnuAddCustomZone->isEnabled()) << c.what;
        window->mnuEdit->hide();
    }
}

TEST_F(MainWindow, DownloadEntryTakesTheButtonsCaption)
{
    window->chkDownload->setText(u"Stop download"_s);
    window->mnuEdit_Click();
    EXPECT_EQ(window->mnuDownload->text(), u"Stop download"_s);
    window->chkDownload->setText(u"Download"_s);
    window->mnuEdit_Click();
    EXPECT_EQ(window->mnuDownload->text(), u"Download"_s);
}

TEST_F(MainWindow, ShortcutOfADisabledEntryDoesNothing)
{
    addZones({u"A"_s, u"B"_s});
    window->lstZones->setListIndex(0);
    window->mnuEdit_Click();
    ASSERT_FALSE(window->mnuMoveUp->isEnabled());
    window->lstZones->setFocus();
    QTest::keyClick(window->lstZones, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{u"A"_s, u"B"_s}));

    // Enabled by an earlier selection: the command checks its own precondition again.
    window->lstZones->setListIndex(1);
    window->mnuEdit_Click();
    window->lstZones->setListIndex(0);
    QTest::keyClick(window->lstZones, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{u"A"_s, u"B"_s}));

    window->lstZones->setListIndex(1);
    QTest::keyClick(window->lstZones, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{u"B"_s, u"A"_s}));
}

TEST_F(MainWindow, MenuShortcutsWinOverTheServerFieldsKeys)
{
    addZones({u"A"_s, u"B"_s});
    window->lstZones->setListIndex(1);
    window->cmbDirectoryServer->setFocus();
    QTest::keyClick(window->cmbDirectoryServer->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{u"B"_s, u"A"_s}));
}

TEST_F(MainWindow, OptionsMenuRules)
{
    window->mnuOptions_Click();
    EXPECT_FALSE(window->mnuEditFavoritelst->isEnabled()) << "no program to open files with";
    EXPECT_FALSE(window->mnuEnablePriorities->isChecked());

    fakes.programs->addProgram(u"xdg-open"_s, u"/usr/bin/xdg-open"_s);
    window->options().EnablePriorities = true;
    window->mnuOptions->popup(window->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(window->mnuEditFavoritelst->isEnabled());
    EXPECT_TRUE(window->mnuEnablePriorities->isChecked());
}

TEST_F(MainWindow, AboutBox)
{
    window->mnuAbout->trigger();
    ASSERT_EQ(fakes.messageBoxes->asked().size(), 1u);
    const MsgBoxRequest& box = fakes.messageBoxes->asked().front();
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
    window->mnuExit->trigger();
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
    window->mnuViewStatus->trigger();
    fakes.clock->set(QDateTime(QDate(2026, 1, 2), QTime(10, 15, 32)));
    for (int i = 0; i < 100; ++i) {
        window->AddStatus(u"message "_s + QString::number(i));
    }
    ASSERT_EQ(window->lstStatus->count(), 100);
    EXPECT_EQ(window->lstStatus->text(99), StatusTimeText(QTime(10, 15, 32)) + u" message 99"_s);
    const QRect newest = window->lstStatus->lineRect(99);
    EXPECT_TRUE(window->lstStatus->viewport()->rect().intersects(newest));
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
    EXPECT_EQ(window->lstZones->lineCount(), ZoneTable::Capacity);
    ASSERT_EQ(window->lstStatus->count(), 1);
    EXPECT_TRUE(window->lstStatus->text(0).endsWith(u" Zone list is full (30000 zones)"_s));
    // The last of 30000 lines can be scrolled to.
    window->lstZones->setTopIndex(ZoneTable::Capacity - 1);
    EXPECT_GT(window->lstZones->topIndex(), ZoneTable::Capacity - 100);
}

TEST_F(MainWindow, FillListRebuildsLinesAndClearsTheSelection)
{
    addZones({u"+Alpha"_s, u"Beta"_s});
    window->lstZones->setListIndex(1);
    ASSERT_FALSE(window->txtComment->toPlainText().isEmpty());
    window->FilllstZones();
    EXPECT_EQ(window->lstZones->listIndex(), -1);
    EXPECT_TRUE(window->txtComment->toPlainText().isEmpty());
    EXPECT_EQ(listLines(), (QStringList{u" 1\tAlpha"_s, u" ---\tBeta"_s}));
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 1 online, 2 total zones"_s);
}

TEST_F(MainWindow, ViewEntriesToggleAndLayOutAtOnce)
{
    const int zonesHeight = window->layoutTwips().lstZones.height;
    window->mnuViewComment->trigger();
    EXPECT_FALSE(window->mnuViewComment->isChecked());
    EXPECT_FALSE(window->txtComment->isVisible());
    EXPECT_EQ(window->layoutTwips().lstZones.height, zonesHeight + 780 + 30);

    window->mnuViewStatus_Click();
    EXPECT_TRUE(window->mnuViewStatus->isChecked());
    EXPECT_TRUE(window->lstStatus->isVisible());
    EXPECT_EQ(window->layoutTwips().lstZones.height, zonesHeight + 780 + 30 - 450 - 30);
    EXPECT_EQ(window->lstZones->height() * 15, window->layoutTwips().lstZones.height)
        << "applied to the widget";
}

TEST_F(MainWindow, ResizingLaysOutInTwips)
{
    window->centralWidget()->resize(444, 533);
    const MainLayout& layout = window->layoutTwips();
    EXPECT_EQ(layout.chkAutoDownload.left, 6210);
    EXPECT_EQ(layout.lstStatus.top, 7995 - 30 - 450);
    EXPECT_EQ(window->chkAutoDownload->geometry(), QRect(414, 3, 28, 21));
    EXPECT_EQ(window->lstZones->geometry(), QRect(2, 28, 440, (7995 - 30 - 780 - 30 - 420) / 15));
}
