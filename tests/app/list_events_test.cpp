/*
 * Drives the zone list with mouse, key, context-menu and tooltip events and checks what follows
 * from them: the selected line, the comment text, the launch signal, the edit menu and the drawn
 * row. Most tests fill the window's zone table through the fixture, send an event to the list or
 * its viewport, and read the result back through driver(). Changes made directly to
 * window->zones() are expected to show in the list without further calls. The latency test stands
 * apart: it paints a plain QListView with ZoneLineDelegate and needs no main window.
 */
#include "MainWindowFixture.h"
#include "support/ListClicks.h"

#include "app/ZoneLineDelegate.h"
#include "app/ZoneListModel.h"

#include <QCursor>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace zonarium;
using ListEvents = zonarium::test::MainWindowFixture;

TEST_F(ListEvents, ClickAndKeysUpdateTheComment)
{
    addZones({u"+Alpha"_s, u"Beta"_s, u"Gamma"_s});
    QTest::mouseClick(driver().viewport(), Qt::LeftButton, {}, driver().lineCenter(1));
    EXPECT_EQ(driver().zoneList()->listIndex(), 1);
    EXPECT_EQ(driver().comment(), u"[10.0.0.2:5002]"_s);

    QTest::keyClick(driver().zoneList(), Qt::Key_Down);
    EXPECT_EQ(driver().comment(), u"[10.0.0.3:5003]"_s);

    // The description changes while another line is current, so the click that follows must fetch
    // the zone's present data. A description stands before the bracketed address; without one the
    // address stands alone.
    window->zones().setDescription(0, u"Fast action"_s);
    QTest::mouseClick(driver().viewport(), Qt::LeftButton, {}, driver().lineCenter(0));
    EXPECT_EQ(driver().comment(), u"Fast action [10.0.0.1:5001]"_s);
}

