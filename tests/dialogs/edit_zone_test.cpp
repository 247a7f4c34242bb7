// The zone editor, driven offscreen as a person would: the real modal dialog over a real zone
// table, with a view that records what the main window would be told.
#include "core/ZoneTable.h"
#include "dialogs/EditZone.h"
#include "dialogs/EditZoneDialog.h"
#include "dialogs/ScrollPicture.h"
#include "support/DialogDriver.h"
#include "support/FakeMessageBoxes.h"
#include "support/LayoutChecks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::DialogDriver;
using test::FakeMessageBoxes;
using test::FindControl;

namespace zonarium {

// Has to stand in the namespace of ZoneRecord, where gtest looks it up by the argument's type.
// Without it a failed comparison would not show the fields by name of zone, port and texts.
void PrintTo(const ZoneRecord& zone, std::ostream* out)
{
    *out << '{' << zone.address.toStdString() << ", " << zone.port << ", "
         << zone.name.toStdString() << ", " << zone.description.toStdString() << ", "
         << zone.players.text().toStdString() << ", " << zone.seen << '}';
}

} // namespace zonarium

// Puts the printer in the namespace QString itself lives in, which is not the global one when Qt
// is built with its own namespace. gtest finds it there by argument type.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// What the editor said, signal by signal.
struct RecordingView
{
    // Each signal goes into a list of its own, so a test can check which positions were told and
    // how often, but not the order between different signals. The lambdas hold this, so the view
    // must not move while the editor can still send.
    explicit RecordingView(ZoneEditor& editor)
    {
        QObject::connect(&editor, &ZoneEditor::zoneShown, [this](int p) { shown.push_back(p); });
        QObject::connect(&editor, &ZoneEditor::zoneUpdated,
                         [this](int p) { updated.push_back(p); });
        QObject::connect(&editor, &ZoneEditor::zoneAdded, [this](int p) { added.push_back(p); });
        QObject::connect(&editor, &ZoneEditor::statusLine,
                         [this](const QString& message) { status.push_back(message); });
    }

    // Lets the tests that loop over cases reuse the fixture's one view, so that each case sees
    // only its own signals.
    void clear()
    {
        shown.clear();
        updated.clear();
        added.clear();
        status.clear();
    }

    std::vector<int> shown;
    std::vector<int> updated;
    std::vector<int> added;
    std::vector<QString> status;
};

// Zone p is named "Zone p" at 10.0.0.p, port 5000 + p, with players and a seen mark that the
// editor must never touch.
ZoneRecord sampleZone(int p)
{
    // The result depends on p alone. Tests therefore compare a row with a fresh sampleZone(p) to
    // show that nothing in it was changed, and set a row back with it.
    const QString n = QString::number(p);
    return {u"10.0.0."_s + n,    static_cast<quint16>(5000 + p),
            u"Zone "_s + n,      u"About zone "_s + n,
            PlayerCount(10 + p), true};
}

// The editor's controls, found by their object names.
QLabel* zoneNameLabel(const QWidget& editor)
{
    return FindControl<QLabel>(editor, "zoneNameLabel");
}
QLineEdit* zoneNameEdit(const QWidget& editor)
{
    return FindControl<QLineEdit>(editor, "zoneNameEdit");
}
QPlainTextEdit* descriptionEdit(const QWidget& editor)
{
    return FindControl<QPlainTextEdit>(editor, "descriptionEdit");
}
QLabel* addressLabel(const QWidget& editor)
{
    return FindControl<QLabel>(editor, "addressLabel");
}
QLineEdit* addressEdit(const QWidget& editor)
{
    return FindControl<QLineEdit>(editor, "addressEdit");
}
QLabel* portLabel(const QWidget& editor)
{
    return FindControl<QLabel>(editor, "portLabel");
}
QSpinBox* portEdit(const QWidget& editor)
{
    return FindControl<QSpinBox>(editor, "portEdit");
}
QPushButton* okButton(const QWidget& editor)
{
    return FindControl<QPushButton>(editor, "okButton");
}
QPushButton* cancelButton(const QWidget& editor)
{
    return FindControl<QPushButton>(editor, "cancelButton");
}
ScrollPicture* previousZoneButton(const QWidget& editor)
{
    return FindControl<ScrollPicture>(editor, "previousZoneButton");
}
QLabel* indexLabel(const QWidget& editor)
{
    return FindControl<QLabel>(editor, "indexLabel");
}
QLineEdit* indexEdit(const QWidget& editor)
{
    return FindControl<QLineEdit>(editor, "indexEdit");
}
ScrollPicture* nextZoneButton(const QWidget& editor)
{
    return FindControl<ScrollPicture>(editor, "nextZoneButton");
}
QPushButton* updateButton(const QWidget& editor)
{
    return FindControl<QPushButton>(editor, "updateButton");
}

