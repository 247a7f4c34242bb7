// Edit > Find (Ctrl+F): the box over the zone list that narrows it, with every command still
// acting on the zone the player selected and the stored list untouched.
#include "MainWindowFixture.h"
#include "support/ListClicks.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace zonarium;
using Find = zonarium::test::MainWindowFixture;

namespace {

// Each list line is made of fields parted by tabs. With a start of 1 and no end, section keeps
// everything after the first tab, so the expected lists below can name zones alone. A line without
// a tab would give an empty string.
QStringList lineNames(const QStringList& lines)
{
    QStringList names;
    for (const QString& line : lines) {
        names.append(line.section(u'\t', 1));
    }
    return names;
}

} // namespace

TEST_F(Find, CtrlFShowsTheBoxAndTypingKeepsZonesByNameOrDescriptionInAnyCase)
{
    addZones({u"+Alpha Base"_s, u"Beta"_s, u"Gamma"_s, u"alphabet"_s});
    // Gamma's name lacks "alpha", so its line in the first case can come from this description
    // alone, and the capitals make the same case test that letter case is ignored.
    window->zones().setDescription(2, u"Home of the ALPHA league"_s);
    EXPECT_TRUE(driver().findEdit()->isHidden());

    driver().zoneList()->setFocus();
    QTest::keyClick(driver().zoneList(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* find = driver().findEdit();
    ASSERT_TRUE(find->isVisible());
    EXPECT_TRUE(find->hasFocus());
    EXPECT_EQ(find->placeholderText(), u"Find zones by name or description"_s);
    EXPECT_LE(find->geometry().bottom(), driver().zoneList()->geometry().top())
        << "the box sits above the list";

    struct Case
    {
        QString typed;
        QStringList shown;
    };
    // The cases share one box and run in order. The last one types nothing, so emptying the box of
    // "nowhere" must by itself bring all four lines back.
    const Case cases[] = {
        {u"alpha"_s, {u"Alpha Base"_s, u"Gamma"_s, u"alphabet"_s}},
        {u"ALPHA B"_s, {u"Alpha Base"_s}},
        {u"LeAgUe"_s, {u"Gamma"_s}},
        {u"bet"_s, {u"Beta"_s, u"alphabet"_s}},
        {u"nowhere"_s, {}},
        {QString(), {u"Alpha Base"_s, u"Beta"_s, u"Gamma"_s, u"alphabet"_s}},
    };
    for (const Case& c : cases) {
        // Without this the texts would pile up in the box, and the second case would search for
        // "alphaALPHA B".
        find->selectAll();
        QTest::keyClick(find, Qt::Key_Delete);
        QTest::keyClicks(find, c.typed);
        EXPECT_EQ(lineNames(driver().listLines()), c.shown) << qPrintable(c.typed);
        EXPECT_EQ(driver().zoneList()->lineCount(), c.shown.size()) << qPrintable(c.typed);
    }
    EXPECT_EQ(driver().names(),
              (QStringList{u"Alpha Base"_s, u"Beta"_s, u"Gamma"_s, u"alphabet"_s}))
        << "the table keeps every zone in its order";
}

TEST_F(Find, CommandsActOnTheTableRowOfTheLineSelectedInTheFilteredList)
{
    addZones({u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Betamax"_s, u"Delta"_s});
    // The menu last opened on the whole list left the move entries enabled for their keys.
    driver().select(2);
    driver().openMenu("editMenu");
    driver().closeMenu("editMenu");
    driver().trigger("actionFind");
    QTest::keyClicks(driver().findEdit(), u"beta"_s);
    ASSERT_EQ(lineNames(driver().listLines()), (QStringList{u"Beta"_s, u"Betamax"_s}));

    QTest::mouseClick(driver().viewport(), Qt::LeftButton, {}, driver().lineCenter(1));
    EXPECT_EQ(driver().zoneList()->listIndex(), 3);
    EXPECT_EQ(driver().comment(), u"[10.0.0.4:5004]"_s);

    QSignalSpy launches(window.get(), &MainWindow::launchRequested);
    test::doubleClick(driver().viewport(), driver().lineCenter(0));
    EXPECT_EQ(launches.count(), 1);
    EXPECT_EQ(driver().zoneList()->listIndex(), 1) << "the double-clicked line is Beta's row";

    // Moving would pass zones the filter hides: the order commands wait for the whole list.
    driver().triggerWithoutOpening("actionMoveUp");
    // Beta, row 1, is selected here, and one step down would swap it with the hidden Gamma at row
    // 2. Both entries are still enabled from the earlier opening of the menu, so the refusal has
    // to come from the command and not from a greyed entry.
    driver().triggerWithoutOpening("actionMoveDown");
    EXPECT_EQ(driver().names(),
              (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Betamax"_s, u"Delta"_s}));
    driver().openMenu("editMenu");
    EXPECT_FALSE(driver().action("actionMoveUp")->isEnabled());
    EXPECT_FALSE(driver().action("actionMoveDown")->isEnabled());
    EXPECT_TRUE(driver().action("actionRemove")->isEnabled());
    driver().closeMenu("editMenu");

    // select takes a table row: 3 is Betamax, so the table drops to four zones and the list to
    // Beta. The selection must end empty instead of passing to the line that is left.
    driver().select(3);
    driver().trigger("actionRemove");
    EXPECT_EQ(driver().names(), (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Delta"_s}));
    EXPECT_EQ(lineNames(driver().listLines()), QStringList{u"Beta"_s});
    EXPECT_EQ(driver().zoneList()->listIndex(), std::nullopt);

    // After that removal row 2 is Gamma, which "beta" does not match. The selection stays empty,
    // so the remove that follows has no zone to act on.
    driver().select(2);
    EXPECT_EQ(driver().zoneList()->listIndex(), std::nullopt) << "a hidden zone is never selected";
    driver().triggerWithoutOpening("actionRemove");
    EXPECT_EQ(driver().names().size(), 4) << "nothing hidden is removed";

    // A right press selects the zone of the line under the pointer, not the table's row of
    // that line's number.
    test::rightClick(driver().viewport(), driver().lineCenter(0));
    EXPECT_EQ(driver().zoneList()->listIndex(), 1);
    driver().closeMenu("editMenu");
}

TEST_F(Find, EscClearsAndHidesTheBoxAndBringsBackEveryLineAndTheSelection)
{
    addZones({u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Delta"_s});
    struct Case
    {
        const char* what;
        QString typed;
        int clickedLine; // in the filtered list; -1 for none
        int selectedAfter;
    };
    const Case cases[] = {
        {"the selection was hidden", u"alp"_s, -1, 2},
        {"the selection stayed shown", u"a"_s, -1, 2},
        {"a zone chosen while filtered", u"ta"_s, 1, 3},
    };
    for (const Case& c : cases) {
        driver().select(2);
        QTest::keyClick(driver().zoneList(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(driver().findEdit(), c.typed);
        if (c.clickedLine >= 0) {
            QTest::mouseClick(driver().viewport(), Qt::LeftButton, {},
                              driver().lineCenter(c.clickedLine));
        }
        // Esc where the focus is: in the box, or in the list after a click there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(driver().findEdit()->isHidden()) << c.what;
        EXPECT_TRUE(driver().findEdit()->text().isEmpty()) << c.what;
        EXPECT_TRUE(driver().zoneList()->hasFocus()) << c.what;
        EXPECT_EQ(driver().zoneList()->lineCount(), 4) << c.what;
        EXPECT_EQ(driver().zoneList()->listIndex(), c.selectedAfter) << c.what;
        EXPECT_EQ(driver().comment(), commentPaneText(window->zones().at(c.selectedAfter)))
            << c.what;
    }
}

TEST_F(Find, SettingsSavedWhileFilteredAreTheSavedWholeList)
{
    for (int i = 0; i < 200; ++i) {
        addZones({u"Zone "_s + QString::number(i)});
    }
    driver().zoneList()->setTopIndex(120);
    driver().select(125);
    driver().trigger("actionSaveSettings");
    const QByteArray whole = fileBytes(settingsPath());
    // Without this check the comparisons below could pass on files that never held the list's
    // position.
    ASSERT_TRUE(whole.contains("TIndex=120")) << whole.constData();

    driver().trigger("actionFind");
    QTest::keyClicks(driver().findEdit(), u"zone 12"_s);
    // "zone 12" matches Zone 12 and Zone 120 to Zone 129, which makes eleven.
    ASSERT_EQ(driver().zoneList()->lineCount(), 11);
    driver().trigger("actionSaveSettings");
    // A list of eleven lines cannot have 120 as its top index, so an equal file means the save
    // took the whole list's position and not the filtered list's own.
    EXPECT_EQ(fileBytes(settingsPath()), whole);

    QTest::keyClick(driver().findEdit(), Qt::Key_Escape);
    EXPECT_EQ(driver().zoneList()->topIndex(), 120) << "the list stands where it stood";
    driver().trigger("actionSaveSettings");
    EXPECT_EQ(fileBytes(settingsPath()), whole);
}