TEST_F(ListEvents, LeftDragKeepsTheCommentOnTheLineUnderThePointer)
{
    addZones({u"A"_s, u"B"_s, u"C"_s});
    QTest::mousePress(driver().viewport(), Qt::LeftButton, {}, driver().lineCenter(0));
    EXPECT_EQ(driver().comment(), u"[10.0.0.1:5001]"_s);
    // A move event carries NoButton as the button that caused it and the held buttons separately.
    // Without LeftButton in that second place this would be a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(driver().lineCenter(2)),
                     QPointF(driver().viewport()->mapToGlobal(driver().lineCenter(2))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(driver().viewport(), &move);
    EXPECT_EQ(driver().comment(), u"[10.0.0.3:5003]"_s);
    QTest::mouseRelease(driver().viewport(), Qt::LeftButton, {}, driver().lineCenter(2));
}

TEST_F(ListEvents, EnterAndDoubleClickLaunchIntoTheZoneEvenWithoutSelection)
{
    QSignalSpy launches(window.get(), &MainWindow::launchRequested);
    driver().zoneList()->setFocus();
    // The table is still empty here, so there is no line to select, and Return must ask for a
    // launch all the same.
    QTest::keyClick(driver().zoneList(), Qt::Key_Return);
    ASSERT_EQ(launches.count(), 1);
    // takeFirst removes the entry it reads, so the next count of 1 means one new launch and not a
    // total.
    EXPECT_EQ(launches.takeFirst().at(0).toInt(), 0);

    addZones({u"A"_s, u"B"_s});
    test::doubleClick(driver().viewport(), driver().lineCenter(1));
    // A double-click also contains ordinary presses; a count of 1 shows that the whole sequence
    // launches once.
    ASSERT_EQ(launches.count(), 1);
    EXPECT_EQ(launches.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(driver().zoneList()->listIndex(), 1);

    // Key_Enter is the keypad's key and differs from Key_Return, so it is checked by itself. The
    // count starts from 0 again because takeFirst emptied the spy above.
    QTest::keyClick(driver().zoneList(), Qt::Key_Enter);
    EXPECT_EQ(launches.count(), 1);
    EXPECT_EQ(window->zones().count(), 2) << "other keys keep the list's own behaviour";
}

TEST_F(ListEvents, DoubleClickLaunchesTheLineItHitEvenAfterThePointerMovedOn)
{
    addZones({u"A"_s, u"B"_s, u"C"_s});
    window->zones().setDescription(1, u"Second"_s);
    QCursor::setPos(driver().viewport()->mapToGlobal(driver().lineCenter(2)));
    // Posted before the double-click: it runs only once the handler has returned.
    bool timerRan = false;
    QTimer::singleShot(0, window.get(), [&timerRan] { timerRan = true; });

    // A snapshot taken while the signal is being emitted. Reading the same values after the event
    // would not show whether they were already right when the launch began.
    struct AtLaunch
    {
        std::optional<int> selected;
        QString comment;
        bool timerRan;
    };
    std::vector<AtLaunch> launches;
    // Sender and context are the same object, so the lambda runs directly inside the emission,
    // before the double-click handler returns.
    QObject::connect(window.get(), &MainWindow::launchRequested, window.get(), [&](int) {
        launches.push_back({driver().zoneList()->listIndex(), driver().comment(), timerRan});
    });
    // The press before it, then the double-click sent straight to the list, so nothing else
    // can run events before the handler does.
    const QPointF at(driver().lineCenter(1));
    QTest::mousePress(driver().viewport(), Qt::LeftButton, {}, at.toPoint());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, driver().viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(driver().viewport(), &doubleClick);
    QTest::mouseRelease(driver().viewport(), Qt::LeftButton, {}, at.toPoint());

    ASSERT_EQ(launches.size(), 1U);
    EXPECT_EQ(launches[0].selected, 1) << "the line under the double-click, not the pointer";
    EXPECT_EQ(launches[0].comment, u"Second [10.0.0.2:5002]"_s);
    EXPECT_FALSE(launches[0].timerRan) << "the handler ran no events of its own";
    // One turn of the event loop lets the timer fire. This proves that it was really pending,
    // without which the check that it had not run at launch would mean nothing.
    QTest::qWait(1);
    EXPECT_TRUE(timerRan);
}

TEST_F(ListEvents, RightClickSelectsTheLineUnderThePointerAndPopsTheEditMenu)
{
    addZones({u"A"_s, u"B"_s, u"C"_s});
    driver().select(0);
    const QPoint onLine2 = driver().lineCenter(2);
    // The bare press and release are enough to select but must leave the menu closed. The pop-up
    // is tested separately through test::rightClick below.
    QTest::mousePress(driver().viewport(), Qt::RightButton, {}, onLine2);
    EXPECT_EQ(driver().zoneList()->listIndex(), 2) << "selected as the button goes down";
    EXPECT_EQ(driver().comment(), u"[10.0.0.3:5003]"_s);
    QTest::mouseRelease(driver().viewport(), Qt::RightButton, {}, onLine2);
    EXPECT_FALSE(driver().menu("editMenu")->isVisible()) << "the menu is Qt's to ask for";

    test::rightClick(driver().viewport(), onLine2);
    ASSERT_TRUE(driver().menu("editMenu")->isVisible());
    // The first launch entry is the menu's default, which Qt draws in bold. It is set for the
    // pop-up only, so it must be gone again after closing.
    EXPECT_EQ(driver().menu("editMenu")->defaultAction(), driver().action("actionLaunch", 0));
    EXPECT_TRUE(driver().action("actionMoveUp")->isEnabled())
        << "the rules ran for the line under the pointer";
    EXPECT_FALSE(driver().action("actionMoveDown")->isEnabled());
    // The menu opens 3 pixels right of and below the click, in screen coordinates. The comparison
    // allows one pixel of difference in total.
    const QPoint expected = driver().viewport()->mapToGlobal(onLine2 + QPoint(3, 3));
    EXPECT_LE((driver().menu("editMenu")->pos() - expected).manhattanLength(), 1);
    driver().closeMenu("editMenu");
    EXPECT_EQ(driver().menu("editMenu")->defaultAction(), nullptr) << "bold only in the pop-up";

    // Below the last line: the menu acts on the line selected before.
    driver().select(1);
    const QPoint belowTheLines(10, driver().viewport()->height() - 3);
    // The case needs a viewport taller than its three lines. If a line lay under this point, the
    // click would select it and the test would check something else.
    ASSERT_FALSE(driver().zoneList()->indexAt(belowTheLines).isValid());
    test::rightClick(driver().viewport(), belowTheLines);
    EXPECT_EQ(driver().zoneList()->listIndex(), 1);
    EXPECT_TRUE(driver().menu("editMenu")->isVisible());
    EXPECT_TRUE(driver().action("actionMoveDown")->isEnabled());
    driver().closeMenu("editMenu");

    // The menu key asks for it where the list says its current line is.
    const QRect current = driver().zoneList()->visualRect(driver().zoneList()->currentIndex());
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, current.center(),
                            driver().viewport()->mapToGlobal(current.center()));
    QApplication::sendEvent(driver().zoneList(), &byKey);
    EXPECT_TRUE(driver().menu("editMenu")->isVisible());
    EXPECT_EQ(driver().zoneList()->listIndex(), 1);
    driver().closeMenu("editMenu");
}

TEST_F(ListEvents, ListHoldsExactlyOneLinePerZone)
{
    addZones({u"+Alpha"_s, u"Beta"_s});
    // Both setters act on the zone table only; the list has to follow by itself. A line is a
    // space, the count, a TAB and the name, with --- where no count is known: 25 players give "
    // 25", a TAB and "Alpha".
    window->zones().setPlayers(0, PlayerCount(25));
    window->zones().setName(1, u"Beta Zone"_s);
    EXPECT_EQ(driver().listLines(), (QStringList{u" 25\tAlpha"_s, u" ---\tBeta Zone"_s}));
    driver().select(0);
    driver().trigger("actionRemove");
    EXPECT_EQ(driver().listLines(), (QStringList{u" ---\tBeta Zone"_s}));
    EXPECT_EQ(driver().zoneList()->lineCount(), window->zones().count());
}

TEST_F(ListEvents, TooltipShowsTheWholeNameAndDescriptionAsPlainText)
{
    addZones({u"A zone whose name is far too long for the width of the zone list box"_s,
              u"<b>Bold</b> & Co"_s, u"Blank"_s});
    window->zones().setDescription(1, u"Line one, then all the rest"_s);
    window->zones().setDescription(2, u"  "_s);
    // Asks the model for its tooltip text directly, so the wording is checked apart from how Qt
    // displays it.
    const auto tooltip = [this](int line) {
        return driver().zoneList()->model()->index(line, 0).data(Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(tooltip(0),
              u"A zone whose name is far too long for the width of the zone list box"_s);
    EXPECT_EQ(tooltip(1), u"<b>Bold</b> & Co\nLine one, then all the rest"_s);
    EXPECT_EQ(tooltip(2), u"Blank"_s) << "a blank description adds no line";
    EXPECT_EQ(driver().listLines()[1], u" ---\t<b>Bold</b> & Co"_s)
        << "the line itself is unchanged";

    // What the player reads is the text itself, never markup made of a zone's name.
    const QPoint at = driver().lineCenter(1);
    QHelpEvent help(QEvent::ToolTip, at, driver().viewport()->mapToGlobal(at));
    // Sending the help event by hand skips the hover delay, so the tooltip can be checked at once.
    QApplication::sendEvent(driver().viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    // Parsing the tooltip as HTML yields what a reader sees. An unescaped <b> would be taken as
    // markup and vanish from the plain text; escaped, it comes back as typed. Line separators are
    // turned into newlines to match the model's text.
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText().replace(QChar::LineSeparator, u'\n'), tooltip(1));
    QToolTip::hideText();
}

TEST_F(ListEvents, PlayerCountsEndAtTheSameColumnAndNamesStartAtTheNext)
{
    addZones({u"+A"_s, u"+B"_s, u"C"_s, u"+D"_s});
    window->zones().setPlayers(0, PlayerCount(1));
    window->zones().setPlayers(1, PlayerCount(100));
    // Twelve digits make a count too wide for one tab column, which the overflow check further
    // down relies on.
    window->zones().setPlayers(3, PlayerCount::fromText(u"123456789012"_s));
    ASSERT_EQ(driver().listLines()[1], u" 100\tB"_s) << "the line's text keeps its shape";

    const QFontMetrics metrics(driver().zoneList()->font());
    const int tab = ZoneLineDelegate::tabStop(metrics);
    // The rectangle starts at x = 4 and not at 0, so a layout that forgot to add the left edge
    // would fail the comparisons below.
    const QRect text(4, 0, 300, metrics.height());
    const auto parts = [&](int line) {
        const QModelIndex index = driver().zoneList()->model()->index(line, 0);
        return ZoneLineDelegate::layOutLine(
            index.data(ZoneListModel::PlayersRole).value<PlayerCount>(),
            index.data(ZoneListModel::NameRole).toString(), text, metrics);
    };
    EXPECT_EQ(parts(1).count, u" 100"_s);
    EXPECT_EQ(parts(1).name, u"B"_s);
    for (const int line : {0, 1, 2}) {
        EXPECT_EQ(parts(line).countRect.right(), parts(0).countRect.right()) << line;
        EXPECT_EQ(parts(line).countRect.width(), metrics.horizontalAdvance(parts(line).count));
        EXPECT_LT(parts(line).countRect.right(), text.left() + tab) << line;
        EXPECT_EQ(parts(line).nameRect.left(), text.left() + tab) << "names line up as before";
        EXPECT_EQ(parts(line).nameRect.right(), text.right());
    }
    EXPECT_LT(parts(0).countRect.left(), text.left() + tab);
    // With a common right edge, the shorter " 1" has to start further right than " 100".
    EXPECT_GT(parts(0).countRect.left(), parts(1).countRect.left());
    // A count wider than its column pushes the name to the next tab stop, as a TAB would.
    EXPECT_EQ(parts(3).nameRect.left(), text.left() + 2 * tab);
    // Even the overflowing count may not begin left of the row's text area, where its first digits
    // would be cut off.
    EXPECT_GE(parts(3).countRect.left(), text.left());

    // Drawn where the layout says: the ink of " 1" and " 100" ends at the same column.
    driver().zoneList()->setStyleSheet(u"QListView { background: white; color: black; }"_s);
    const QImage image = driver().viewport()->grab().toImage();
    // Returns the rightmost x in the count column that has a pixel darker than mid-grey, or -1 if
    // there is none. The scan stops at the tab stop so that the name's ink is not taken for the
    // count's.
    const auto inkEnd = [&](int line) {
        const QRect row =
            driver().zoneList()->visualRect(driver().zoneList()->model()->index(line, 0));
        int last = -1;
        for (int x = row.left(); x < row.left() + tab; ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                if (qGray(image.pixel(x, y)) < 128) {
                    last = x;
                }
            }
        }
        return last;
    };
    // Rules out -1, since two empty columns would otherwise compare as equal below.
    ASSERT_GT(inkEnd(0), 0);
    // The last digits differ, a 1 against a 0, and glyphs leave different blank edges, so one
    // pixel of difference is accepted.
    EXPECT_LE(std::abs(inkEnd(0) - inkEnd(1)), 1);
}

// A latency is drawn dimmer at the row's right end, and a long name stops short of it.
TEST(ZoneLineDelegate, DrawsTheLatencyDimmedAtTheRowsEnd)
{
    // Declared before the view, so that it is destroyed after it. The roles the delegate needs are
    // filled in by hand.
    QStandardItemModel model;
    // Builds a row whose name of sixty W is far wider than the 300 pixel view, so only the
    // delegate's own limit can keep it away from the right end. appendRow hands the item over to
    // the model.
    const auto zoneItem = [] {
        auto* item = new QStandardItem(u" 12\t"_s + QString(60, u'W'));
        item->setData(QVariant::fromValue(PlayerCount(12)), ZoneListModel::PlayersRole);
        item->setData(QString(60, u'W'), ZoneListModel::NameRole);
        return item;
    };
    QStandardItem* row = zoneItem();
    row->setData(u"45 ms"_s, ZoneListModel::LatencyRole);
    model.appendRow(row);
    model.appendRow(zoneItem());
    QListView view;
    view.setModel(&model);
    // setItemDelegate does not take ownership; the parent given here is what deletes the delegate.
    view.setItemDelegate(new ZoneLineDelegate(&view));
    // White and black are fixed so that the grey limits 40 and 200 below do not depend on the
    // desktop's theme.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    view.setPalette(palette);
    view.resize(300, 100);
    view.show();
    const QImage image = view.viewport()->grab().toImage();

    const QFontMetrics metrics(view.font());
    const int latencyWidth = metrics.horizontalAdvance(u"45 ms"_s);
    // Gives the lowest grey value of a row between fromX and toX, with toX itself excluded. A
    // blank white strip gives 255, solid black text about 0.
    const auto darkest = [&](int line, int fromX, int toX) {
        const QRect rect = view.visualRect(model.index(line, 0));
        int darkest = 255;
        for (int x = fromX; x < toX; ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
        }
        return darkest;
    };
    const int right = view.viewport()->width();
    // The latency's ink is grey, not the text's black; without one the name runs to the end.
    const int latencyInk = darkest(0, right - latencyWidth - 4, right);
    EXPECT_GT(latencyInk, 40);
    EXPECT_LT(latencyInk, 200);
    // The row without a latency must have the name's black ink in the same strip, which also shows
    // that the strip is where a long name would end up.
    EXPECT_LT(darkest(1, right - latencyWidth - 4, right), 40);
    // 85 is a third of 255, so the dimmed colour lies a third of the way from the text colour to
    // the background.
    EXPECT_EQ(ZoneLineDelegate::dimmed(Qt::black, Qt::white), QColor(85, 85, 85));
}