// The delay before an arrow's first step and the interval between the next ones.
void setRepeat(ScrollPicture* arrow, int milliseconds)
{
    arrow->setAutoRepeatDelay(milliseconds);
    arrow->setAutoRepeatInterval(milliseconds);
}

class EditZoneTest : public ::testing::Test
{
protected:
    // The members are already built when this body runs, so the editor is created over an empty
    // table and has to read the rows when it is asked to edit, not before.
    EditZoneTest()
    {
        for (int p = 0; p < 6; ++p) {
            zones.append(sampleZone(p));
        }
    }

    // Runs the command; once the dialog is up, act handles it and is expected to end it.
    int run(const std::function<int()>& command, const std::function<void(EditZoneDialog&)>& act)
    {
        const auto prepared = [&act](EditZoneDialog& form) {
            // Focus moves, and so the index box's leaving, need the window active.
            form.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            // The arrows' repeat stays out of the way unless a test shortens it.
            setRepeat(previousZoneButton(form), 3600 * 1000);
            setRepeat(nextZoneButton(form), 3600 * 1000);
            act(form);
        };
        int result = 0;
        // The command blocks in the modal dialog, so the driver is given both: the call that opens
        // the dialog and the steps to perform on it. The position comes out through result once
        // the dialog has ended.
        DialogDriver::answer<EditZoneDialog>([&] { result = command(); }, prepared);
        return result;
    }

    // Returns the position the editor reports as stored, or -1 when it reports none, as after
    // Cancel. Position 0 is a real row, so it could not stand for "none".
    int edit(int position, const std::function<void(EditZoneDialog&)>& act)
    {
        return run([&] { return editor.editZone(position).value_or(-1); }, act);
    }

    int add(const std::function<void(EditZoneDialog&)>& act)
    {
        return run([&] { return editor.addCustomZone().value_or(-1); }, act);
    }

    // The order of these members matters: the editor is given the table and the message boxes, and
    // the view connects to the editor, so each must be declared after what it uses.
    ZoneTable zones;
    FakeMessageBoxes boxes;
    ZoneEditor editor{zones, boxes, nullptr};
    RecordingView view{editor};
};

// The player counts zones from 1: list position p is zone p + 1 in the index box.
void expectShows(const EditZoneDialog& f, int p)
{
    // Compares with the sample and not with the table, so it fits only rows still holding their
    // original values. For p = 2 the index box must say 3.
    const ZoneRecord zone = sampleZone(p);
    EXPECT_EQ(indexEdit(f)->text(), QString::number(p + 1));
    EXPECT_EQ(zoneNameEdit(f)->text(), zone.name);
    EXPECT_EQ(descriptionEdit(f)->toPlainText(), zone.description);
    EXPECT_EQ(addressEdit(f)->text(), zone.address);
    EXPECT_EQ(portEdit(f)->value(), zone.port);
}

// Types over the port box's text as a person would: keys the box refuses are lost.
void typePort(EditZoneDialog& f, const QString& typed)
{
    // Select all and Delete empty the box first, so an empty typed text leaves it empty; several
    // tests use that to provoke the refusal. The keys then go in one by one, and the box can turn
    // down each of them separately.
    portEdit(f)->setFocus();
    portEdit(f)->selectAll();
    QTest::keyClick(portEdit(f), Qt::Key_Delete);
    QTest::keyClicks(portEdit(f), typed);
}

void press(ScrollPicture* picture, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(picture, button, {}, QPoint(10, 5));
}

void moveHeld(ScrollPicture* picture, QPoint to)
{
    // Built by hand so that it says the left button is held during the move. The position may lie
    // outside the picture, as it does when a person drags off a pressed button, and sendEvent
    // still delivers it to the picture.
    QMouseEvent move(QEvent::MouseMove, to, picture->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
}

void release(ScrollPicture* picture, QPoint at)
{
    QTest::mouseRelease(picture, Qt::LeftButton, {}, at);
}

// Lets a held arrow repeat until the index box shows number. Each look comes after one round
// of events, in which the repeat steps once at most, so the arrow stops on that number.
bool repeatUntilIndex(const EditZoneDialog& f, const QString& number)
{
    // Gives up after five seconds and returns false, so callers have to check the result;
    // otherwise a stuck arrow would only show up in a later check.
    return QTest::qWaitFor([&] { return indexEdit(f)->text() == number; }, 5000);
}

} // namespace

