/*
 * Drives the main window's remove and move commands through menu actions and shortcut keys, then
 * checks that the zone table, the list's lines and selection, the comment pane and the title still
 * agree. A test fills the table with addZones, where a leading + makes a zone seen, may select a
 * row, and triggers a command through driver(). A bulk removal asks first, so its answer is set
 * with answerMessageBox before the trigger. The nth zone of one addZones call is expected at
 * 10.0.0.n, port 5000 + n.
 */
#include "MainWindowFixture.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using namespace zonarium;
using Editing = zonarium::test::MainWindowFixture;

// Both cases start with A and B seen and C not, so 2 online of 3 in total. Removing A takes both
// numbers down by one; removing C lowers the total alone, as an unseen zone is not in the online
// count.
TEST_F(Editing, RemoveLowersTheOnlineCountOnlyForASeenZone)
{
    struct Case
    {
        const char* what;
        int line;
        const char* caption;
        QStringList left;
    };
    const Case cases[] = {
        {"seen zone", 0, "Zonarium - 1 online, 2 total zones", {u"B"_s, u"C"_s}},
        {"unseen zone", 2, "Zonarium - 2 online, 2 total zones", {u"A"_s, u"B"_s}},
    };
    for (const Case& c : cases) {
        window->zones().clear();
        addZones({u"+A"_s, u"+B"_s, u"C"_s});
        driver().select(c.line);
        driver().trigger("actionRemove");
        EXPECT_EQ(driver().names(), c.left) << c.what;
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.caption)) << c.what;
        EXPECT_EQ(driver().zoneList()->listIndex(), std::nullopt) << c.what;
        EXPECT_TRUE(driver().comment().isEmpty()) << c.what;
        EXPECT_EQ(driver().zoneList()->lineCount(), 2) << c.what;
    }
}

// With no row selected the commands must leave the table as it is: an actionRemove that fell back
// to row 0 would empty the list.
TEST_F(Editing, RemoveWithoutSelectionDoesNothing)
{
    addZones({u"A"_s});
    // As their shortcuts would, before any opening of the menu disabled them.
    driver().triggerWithoutOpening("actionRemove");
    driver().triggerWithoutOpening("actionRemoveMatching");
    driver().triggerWithoutOpening("actionMoveUp");
    driver().triggerWithoutOpening("actionMoveDown");
    EXPECT_EQ(driver().names(), QStringList{u"A"_s});
}

TEST_F(Editing, RemoveMatchingKeepsOnlyTheSelectedZoneOfThatName)
{
    // The match ignores case and spares the selected row, so rows 0, 1 and 4 go and rows 2, 3 and
    // 5 stay. The selected zone therefore moves from row 2 to row 0, and the loss of the seen
    // Alpha takes the online count from 2 to 1.
    addZones({u"+Alpha"_s, u"ALPHA"_s, u"alpha"_s, u"+Beta"_s, u"aLPHA"_s, u"Alpha 2"_s});
    driver().select(2);
    const ZoneRecord selected = window->zones().at(2);
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionRemoveMatching");
    EXPECT_EQ(driver().names(), (QStringList{u"alpha"_s, u"Beta"_s, u"Alpha 2"_s}))
        << "whole names only";
    EXPECT_EQ(window->zones().at(0), selected);
    EXPECT_EQ(driver().zoneList()->listIndex(), 0);
    EXPECT_EQ(driver().comment(), commentPaneText(selected));
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 1 online, 3 total zones"_s);
    EXPECT_EQ(window->zones().findZone(u"10.0.0.3"_s, 5003), 0) << "the index follows the removal";
}

