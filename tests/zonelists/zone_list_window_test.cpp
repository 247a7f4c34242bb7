// The zone list both per-zone windows share, run over each: what opening shows, the trailing
// blank row, removing rows, the zone-name box's keys, reloading at activation, the table's
// capacity and closing.
#include "ZoneListWindowDriver.h"

#include <QApplication>
#include <QWidget>

#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;
using namespace zonarium::test;

namespace {

// Each test body below is compiled once per row type: TypeParam is PasswordRows in one run and
// ChannelRows in the other, and reaches that table's rows in the shared tables. The driver is a
// base that depends on the template parameter, so its members are found only through this->.
template <typename Rows> class ZoneListWindow : public ZoneListWindowDriver<Rows>
{
};

using Windows = ::testing::Types<PasswordRows, ChannelRows>;
TYPED_TEST_SUITE(ZoneListWindow, Windows);

// Opening appends a blank row only when the last row is selected and named, which at row 0 takes a
// table holding nothing but the default row. The name box stays disabled there, while the delete
// button stays enabled.
TYPED_TEST(ZoneListWindow, OpeningSelectsRowZeroAndKeepsABlankRowAfterANamedLastRow)
{
    struct Case
    {
        const char* name;
        int last;
        QString rowZero;
        QStringList lines;
        int lastAfter;
    };
    // With last at 0 and row 0 named, a blank row 1 follows and last becomes 1. With last at -1
    // there is no row to show, so row 0 is started blank and its earlier text does not appear. A
    // blank row 0 is already the trailing blank row, so nothing is added.
    const std::vector<Case> cases{
        {"only the default row", 0, u"[All zones]"_s, {u"[All zones]"_s, u""_s}, 1},
        {"a settings file with no row", -1, u"[All zones]"_s, {u""_s}, 0},
        {"a blank default row", 0, u""_s, {u""_s}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening can change the tables, so each case starts from fresh ones.
        this->tables = PerZoneTables();
        TypeParam::last(this->tables) = c.last;
        TypeParam::zoneName(this->tables, 0) = c.rowZero;
        this->open();
        EXPECT_EQ(this->lines(), c.lines);
        EXPECT_EQ(TypeParam::last(this->tables), c.lastAfter);
        EXPECT_EQ(this->zoneNames(), c.lines);
        EXPECT_EQ(this->selected(), 0);
        EXPECT_EQ(this->zoneNameEdit()->text(), c.lines.first());
        EXPECT_FALSE(this->zoneNameEdit()->isEnabled());
        EXPECT_TRUE(this->deleteRowButton()->isEnabled());
        // Deleted directly, without going through closing, so that the next case opens a window on
        // its own tables.
        delete this->window.data();
    }
}

TYPED_TEST(ZoneListWindow, TypingIntoTheTrailingBlankRowNamesItAndAppendsAnother)
{
    this->setRows({u"Alpha"_s});
    this->open();
    // No blank row yet: opening selects row 0, and row 1 is the last one.
    EXPECT_EQ(this->lines(), (QStringList{u"[All zones]"_s, u"Alpha"_s}));

    // Showing the named last row appends the blank row below it.
    this->zoneList()->setCurrentRow(1);
    EXPECT_EQ(this->lines(), (QStringList{u"[All zones]"_s, u"Alpha"_s, u""_s}));
    EXPECT_TRUE(this->zoneNameEdit()->isEnabled());

    this->zoneList()->setCurrentRow(2);
    this->zoneNameEdit()->setFocus();
    QTest::keyClicks(this->zoneNameEdit(), u"Be"_s);
    // Two letters append one row. The second letter has to extend row 2 and leave the selection
    // there, or the name would end up split over two rows.
    EXPECT_EQ(this->lines(), (QStringList{u"[All zones]"_s, u"Alpha"_s, u"Be"_s, u""_s}));
    EXPECT_EQ(this->zoneNames(), this->lines());
    EXPECT_EQ(TypeParam::last(this->tables), 3);
    EXPECT_EQ(this->selected(), 2);
}

// After a removal the selection keeps its line number, or moves to the new last row if that line
// is gone. The trailing-blank-row rule then applies to the row selected.
TYPED_TEST(ZoneListWindow, RemovingARowSelectsTheOneInItsPlaceAndRowZeroOnlyBeeps)
{
    struct Case
    {
        const char* name;
        QStringList rows;
        int line;
        bool byEnter;
        QStringList after;
        int selectedAfter;
        int beeps;
    };
    const QString all = u"[All zones]"_s;
    const std::vector<Case> cases{
        {"a middle row",
         {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s},
         3,
         false,
         {all, u"A"_s, u"B"_s, u"D"_s, u"E"_s},
         3,
         0},
        // B is now the named last row: a blank row follows it.
        {"by Enter on the toggle", {u"A"_s, u"B"_s}, 1, true, {all, u"B"_s, u""_s}, 1, 0},
        // The row above is named and now last, so a blank row comes back at once.
        {"the trailing blank row", {u"A"_s, u""_s}, 2, false, {all, u"A"_s, u""_s}, 1, 0},
        {"the default row", {u"A"_s}, 0, false, {all, u"A"_s}, 0, 1},
        {"the default row by Enter", {u"A"_s}, 0, true, {all, u"A"_s}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->tables = PerZoneTables();
        // The counter belongs to the fixture and would carry a beep from one case into the next.
        this->beeps = 0;
        this->setRows(c.rows);
        this->open();
        this->zoneList()->setCurrentRow(c.line);
        if (c.byEnter) {
            this->deleteRowButton()->setFocus();
            // The key carries the carriage return character, as a real Enter press does.
            this->key(this->deleteRowButton(), Qt::Key_Return, {}, u"\r"_s);
        } else {
            QTest::mouseClick(this->deleteRowButton(), Qt::LeftButton);
        }
        EXPECT_EQ(this->lines(), c.after);
        EXPECT_EQ(this->zoneNames(), c.after);
        EXPECT_EQ(this->selected(), c.selectedAfter);
        EXPECT_EQ(this->zoneNameEdit()->text(), c.after.at(c.selectedAfter));
        // The button is a toggle, so it must come back up after every press, including the refused
        // ones on row 0.
        EXPECT_FALSE(this->deleteRowButton()->isChecked());
        EXPECT_EQ(this->beeps, c.beeps);
        delete this->window.data();
    }
}

TYPED_TEST(ZoneListWindow, KeysInTheZoneNameBoxMoveTheSelection)
{
    struct Case
    {
        const char* name;
        Qt::Key code;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int from;
        int to;
        QString boxAfter; // empty: the new line's name
        int caret;        // -1: not checked
    };
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto none = Qt::KeyboardModifiers();
    const std::vector<Case> cases{
        {"Down", Qt::Key_Down, none, {}, 3, 4, {}, -1},
        {"Down at the last line", Qt::Key_Down, none, {}, 12, 12, {}, -1},
        {"Enter without its character", Qt::Key_Return, none, {}, 3, 4, {}, -1},
        {"Enter with its character", Qt::Key_Return, none, u"\r"_s, 3, 5, {}, -1},
        {"keypad Enter with its character",
         Qt::Key_Enter,
         Qt::KeypadModifier,
         u"\r"_s,
         3,
         5,
         {},
         -1},
        {"Enter with its character before the last", Qt::Key_Return, none, u"\r"_s, 11, 12, {}, -1},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, {}, 3, 4, {}, -1},
        {"Up", Qt::Key_Up, none, {}, 3, 2, {}, -1},
        {"Up from line 1", Qt::Key_Up, none, {}, 1, 0, {}, -1},
        {"Page Down", Qt::Key_PageDown, none, {}, 2, 10, {}, -1},
        {"Page Down past the end", Qt::Key_PageDown, none, {}, 5, 12, {}, -1},
        {"Page Up", Qt::Key_PageUp, none, {}, 10, 2, {}, -1},
        {"Page Up past the start", Qt::Key_PageUp, none, {}, 3, 0, {}, -1},
        {"Ctrl+End", Qt::Key_End, ctrl, {}, 3, 12, {}, -1},
        {"Ctrl+Home", Qt::Key_Home, ctrl, {}, 7, 0, {}, -1},
        {"End alone moves the caret", Qt::Key_End, none, {}, 3, 3, {}, 6},
        {"Home alone moves the caret", Qt::Key_Home, none, {}, 3, 3, {}, 0},
        {"Ctrl+Shift+End is not Ctrl alone",
         Qt::Key_End,
         ctrl | Qt::ShiftModifier,
         {},
         3,
         3,
         {},
         -1},
        {"a letter goes into the box", Qt::Key_X, none, u"x"_s, 3, 3, u"Zoxne 3"_s, -1},
    };
    QStringList names;
    for (int i = 1; i <= 11; ++i) {
        names << u"Zone %1"_s.arg(i);
    }
    // A blank last row, so that visiting it appends none.
    names << QString();
    this->setRows(names);
    this->open();
    // Eleven names and the blank one make twelve rows, plus the default row. The cases rely on
    // these line numbers, so a different count ends the test here.
    ASSERT_EQ(this->zoneList()->count(), 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->zoneList()->setCurrentRow(c.from);
        this->zoneNameEdit()->setFocus();
        // Position 2 is neither end of "Zone 3", so Home (0) and End (6) both have to move the
        // caret, and the typed x lands after "Zo" to give "Zoxne 3".
        this->zoneNameEdit()->setCursorPosition(2);
        this->key(this->zoneNameEdit(), c.code, c.modifiers, c.text);
        EXPECT_EQ(this->selected(), c.to);
        const QString expected = c.boxAfter.isEmpty() ? this->lines().at(c.to) : c.boxAfter;
        EXPECT_EQ(this->zoneNameEdit()->text(), expected);
        if (c.caret >= 0) {
            EXPECT_EQ(this->zoneNameEdit()->cursorPosition(), c.caret);
        }
        if (!c.boxAfter.isEmpty()) {
            // Put back what the letter typed.
            this->zoneNameEdit()->setText(u"Zone %1"_s.arg(c.from));
        }
    }
    // None of the moves, including those onto the last line, may have appended a row.
    EXPECT_EQ(this->zoneList()->count(), 13);
}

TYPED_TEST(ZoneListWindow, ListEnterAndDoubleClickGoToTheFirstBox)
{
    this->setRows({u"A"_s});
    auto& window = this->open();
    this->zoneList()->setFocus();
    this->key(this->zoneList(), Qt::Key_Return, {}, u"\r"_s);
    EXPECT_TRUE(this->firstBox()->hasFocus())
        << QApplication::focusWidget()->metaObject()->className();
    // Enter in the list must only move the focus, not close the window.
    EXPECT_TRUE(window.isVisible());

    // Takes the focus away from the first box again, so that the check below cannot pass on what
    // Enter left behind.
    this->zoneList()->setFocus();
    // The item's rectangle is in viewport coordinates, which is why the clicks go to the viewport
    // and not to the list itself.
    const QRect line = this->zoneList()->visualItemRect(this->zoneList()->item(1));
    // A double click comes after the first click's press and release.
    QTest::mouseClick(this->zoneList()->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(this->zoneList()->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_TRUE(this->firstBox()->hasFocus());
    EXPECT_EQ(this->selected(), 1);
}

TYPED_TEST(ZoneListWindow, ReturningToTheWindowShowsChangesMadeElsewhere)
{
    this->setRows({u"A"_s, u"B"_s, u"C"_s});
    auto& window = this->open();
    this->zoneList()->setCurrentRow(3);
    // Four rows, and the blank one that selecting the named row 3 appended.
    EXPECT_EQ(this->lines().size(), 5);

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // The window reloads when it is activated, so it must first really lose the activation;
    // otherwise activating it below would change nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Settings loaded meanwhile: fewer rows, one renamed.
    TypeParam::last(this->tables) = 2;
    TypeParam::zoneName(this->tables, 2) = u"Beta"_s;

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The selection clamps to the new last row, which is named: a blank row follows it.
    EXPECT_EQ(this->lines(), (QStringList{u"[All zones]"_s, u"A"_s, u"Beta"_s, u""_s}));
    // Row 3 no longer exists, so the selection moves from 3 to 2.
    EXPECT_EQ(this->selected(), 2);
    EXPECT_EQ(this->zoneNameEdit()->text(), u"Beta"_s);
}

// Selecting a named last row would normally append a blank one. With last already at Capacity
// there is no room, so the tables stay as they are and a status line tells the user.
TYPED_TEST(ZoneListWindow, AFullTableTakesNoBlankRowAndSaysSo)
{
    TypeParam::last(this->tables) = PerZoneTables::Capacity;
    TypeParam::zoneName(this->tables, PerZoneTables::Capacity) = u"Last"_s;
    this->open();
    this->zoneList()->setCurrentRow(PerZoneTables::Capacity);
    // Rows run from 0 to Capacity inclusive, hence one line more than Capacity.
    EXPECT_EQ(this->zoneList()->count(), PerZoneTables::Capacity + 1);
    EXPECT_EQ(TypeParam::last(this->tables), PerZoneTables::Capacity);
    // Stops the test on a mismatch, because first() below must not be called on an empty list.
    ASSERT_EQ(this->statusLines.size(), 1);
    EXPECT_TRUE(this->statusLines.first().contains(u"full"_s))
        << this->statusLines.first().toStdString();
    EXPECT_EQ(this->zoneNameEdit()->text(), u"Last"_s);
}

TYPED_TEST(ZoneListWindow, CloseAndEscCloseTheWindowAndFreeIt)
{
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Close");
        this->open();
        if (byEsc) {
            QTest::keyClick(this->zoneList(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(this->closeButton(), Qt::LeftButton);
        }
        // The window is freed by a deferred delete, which normally waits for the event loop.
        // Sending those events here makes the result visible at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(this->window.isNull());
    }
}

} // namespace