// Typed numbers count from 1 and follow the same reading as other number texts. 2.5 rounds to the
// even 2 and shows position 1, while 3.5 rounds to 4 and shows position 3. 0, -7 and letters end
// at the first zone, 7 and 1e9 at the last. &H3 means the third zone, position 2, from which Down
// goes on to 3.
TEST_F(EditZoneTest, TheIndexBoxKeysShowAndSelectTheZone)
{
    const struct
    {
        const char* name;
        // A position in the table, counted from 0, as is shown below; only typed counts from 1.
        int start;
        QString typed; // replaces the index box's text first, when not empty
        int key;
        Qt::KeyboardModifiers modifiers;
        int shown; // -1: nothing happens
    } cases[] = {
        {"Down", 2, {}, Qt::Key_Down, Qt::NoModifier, 3},
        {"Shift+Down", 2, {}, Qt::Key_Down, Qt::ShiftModifier, 3},
        {"Up at the first zone stays there", 0, {}, Qt::Key_Up, Qt::NoModifier, 0},
        {"Page Up from 4", 4, {}, Qt::Key_PageUp, Qt::NoModifier, 0},
        {"Page Down past the end", 2, {}, Qt::Key_PageDown, Qt::NoModifier, 5},
        {"Ctrl+End", 1, {}, Qt::Key_End, Qt::ControlModifier, 5},
        {"Ctrl+Home", 3, {}, Qt::Key_Home, Qt::ControlModifier, 0},
        {"Home alone", 3, {}, Qt::Key_Home, Qt::NoModifier, -1},
        {"Ctrl+Shift+End", 1, {}, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Enter on a typed 5 shows the fifth zone", 1, u"5"_s, Qt::Key_Return, Qt::NoModifier, 4},
        {"Enter on a typed 1", 3, u"1"_s, Qt::Key_Return, Qt::NoModifier, 0},
        {"Enter on a typed 0", 3, u"0"_s, Qt::Key_Return, Qt::NoModifier, 0},
        {"Enter on a typed 6, the last", 0, u"6"_s, Qt::Key_Return, Qt::NoModifier, 5},
        {"Enter on a typed 7, past the end", 0, u"7"_s, Qt::Key_Return, Qt::NoModifier, 5},
        {"Enter on a typed 2.5", 0, u"2.5"_s, Qt::Key_Return, Qt::NoModifier, 1},
        {"Enter on a typed 3.5", 0, u"3.5"_s, Qt::Key_Enter, Qt::KeypadModifier, 3},
        {"Enter on a typed -7", 3, u"-7"_s, Qt::Key_Return, Qt::NoModifier, 0},
        {"Enter on a typed 1e9", 3, u"1e9"_s, Qt::Key_Return, Qt::NoModifier, 5},
        {"Enter on letters", 3, u"abc"_s, Qt::Key_Return, Qt::NoModifier, 0},
        {"Down on a typed &H3", 0, u"&H3"_s, Qt::Key_Down, Qt::NoModifier, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.clear();
        edit(c.start, [&](EditZoneDialog& f) {
            indexEdit(f)->setFocus();
            // While the index box has the focus, OK must not be the default button, or Enter there
            // would close the dialog instead of showing the zone.
            EXPECT_FALSE(okButton(f)->isDefault());
            if (!c.typed.isEmpty()) {
                indexEdit(f)->setText(c.typed);
            }
            // Taken after the typed text is in, so that a key meant to do nothing is checked
            // against what the box really held.
            const QString before = indexEdit(f)->text();
            QTest::keyClick(indexEdit(f), static_cast<Qt::Key>(c.key), c.modifiers);
            ASSERT_TRUE(f.isVisible()) << "a key in the index box closed the dialog";
            if (c.shown < 0) {
                EXPECT_EQ(indexEdit(f)->text(), before);
                EXPECT_TRUE(view.shown.empty());
            } else {
                expectShows(f, c.shown);
                // The number is left selected, so the next digits typed replace it.
                EXPECT_EQ(indexEdit(f)->selectedText(), indexEdit(f)->text());
                // One key gives exactly one signal, even where the position stays the same, as
                // with Up at the first zone.
                EXPECT_EQ(view.shown, std::vector<int>{c.shown});
            }
            cancelButton(f)->click();
        });
    }
    // Looking around stores nothing.
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(zones.at(p), sampleZone(p));
    }
}

TEST_F(EditZoneTest, LeavingTheIndexBoxReloadsTheBoxes)
{
    edit(2, [&](EditZoneDialog& f) {
        zoneNameEdit(f)->setFocus();
        // Neither this name nor the port 9999 is stored. Both are there to be overwritten when
        // leaving the index box loads the zone again.
        zoneNameEdit(f)->setText(u"Typed but not stored"_s);
        typePort(f, u"9999"_s);
        indexEdit(f)->setFocus();
        EXPECT_FALSE(okButton(f)->isDefault());
        descriptionEdit(f)->setFocus();
        // OK becomes the default again as soon as the focus is outside the index box.
        EXPECT_TRUE(okButton(f)->isDefault());
        expectShows(f, 2);
        // The single entry comes from leaving the index box. Opening the dialog, moving between
        // the other boxes and entering the index box report nothing.
        EXPECT_EQ(view.shown, std::vector<int>{2});

        // A typed position is taken up when the box is left.
        indexEdit(f)->setFocus();
        indexEdit(f)->setText(u"5"_s);
        zoneNameEdit(f)->setFocus();
        expectShows(f, 4);
        cancelButton(f)->click();
    });
    EXPECT_EQ(zones.at(2), sampleZone(2));
}

TEST_F(EditZoneTest, OkStoresIntoTheZoneSteppedTo)
{
    // The sample zones are all marked seen, so clearing one mark shows that storing keeps the
    // row's own value and does not write a fixed one.
    zones.setSeen(3, false);
    const int stored = edit(1, [&](EditZoneDialog& f) {
        EXPECT_EQ(f.windowTitle(), u"Edit Zone"_s);
        expectShows(f, 1);
        setRepeat(nextZoneButton(f), 10);
        press(nextZoneButton(f));
        // The index box counts from 1, so "4" is position 3, two steps down from the start at 1.
        EXPECT_TRUE(repeatUntilIndex(f, u"4"_s));
        release(nextZoneButton(f), QPoint(10, 5));
        expectShows(f, 3);

        zoneNameEdit(f)->setText(u"Renamed"_s);
        descriptionEdit(f)->selectAll();
        QTest::keyClicks(descriptionEdit(f), u"New words"_s);
        addressEdit(f)->setText(u"192.168.1.9"_s);
        typePort(f, u"7000"_s);
        // Plain Return in the description box acts as OK and ends the dialog; only with Ctrl does
        // it start a new line there.
        QTest::keyClick(descriptionEdit(f), Qt::Key_Return);
    });
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(zones.at(3), (ZoneRecord{u"192.168.1.9"_s, 7000, u"Renamed"_s, u"New words"_s,
                                       sampleZone(3).players, false}));
    // The zone the dialog was opened on stays as it was, since OK stores into the one shown at the
    // end.
    EXPECT_EQ(zones.at(1), sampleZone(1));
    // One entry for each step. The zone shown on opening is not reported.
    EXPECT_EQ(view.shown, (std::vector<int>{2, 3}));
    EXPECT_EQ(view.updated, std::vector<int>{3});
    // Address and port were both changed, so the table's lookup must know the row under its new
    // pair.
    EXPECT_EQ(zones.findZone(u"192.168.1.9"_s, 7000), 3);
}

TEST_F(EditZoneTest, UpdateStoresAtOnceAndCancelKeepsIt)
{
    const int stored = edit(0, [&](EditZoneDialog& f) {
        zoneNameEdit(f)->setText(u"First, updated"_s);
        updateButton(f)->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(zones.at(0).name, u"First, updated"_s);
        EXPECT_EQ(view.updated, std::vector<int>{0});

        QTest::keyClick(indexEdit(f), Qt::Key_Down);
        // 0 is the lowest port allowed, so Update has to take it and not treat it as missing.
        typePort(f, u"0"_s);
        updateButton(f)->click();
        zoneNameEdit(f)->setText(u"Typed after Update"_s);
        // Escape cancels the dialog, which drops the name typed after the last Update but does not
        // undo the two updates.
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    // Cancelling reports no position, although two zones have been changed by then.
    EXPECT_EQ(stored, -1);
    ZoneRecord first = sampleZone(0);
    first.name = u"First, updated"_s;
    EXPECT_EQ(zones.at(0), first);
    ZoneRecord second = sampleZone(1);
    second.port = 0;
    EXPECT_EQ(zones.at(1), second);
    EXPECT_EQ(view.updated, (std::vector<int>{0, 1}));
}

TEST_F(EditZoneTest, ThePortBoxTakesOnlyPortsAndAnEmptyOneIsRefused)
{
    // Keys that would leave 0 to 65535 or make no whole number never reach the box.
    const struct
    {
        QString typed;
        int shown;
    } typedCases[] = {{u"65536"_s, 6553}, {u"65535"_s, 65535}, {u"-1"_s, 1},
                      {u"1e10"_s, 110},   {u"12.25"_s, 1225},  {u"0"_s, 0}};
    // In "65536" the last 6 would pass 65535 and is lost, which leaves 6553. In "1e10" only the
    // letter is refused and the digits after it still count, giving 110; "12.25" loses its point
    // and gives 1225.
    edit(2, [&](EditZoneDialog& f) {
        for (const auto& c : typedCases) {
            typePort(f, c.typed);
            EXPECT_EQ(portEdit(f)->value(), c.shown) << c.typed.toStdString();
            EXPECT_EQ(portEdit(f)->text(), QString::number(c.shown)) << c.typed.toStdString();
        }
        cancelButton(f)->click();
    });

    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Update");
        // Assigns to the same object, which the editor keeps using, so only the record of earlier
        // questions is emptied.
        boxes = {};
        view.clear();
        const int stored = edit(2, [&](EditZoneDialog& f) {
            zoneNameEdit(f)->setText(u"Refused"_s);
            typePort(f, QString());
            (ok ? okButton(f) : updateButton(f))->click();
            ASSERT_TRUE(f.isVisible());
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.asked()[0].text, u"The port must be a number from 0 to 65535."_s);
            // The focus goes to the box that has to be mended, so the person can type the port at
            // once.
            EXPECT_EQ(f.focusWidget(), portEdit(f));
            EXPECT_NE(f.result(), QDialog::Accepted);

            // Mended, the same button goes through.
            typePort(f, u"65535"_s);
            (ok ? okButton(f) : updateButton(f))->click();
            // OK has closed the dialog by now, but Update leaves it open, and the modal call
            // returns only when the dialog ends.
            if (f.isVisible()) {
                cancelButton(f)->click();
            }
        });
        // After Update the dialog is ended by Cancel, so no position comes back, although row 2
        // was stored in both passes.
        EXPECT_EQ(stored, ok ? 2 : -1);
        EXPECT_EQ(zones.at(2).name, u"Refused"_s);
        EXPECT_EQ(zones.at(2).port, 65535);
        // A single entry for two clicks: the refused one must not be reported as an update.
        EXPECT_EQ(view.updated, std::vector<int>{2});
        // Puts the row back so that the second pass starts from the sample and proves its own
        // store.
        zones.setRecord(2, sampleZone(2));
    }
}

TEST_F(EditZoneTest, AnArrowStepsOnlyOnceItsFirstIntervalHasPassed)
{
    using Face = PictureButton::Face;
    edit(1, [&](EditZoneDialog& f) {
        // The arrows repeat on an hour here: nothing below lasts long enough for a step.
        ScrollPicture* down = nextZoneButton(f);
        // Pressing shows at once on the picture's face, while the zone changes only when the
        // repeat delay has run out.
        press(down);
        EXPECT_EQ(down->face(), Face::Pressed);
        expectShows(f, 1); // the first step waits for the first interval

        // Off the arrow and back on its far edge before a step fell due: no step.
        moveHeld(down, QPoint(down->width() + 1, 5));
        EXPECT_EQ(down->face(), Face::Raised);
        // This point is one past the last pixel in both directions and still counts as on the
        // arrow; width + 1 above does not.
        moveHeld(down, QPoint(down->width(), down->height()));
        EXPECT_EQ(down->face(), Face::Pressed);
        expectShows(f, 1);

        // Let go before the first interval: no step at all, not even the click of letting go.
        release(down, QPoint(10, 5));
        EXPECT_EQ(down->face(), Face::Raised);
        expectShows(f, 1);

        // Only the left button holds.
        press(down, Qt::RightButton);
        EXPECT_FALSE(down->isDown());
        EXPECT_EQ(down->face(), Face::Raised);
        cancelButton(f)->click();
    });
    // No step was reported in the whole run, neither for the short press nor for the moves off and
    // on.
    EXPECT_TRUE(view.shown.empty());
}

TEST_F(EditZoneTest, HoldingAnArrowStepsOnEachIntervalAndPausesOffThePicture)
{
    using Face = PictureButton::Face;
    edit(1, [&](EditZoneDialog& f) {
        ScrollPicture* down = nextZoneButton(f);
        setRepeat(down, 20);
        press(down);
        EXPECT_TRUE(repeatUntilIndex(f, u"3"_s));
        expectShows(f, 2);

        // Serves as a marker: a step reloads the boxes, so the text lasts exactly as long as no
        // step is taken.
        zoneNameEdit(f)->setText(u"Dropped by the next step"_s);
        moveHeld(down, QPoint(down->width() + 1, 5));
        EXPECT_EQ(down->face(), Face::Raised);
        QTest::qWait(100); // five intervals off the arrow: no step
        EXPECT_EQ(indexEdit(f)->text(), u"3"_s);
        EXPECT_EQ(zoneNameEdit(f)->text(), u"Dropped by the next step"_s);

        // Back on the edge: the step that fell due meanwhile comes at once.
        moveHeld(down, QPoint(down->width(), down->height()));
        EXPECT_EQ(down->face(), Face::Pressed);
        // Checked with no wait in between, so the overdue step must be taken while the move itself
        // is handled.
        expectShows(f, 3);
        EXPECT_TRUE(repeatUntilIndex(f, u"6"_s));
        // At the end the steps go on, and the boxes reload all the same.
        zoneNameEdit(f)->setText(u"Reloaded at the end"_s);
        // The position cannot go past 5, so the index box tells nothing here. The name returning
        // to the sample's shows that the step still took place.
        EXPECT_TRUE(QTest::qWaitFor([&] { return zoneNameEdit(f)->text() == sampleZone(5).name; }));
        expectShows(f, 5);

        moveHeld(down, QPoint(5, -1));
        // Lets go outside the picture, one pixel above it. This must end the hold just as a
        // release on the arrow does.
        release(down, QPoint(5, -1));
        EXPECT_EQ(down->face(), Face::Raised);
        const std::size_t shownWhenLetGo = view.shown.size();
        // Five intervals long, so a repeat that was still running would have added entries.
        QTest::qWait(100);
        EXPECT_EQ(view.shown.size(), shownWhenLetGo) << "no step once let go";

        // The second press of a double click holds like the first.
        ScrollPicture* up = previousZoneButton(f);
        setRepeat(up, 20);
        QTest::mouseDClick(up, Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_TRUE(repeatUntilIndex(f, u"5"_s));
        release(up, QPoint(10, 5));
        expectShows(f, 4);
        cancelButton(f)->click();
    });
    // 2, 3 and 4 on the way down, 5 as often as the end was reached, then 4 on the way up.
    ASSERT_GE(view.shown.size(), 6U);
    EXPECT_EQ(std::vector<int>(view.shown.begin(), view.shown.begin() + 4),
              (std::vector<int>{2, 3, 4, 5}));
    // How often the end was reached depends on timing, so the count is taken from the list itself.
    // Leaving out the first four entries and the last one, size - 5 entries remain, and all of
    // them must be 5.
    EXPECT_EQ(std::count(view.shown.begin() + 4, view.shown.end() - 1, 5),
              static_cast<std::ptrdiff_t>(view.shown.size() - 5));
    EXPECT_EQ(view.shown.back(), 4);
}

TEST_F(EditZoneTest, TheRepeatTimerDrivesAHeldArrow)
{
    edit(5, [&](EditZoneDialog& f) {
        ScrollPicture* up = previousZoneButton(f);
        setRepeat(up, 5);
        press(up);
        // Starts at the last zone, number 6, so reaching "4" takes two steps: one could come from
        // the press alone, the second needs the repeat.
        EXPECT_TRUE(QTest::qWaitFor([&] { return indexEdit(f)->text() == u"4"_s; }, 5000));
        release(up, QPoint(10, 5));
        const QString stoppedAt = indexEdit(f)->text();
        // Ten intervals long, enough for a repeat that was not stopped to show.
        QTest::qWait(50);
        EXPECT_EQ(indexEdit(f)->text(), stoppedAt);
        cancelButton(f)->click();
    });
}

TEST_F(EditZoneTest, AddModeAppendsAZoneOfThePlayersOwn)
{
    const int position = add([&](EditZoneDialog& f) {
        // The same dialog serves for adding, with another title and starting values in place of a
        // zone's own.
        EXPECT_EQ(f.windowTitle(), u"Add Custom Zone"_s);
        EXPECT_EQ(addressEdit(f)->text(), u"127.0.0.1"_s);
        EXPECT_EQ(portEdit(f)->value(), 3600);
        EXPECT_TRUE(zoneNameEdit(f)->text().isEmpty());
        for (QWidget* w :
             {static_cast<QWidget*>(previousZoneButton(f)), static_cast<QWidget*>(indexLabel(f)),
              static_cast<QWidget*>(indexEdit(f)), static_cast<QWidget*>(nextZoneButton(f)),
              static_cast<QWidget*>(updateButton(f))}) {
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_FALSE(w->isVisible()) << "adding shows only what it needs";
        }
        // Disabled, the arrows and Update do nothing.
        const QString index = indexEdit(f)->text();
        // Shortened so that 50 ms would be enough for several steps if the disabled arrow still
        // took the press.
        setRepeat(nextZoneButton(f), 5);
        press(nextZoneButton(f));
        QTest::qWait(50);
        updateButton(f)->click();
        EXPECT_EQ(indexEdit(f)->text(), index);
        // Return in the name box works as OK here as well. Nothing was typed, so the starting
        // values are stored as they are.
        QTest::keyClick(zoneNameEdit(f), Qt::Key_Return);
    });
    // The new zone goes behind the six samples, and its position is the old count.
    EXPECT_EQ(position, 6);
    ASSERT_EQ(zones.count(), 7);
    // A zone added by hand starts with the count "not listed" and without the seen mark, unlike
    // the samples.
    EXPECT_EQ(zones.at(6),
              (ZoneRecord{u"127.0.0.1"_s, 3600, {}, {}, PlayerCount::notListed(), false}));
    EXPECT_EQ(view.added, std::vector<int>{6});
    // Adding is told through zoneAdded alone.
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(view.updated.empty());
}

TEST_F(EditZoneTest, AddModeRefusesAPortAsEditZoneDoes)
{
    // What Edit Zone says of a port it refuses.
    edit(0, [&](EditZoneDialog& f) {
        typePort(f, QString());
        okButton(f)->click();
        cancelButton(f)->click();
    });
    ASSERT_EQ(boxes.asked().size(), 1u);
    // A copy, since the loop below empties the record it comes from.
    const MsgBoxRequest refusal = boxes.asked()[0];

    const struct
    {
        const char* name;
        QString port;
        bool refused;
        // Empty exactly where refused is true; the check of the table's count and the check of the
        // new row both go by it.
        std::optional<quint16> added; // the port of the zone added, if one is
    } cases[] = {
        {"no port", QString(), true, std::nullopt},
        {"port 70000 loses its last digit", u"70000"_s, false, 7000},
        {"port -5 loses its sign", u"-5"_s, false, 5},
        {"port 65535", u"65535"_s, false, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes = {};
        // Read afresh for each case, because every accepted case leaves one more zone. It is also
        // the position the new zone will get.
        const int before = zones.count();
        add([&](EditZoneDialog& f) {
            zoneNameEdit(f)->setText(u"Home"_s);
            typePort(f, c.port);
            okButton(f)->click();
            if (c.refused) {
                ASSERT_TRUE(f.isVisible());
                EXPECT_EQ(f.focusWidget(), portEdit(f));
                cancelButton(f)->click();
            }
        });
        ASSERT_EQ(boxes.asked().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            // Text, icon and buttons are compared with what editing showed, so the two modes
            // cannot drift apart.
            EXPECT_EQ(boxes.asked()[0].text, refusal.text);
            EXPECT_EQ(boxes.asked()[0].icon, refusal.icon);
            EXPECT_EQ(boxes.asked()[0].buttons, refusal.buttons);
        }
        ASSERT_EQ(zones.count(), before + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_EQ(zones.at(before).port, *c.added);
            EXPECT_EQ(zones.at(before).name, u"Home"_s);
        }
    }
}

// Ctrl+Enter starts a new line in the description box, yet what is stored keeps to one line,
// as a downloaded or imported zone does, whichever button stores it.
TEST_F(EditZoneTest, TypedTextsAreStoredAsTheZoneTableKeepsThem)
{
    // Puts one character to be cleaned in each text: a tab and U+00FE in the name, a carriage
    // return in the address and a line feed in the description.
    const auto type = [](EditZoneDialog& f) {
        zoneNameEdit(f)->setText(u"Tab\there \u00fe"_s);
        addressEdit(f)->setText(u"10.0.0.9\r"_s);
        descriptionEdit(f)->setFocus();
        descriptionEdit(f)->selectAll();
        QTest::keyClicks(descriptionEdit(f), u"first"_s);
        QTest::keyClick(descriptionEdit(f), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(descriptionEdit(f), u"#second"_s);
        // The box itself does hold two lines, which shows that the line feed is replaced on
        // storing and not while typing.
        ASSERT_EQ(descriptionEdit(f)->toPlainText(), u"first\n#second"_s);
    };
    // Line breaks and the tab become one blank each and U+00FE becomes a question mark. The blank
    // at the end of the address stays; nothing is trimmed.
    const auto expectClean = [](const ZoneRecord& zone) {
        EXPECT_EQ(zone.name, u"Tab here ?"_s);
        EXPECT_EQ(zone.address, u"10.0.0.9 "_s);
        EXPECT_EQ(zone.description, u"first #second"_s);
    };

    edit(1, [&](EditZoneDialog& f) {
        type(f);
        updateButton(f)->click();
        // Checked while the dialog is still open, since Update stores at once and the Cancel after
        // it changes nothing.
        expectClean(zones.at(1));
        cancelButton(f)->click();
    });
    edit(2, [&](EditZoneDialog& f) {
        type(f);
        okButton(f)->click();
    });
    expectClean(zones.at(2));
    add([&](EditZoneDialog& f) {
        type(f);
        okButton(f)->click();
    });
    ASSERT_EQ(zones.count(), 7);
    expectClean(zones.at(6));
}

TEST_F(EditZoneTest, AFullListAddsNothingAndSaysSo)
{
    while (!zones.isFull()) {
        zones.append(sampleZone(0));
    }
    // Called directly and without the driver: with a full list the editor must return before it
    // opens the dialog, as nothing here would close one.
    EXPECT_EQ(editor.addCustomZone(), std::nullopt);
    EXPECT_EQ(DialogDriver::shown<EditZoneDialog>(), nullptr);
    EXPECT_EQ(zones.count(), ZoneTable::Capacity);
    // The number is written out in the expected text, so a change of ZoneTable::Capacity has to be
    // followed here.
    EXPECT_EQ(view.status, std::vector<QString>{u"Zone list is full (30000 zones)"_s});
    EXPECT_TRUE(view.added.empty());
}

TEST_F(EditZoneTest, GetZoneHandsValuesBackOnlyOnOk)
{
    // Opens the dialog itself, without the editor around it. run passes on only an int, so the
    // result leaves through edited, and the 0 returned has no meaning.
    const auto call = [&](const std::function<void(EditZoneDialog&)>& act) {
        std::optional<EditedZone> edited;
        run(
            [&] {
                EditZoneDialog dialog(zones, boxes);
                // The values are name, description, address, port and position, in this order. The
                // description has Windows line breaks, which a text box does not keep when its
                // text is read back.
                edited = dialog.getZone({u"n"_s, u"line one\r\nline two"_s, u"a"_s, 4000, 2});
                return 0;
            },
            act);
        return edited;
    };
    const std::optional<EditedZone> cancelled = call([](EditZoneDialog& f) {
        zoneNameEdit(f)->setText(u"typed"_s);
        // Closing the window counts as Cancel, so the typed name is lost and no values come back.
        f.close();
    });
    EXPECT_FALSE(cancelled.has_value());

    // An untouched description comes back exactly, line breaks and all.
    const std::optional<EditedZone> accepted = call([](EditZoneDialog& f) {
        EXPECT_EQ(portEdit(f)->value(), 4000);
        typePort(f, u"12"_s);
        okButton(f)->click();
    });
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->name, u"n"_s);
    // QPlainTextEdit gives line breaks back as a lone line feed, so getting "\r\n" here means that
    // the original text was returned and not the box's copy.
    EXPECT_EQ(accepted->comment, u"line one\r\nline two"_s);
    EXPECT_EQ(accepted->port, 12);
    // The position is handed through unchanged.
    EXPECT_EQ(accepted->position, 2);
}

TEST_F(EditZoneTest, TheDialogKeepsItsControlsCaptionsAndKeys)
{
    edit(0, [](EditZoneDialog& f) {
        // Equal limits mean that the window cannot be resized, which goes with the missing
        // minimize and maximize buttons.
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        const QPoint centre = f.screen()->geometry().center();
        // Allows two pixels in all, since the centre of an even width or height falls between
        // pixels and is rounded.
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);

        // The index box sits between the arrows, all three right of the description.
        EXPECT_LT(previousZoneButton(f)->geometry().bottom(), indexEdit(f)->y());
        EXPECT_LT(indexEdit(f)->geometry().bottom(), nextZoneButton(f)->y());
        EXPECT_GT(previousZoneButton(f)->x(), descriptionEdit(f)->geometry().right());
        EXPECT_EQ(test::layoutFaults(f), QStringList());

        // Labelled, and reached with Alt+Z.
        EXPECT_EQ(indexLabel(f)->text(), u"&Zone:"_s);
        EXPECT_EQ(indexLabel(f)->buddy(), indexEdit(f));
        // The label's & makes Z its shortcut key, and the buddy set on the label is what receives
        // the focus.
        QTest::keyClick(&f, Qt::Key_Z, Qt::AltModifier);
        EXPECT_EQ(f.focusWidget(), indexEdit(f));
        // The focus must leave the index box before the checks below, because OK is not the
        // default button while that box has it.
        zoneNameEdit(f)->setFocus();

        EXPECT_EQ(zoneNameLabel(f)->text(), u"Zone Name:"_s);
        EXPECT_EQ(addressLabel(f)->text(), u"IP Address:"_s);
        EXPECT_EQ(portLabel(f)->text(), u"Port:"_s);
        EXPECT_EQ(okButton(f)->text(), u"OK"_s);
        EXPECT_EQ(okButton(f)->toolTip(), u"Set values and close dialog"_s);
        EXPECT_EQ(cancelButton(f)->text(), u"Cancel"_s);
        EXPECT_EQ(updateButton(f)->text(), u"Update"_s);
        EXPECT_TRUE(okButton(f)->isDefault());
        EXPECT_EQ(f.focusWidget(), zoneNameEdit(f));
        cancelButton(f)->click();
    });
}