TEST_F(Editing, RemoveOfflineZonesRemovesEveryUnseenZone)
{
    addZones({u"A"_s, u"+B"_s, u"C"_s, u"+D"_s, u"E"_s});
    // A and C, both above D, go, so the selection must move from row 3 to row 1 to stay on D. The
    // address ending in 4 shows that the comment pane follows the zone and not the row number.
    driver().select(3);
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionRemoveOfflineZones");
    EXPECT_EQ(driver().names(), (QStringList{u"B"_s, u"D"_s}));
    EXPECT_EQ(driver().zoneList()->listIndex(), 1) << "the selected zone stays selected";
    EXPECT_EQ(driver().comment(), u"[10.0.0.4:5004]"_s);
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 2 online, 2 total zones"_s);
    EXPECT_EQ(driver().listLines(), (QStringList{u" 2\tB"_s, u" 4\tD"_s}));

    // All seen: nothing changes.
    driver().trigger("actionRemoveOfflineZones");
    EXPECT_EQ(driver().names(), (QStringList{u"B"_s, u"D"_s}));
}

TEST_F(Editing, BulkRemovalsAskFirstNamingHowManyZonesGo)
{
    struct Case
    {
        const char* what;
        const char* action;
        MsgResult answer;
        QString question;
        // An empty list stands for no change: the check then compares with the names read before
        // the command.
        QStringList left;
    };
    // The first zone is the one selected.
    const QStringList zones = {u"+Trench Wars"_s, u"trench wars"_s, u"+Other"_s,
                               u"TRENCH WARS"_s, u"Trench Wars 2"_s};
    // Rows 1, 3 and 4 are unseen, hence 3 offline zones. Rows 1 and 3 equal row 0 apart from case,
    // hence 2 named like it; Trench Wars 2 is a longer name and does not count.
    const Case cases[] = {
        {"offline, yes", "actionRemoveOfflineZones", MsgResult::Yes,
         u"Remove 3 offline zones?"_s, {u"Trench Wars"_s, u"Other"_s}},
        {"offline, no", "actionRemoveOfflineZones", MsgResult::No,
         u"Remove 3 offline zones?"_s, {}},
        {"matching, yes", "actionRemoveMatching", MsgResult::Yes,
         u"Remove 2 zones named like \"Trench Wars\"?"_s,
         {u"Trench Wars"_s, u"Other"_s, u"Trench Wars 2"_s}},
        {"matching, no", "actionRemoveMatching", MsgResult::No,
         u"Remove 2 zones named like \"Trench Wars\"?"_s, {}},
    };
    for (const Case& c : cases) {
        window->zones().clear();
        for (const QString& zone : zones) {
            addZones({zone});
        }
        const QStringList before = driver().names();
        driver().select(0);
        // Asked boxes pile up over the passes, so exactly one more than before is expected; the
        // ASSERT also keeps back() from being called on an empty list.
        const std::size_t asked = driver().askedMessageBoxes().size();
        driver().answerMessageBox(c.answer);
        driver().trigger(c.action);
        ASSERT_EQ(driver().askedMessageBoxes().size(), asked + 1) << c.what;
        const MsgBoxRequest& box = driver().askedMessageBoxes().back();
        EXPECT_EQ(box.text, c.question) << c.what;
        EXPECT_EQ(box.buttons, MsgButtons::YesNo) << c.what;
        EXPECT_EQ(box.icon, MsgIcon::Question) << c.what;
        EXPECT_EQ(box.defaultButton, 1) << c.what << ": Enter keeps the zones";
        EXPECT_EQ(driver().names(), c.left.isEmpty() ? before : c.left) << c.what;
        EXPECT_EQ(driver().zoneList()->listIndex(), 0) << c.what;
    }

    // One zone to go is one zone; none to go asks nothing and changes nothing.
    window->zones().clear();
    addZones({u"+Solo"_s, u"Gone"_s});
    driver().select(0);
    driver().answerMessageBox(MsgResult::No);
    driver().trigger("actionRemoveOfflineZones");
    EXPECT_EQ(driver().askedMessageBoxes().back().text, u"Remove 1 offline zone?"_s);
    // The No above kept Gone, and the added solo is the one other zone that matches.
    addZones({u"solo"_s});
    driver().answerMessageBox(MsgResult::No);
    driver().trigger("actionRemoveMatching");
    EXPECT_EQ(driver().askedMessageBoxes().back().text, u"Remove 1 zone named like \"Solo\"?"_s);

    window->zones().clear();
    addZones({u"+Solo"_s, u"+Other"_s});
    driver().select(0);
    const std::size_t asked = driver().askedMessageBoxes().size();
    driver().trigger("actionRemoveOfflineZones");
    driver().trigger("actionRemoveMatching");
    EXPECT_EQ(driver().askedMessageBoxes().size(), asked) << "nothing to remove, nothing asked";
    EXPECT_EQ(driver().names(), (QStringList{u"Solo"_s, u"Other"_s}));
}

