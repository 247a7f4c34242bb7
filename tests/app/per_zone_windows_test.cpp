// The Edit menu's per-zone windows: modeless, one of each at a time, editing the window's
// tables in place, and saying in the main window's status log when a table is full.
#include "MainWindowFixture.h"

#include "zonelists/ChatChannelsWindow.h"
#include "zonelists/PasswordListWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace zonarium;
using PerZoneWindows = zonarium::test::MainWindowFixture;

namespace {

template <typename Window>
void oneAtATimeAndModeless(test::MainWindowDriver& driver, MainWindow& main, const char* entry)
{
    driver.trigger(entry);
    driver.trigger(entry);
    ASSERT_EQ(main.findChildren<Window*>().size(), 1);
    Window* window = main.findChild<Window*>();
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->isVisible());
    // The main window stays usable while it is open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    test::DialogDriver(*window).click("closeButton");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.findChildren<Window*>().isEmpty());
    driver.trigger(entry);
    EXPECT_EQ(main.findChildren<Window*>().size(), 1);
}

} // namespace

TEST_F(PerZoneWindows, EachOpensOnceAtATimeWithoutBlockingTheMainWindow)
{
    oneAtATimeAndModeless<PasswordListWindow>(driver(), *window, "actionPasswordList");
    oneAtATimeAndModeless<ChatChannelsWindow>(driver(), *window, "actionChatChannelsList");
    EXPECT_EQ(driver().action("actionPasswordList")->shortcut(), QKeySequence(Qt::Key_F8));
}

TEST_F(PerZoneWindows, RowsTypedInGoIntoTheWindowsTablesAndAFullTableIsSaidInTheStatusLog)
{
    driver().trigger("actionViewStatus");
    PerZoneTables& tables = window->perZone();
    driver().trigger("actionPasswordList");
    auto* passwords = window->findChild<PasswordListWindow*>();
    ASSERT_NE(passwords, nullptr);
    const test::DialogDriver passwordList(*passwords);
    // Row 0 alone: a trailing blank row is appended, and it takes what is typed.
    ASSERT_EQ(tables.plzCount, 1);
    passwordList.control<QListWidget>("zoneList")->setCurrentRow(1);
    QTest::keyClicks(passwordList.control<QLineEdit>("zoneNameEdit"), u"alpha"_s);
    EXPECT_EQ(tables.zonePasswords(1).zoneName, u"alpha"_s);
    EXPECT_EQ(tables.plzCount, 2);
    passwordList.click("closeButton");

    // A table at its capacity takes no further row, and the main window says so.
    tables.clzCount = PerZoneTables::Capacity;
    tables.zoneChannels(PerZoneTables::Capacity).zoneName = u"last"_s;
    driver().trigger("actionChatChannelsList");
    auto* channels = window->findChild<ChatChannelsWindow*>();
    ASSERT_NE(channels, nullptr);
    auto* zoneList = test::DialogDriver(*channels).control<QListWidget>("zoneList");
    zoneList->setCurrentRow(zoneList->count() - 1);
    EXPECT_EQ(tables.clzCount, PerZoneTables::Capacity);
    EXPECT_FALSE(driver().statusLines().filter(u"full"_s).isEmpty())
        << driver().statusLines().join(u'\n').toStdString();
}
