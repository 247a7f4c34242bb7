// Three of the window's feature objects without the window: the per-zone windows, the
// priorities' commands and the selected zone's history below the comment pane.
#include "app/MainWindowUi.h"
#include "app/PerZoneListWindows.h"
#include "app/PriorityCommands.h"
#include "app/ZoneHistoryViews.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"
#include "core/PerZoneTables.h"
#include "history/HistoryKeeper.h"
#include "historyview/HistoryPlot.h"
#include "historyview/ZoneHistoryWindow.h"
#include "priorities/PrioritySwitching.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProcessPriorities.h"
#include "support/TempFolder.h"
#include "zonelists/ChatChannelsWindow.h"
#include "zonelists/PasswordListWindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

TEST(WindowFeatures, PerZoneListWindowsOpenOneOfEachOverTheTablesAndBringItBack)
{
    PerZoneTables tables;
    tables.zonePasswords(tables.appendZonePassword().value()).zoneName = u"Alpha"_s;
    QWidget owner;
    auto* windows = new PerZoneListWindows(tables, &owner);

    windows->showPasswordList();
    windows->showPasswordList();
    // The search covers the owner's children, so a second window made by the repeated call would
    // be counted here as well.
    const QList<PasswordListWindow*> passwords = owner.findChildren<PasswordListWindow*>();
    ASSERT_EQ(passwords.size(), 1) << "asked again, the open one comes to the front";
    EXPECT_TRUE(passwords.first()->isVisible());
    const auto* rows = passwords.first()->findChild<QListWidget*>(u"zoneList"_s);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->item(1)->text(), u"Alpha"_s) << "the tables themselves, not a copy";

    windows->showChatChannelsList();
    EXPECT_EQ(owner.findChildren<ChatChannelsWindow*>().size(), 1);

    // Deleting the window takes it off the owner's list of children at once, so the one counted
    // below can only be the new one. The feature object has to notice that its window is gone; a
    // pointer kept from before would dangle.
    delete passwords.first();
    windows->showPasswordList();
    EXPECT_EQ(owner.findChildren<PasswordListWindow*>().size(), 1) << "a closed one is made anew";
}

TEST(WindowFeatures, PriorityCommandsTurnTheSwitchingOnAndOffAndApplyTheDialogsChoice)
{
    test::FakeProcessPriorities processes;
    test::FakeClock clock;
    test::FakeMessageBoxes boxes;
    QWidget window;
    PrioritySwitching switching(
        processes, clock, [](const PrioritySwitcher::StyleReply&) {}, &window);
    ProgramOptions options;
    PriorityCommands commands(switching, options, processes, boxes, &window);
    // The timer is found by its object name among the window's children, so both the name and the
    // parent have to stay as they are for this test to reach it.
    auto* timer = window.findChild<QTimer*>(u"priorityTimer"_s);
    ASSERT_NE(timer, nullptr);

    // The first toggle is expected to switch on, so a fresh ProgramOptions has to start with
    // priorities off. Option and timer are checked together because each toggle must move both.
    commands.toggleEnabled();
    EXPECT_TRUE(options.enablePriorities);
    EXPECT_TRUE(timer->isActive());
    commands.toggleEnabled();
    EXPECT_FALSE(options.enablePriorities);
    EXPECT_FALSE(timer->isActive());

    // The dialog's OK hands its classes and its switch to the options and the switching.
    options.enablePriorities = true;
    // Queued before showDialog, which doesn't return until the dialog is closed; the zero timer
    // fires inside the dialog's own event loop and clicks OK from there.
    QTimer::singleShot(0, &window, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(u"okButton"_s)->click();
    });
    commands.showDialog();
    // The second toggle stopped the timer and assigning the option starts nothing, so a timer
    // running here was started by the dialog's OK.
    EXPECT_TRUE(timer->isActive()) << "enabled in the options the dialog was given";
}

TEST(WindowFeatures, ZoneHistoryViewsShowTheSelectedZonesDayAndOneHistoryWindow)
{
    // Declared before the history so that it is destroyed after it: the database file lies in this
    // folder.
    test::TempFolder folder;
    test::FakeClock clock;
    HistoryKeeper history(folder.file(u"history.sqlite"_s), clock);
    history.setKeeping(true);
    history.downloadCounts({ZoneCount{u"10.0.0.1"_s, 5000, u"Alpha"_s, 12}});
    // The count isn't readable at once, so events are processed in slices of up to 20 ms until it
    // is, for ten seconds at most. The reader may still be null and is tested before it is used.
    // Running out of time doesn't fail here; the plot's check further down would.
    const QDeadlineTimer stored(10000);
    while ((history.reader() == nullptr ||
            history.reader()->lastDay(u"10.0.0.1"_s, 5000, clock.now()).isEmpty()) &&
           !stored.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    ZoneTable zones;
    zones.append({u"10.0.0.1"_s, 5000, u"Alpha"_s, {}, PlayerCount(12), true});
    zones.append({u"10.0.0.2"_s, 5000, u"Beta"_s, {}, PlayerCount(3), true});
    ZoneListModel model(zones);
    QWidget window;
    // Only the widgets this feature works with are filled in, and they have to be there before
    // ZoneHistoryViews is constructed. The day plot isn't among them: the constructor puts it into
    // ui, as the assertion after it checks.
    MainWindowUi ui;
    ui.zoneList = new ZoneListView(&window);
    ui.zoneList->setModel(&model);
    ui.commentArea = new QWidget(&window);
    ui.commentPane = new QPlainTextEdit(ui.commentArea);
    ui.actionKeepHistory = new QAction(&window);
    ui.actionKeepHistory->setCheckable(true);
    ui.actionKeepHistory->setChecked(true);
    ZoneHistoryViews views(history, zones, clock, ui, &window);
    ASSERT_NE(ui.dayPlot, nullptr);

    ui.zoneList->setListIndex(0);
    views.update(true);
    // isHidden() is asked rather than isVisible(), because the window itself is never shown and
    // isVisible() would be false for both zones.
    EXPECT_FALSE(ui.dayPlot->isHidden()) << "Alpha has a count in the last day";
    ui.zoneList->setListIndex(1);
    views.update(false);
    EXPECT_TRUE(ui.dayPlot->isHidden()) << "Beta has none";

    views.showWindow();
    views.showWindow();
    EXPECT_EQ(window.findChildren<ZoneHistoryWindow*>().size(), 1);
    history.finish();
}