TEST_F(Editing, RemoveOfflineZonesDropsTheSelectionWithTheSelectedZone)
{
    addZones({u"+A"_s, u"B"_s});
    driver().select(1);
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionRemoveOfflineZones");
    EXPECT_EQ(driver().names(), QStringList{u"A"_s});
    EXPECT_EQ(driver().zoneList()->listIndex(), std::nullopt);
    EXPECT_TRUE(driver().comment().isEmpty());
}

TEST_F(Editing, MovesExchangeWholeRowsAndFollowTheZone)
{
    addZones({u"+A"_s, u"B"_s, u"+C"_s});
    // The description and the missing player count make B differ from its neighbours in more than
    // its name, so a move that left a field behind would show in the comparison with b.
    window->zones().setDescription(1, u"bee"_s);
    const ZoneRecord b = window->zones().at(1);
    driver().select(1);
    driver().zoneList()->setFocus();

    QTest::keyClick(driver().zoneList(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
    EXPECT_EQ(window->zones().at(2), b) << "all six fields move";
    EXPECT_EQ(driver().zoneList()->listIndex(), 2);
    EXPECT_EQ(driver().comment(), commentPaneText(b));
    EXPECT_EQ(driver().listLines(), (QStringList{u" 1\tA"_s, u" 3\tC"_s, u" ---\tB"_s}));

    QTest::keyClick(driver().zoneList(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"A"_s, u"C"_s, u"B"_s})) << "the last line stays";

    driver().trigger("actionMoveUp");
    driver().trigger("actionMoveUp");
    EXPECT_EQ(driver().names(), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_EQ(driver().zoneList()->listIndex(), 0);
    QTest::keyClick(driver().zoneList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(driver().names(), (QStringList{u"B"_s, u"A"_s, u"C"_s})) << "the first line stays";
    EXPECT_EQ(window->zones().findZone(b.address, b.port), 0);
}

// The unseen zone starts in row 0 and is moved to row 1. If the seen mark stayed with the row,
// Seen would be removed in its place.
TEST_F(Editing, AMovedUnseenZoneIsTheOneRemovedAsOffline)
{
    addZones({u"Unseen"_s, u"+Seen"_s});
    driver().select(0);
    driver().trigger("actionMoveDown");
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionRemoveOfflineZones");
    EXPECT_EQ(driver().names(), QStringList{u"Seen"_s});
}

TEST_F(Editing, RemovingManyRowsKeepsTheTopLine)
{
    for (int i = 0; i < 300; ++i) {
        // Odd numbers are seen, so half of the 300 rows go. Of the 100 rows above the top line the
        // 50 even ones go, which puts it at 100 - 50 = 50; that row then holds Z101, the first
        // seen zone from the old top on.
        addZones({(i % 2 ? u"+Z"_s : u"Z"_s) + QString::number(i)});
    }
    driver().zoneList()->setTopIndex(100);
    ASSERT_EQ(driver().zoneList()->topIndex(), 100);
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionRemoveOfflineZones");
    EXPECT_EQ(window->zones().count(), 150);
    EXPECT_EQ(driver().zoneList()->topIndex(), 50) << "the same zone stays at the top";
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 150 online, 150 total zones"_s);
}
