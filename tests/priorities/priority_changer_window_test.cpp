// The priority changer window, driven offscreen by its controls' names: what it loads, what
// OK, Default and Cancel leave in the options, and what the "Change now" pop-ups show and do.
#include "prioritydialog/PriorityDialog.h"

#include "dialogs/PictureButton.h"
#include "settings/AppSettings.h"
#include "support/DialogDriver.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProcessPriorities.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace zonarium {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// PriorityChoice. A failed comparison then prints a line such as 128/32/32/256 disabled instead of
// raw bytes.
void PrintTo(const PriorityChoice& p, std::ostream* out)
{
    *out << p.gameInZone << '/' << p.gameNotInZone << '/' << p.ownInZone << '/' << p.ownNotInZone
         << (p.enabled ? " enabled" : " disabled");
}

} // namespace zonarium

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::FakeProcessPriorities;
using test::FindControl;

namespace {

// The five options in the window's order: the four lists, then the switch.
using Priorities = PriorityChoice;

// Gathers the five options into one value, so a test compares them all at once. The pairing of
// options and fields is written out here and in setStored, not taken from PriorityChoice::of or
// applyTo, so two options swapped in those would show as a mismatch.
Priorities prioritiesOf(const ProgramOptions& options)
{
    return {options.subSpacePriorityInZone, options.subSpacePriorityNotInZone,
            options.ourAppPriorityInZone, options.ourAppPriorityNotInZone,
            options.enablePriorities};
}

// Same order as the first four fields of Priorities. shownClasses() returns its texts in this
// order, so the expected lists in the tests depend on it.
const std::array<const char*, 4> ListNames{"gameInZoneBox", "gameNotInZoneBox", "ownInZoneBox",
                                           "ownNotInZoneBox"};

// The usual course of a test is setStored(), open(), some clicks on controls found by name, then
// takeAnswer() and a look at the options. The window gets a PriorityChoice made from the options
// when it opens, so the options change only through takeAnswer(). The fakes stay within reach, and
// a test may alter them while the window is open.
class PriorityChangerWindow : public ::testing::Test
{
protected:
    PriorityChangerWindow()
    {
        // Other options must come through untouched.
        options.launchSleep = 1234;
        options.subSpacePath = u"/games/SubSpace"_s;
    }

    // Call it before open(): a window that is already open was built from the earlier values and
    // does not see these.
    void setStored(const Priorities& p)
    {
        options.subSpacePriorityInZone = p.gameInZone;
        options.subSpacePriorityNotInZone = p.gameNotInZone;
        options.ourAppPriorityInZone = p.ownInZone;
        options.ourAppPriorityNotInZone = p.ownNotInZone;
        options.enablePriorities = p.enabled;
    }

    // May be called again within a test. The new window replaces the previous one, which is
    // destroyed, so a reference from an earlier open() or a pointer from control() must not be
    // used afterwards.
    PriorityDialog& open()
    {
        window = std::make_unique<PriorityDialog>(
            PriorityChoice::of(options), processes, boxes,
            [this](const QString& reason) { refusals.push_back(reason); });
        // show() and not exec(): exec() would run its own event loop and the test could not go on
        // to press anything. The wait lets the window really appear before its position is checked
        // or a pop-up is opened from it.
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // What the main window does once the window is closed: an answer of OK goes into the
    // options.
    void takeAnswer()
    {
        // Cancel and Escape leave another result, so whatever was changed in the window is dropped
        // here.
        if (window->result() == QDialog::Accepted) {
            window->choice().applyTo(options);
        }
    }

    // Needs an open window, since the pointer is null before the first open(). The control belongs
    // to the window and lives no longer than it does.
    template <typename T> T* control(const char* name) const
    {
        return FindControl<T>(*window, name);
    }

    QStringList shownClasses() const
    {
        QStringList shown;
        for (const char* name : ListNames) {
            shown << control<QComboBox>(name)->currentText();
        }
        return shown;
    }

    // True only when all four lists are in the expected state. listsEnabled(false) therefore means
    // that each one is disabled, which is more than the opposite of listsEnabled(true): that would
    // already hold with a single list disabled.
    bool listsEnabled(bool expected) const
    {
        for (const char* name : ListNames) {
            if (control<QComboBox>(name)->isEnabled() != expected) {
                return false;
            }
        }
        return true;
    }

    // Presses a "Change now" button as a person does: its pop-up opens as it goes down, and
    // the button is up again before the mouse button is let go.
    QMenu* popUp(const char* name, int menu)
    {
        // Menu 0 is the game's and 1 the program's own, and it must fit the button named. The
        // press has to return with the menu showing, so the pop-up cannot be one that blocks until
        // it is closed. After the release the button must not be left down or checked, or it would
        // look pressed beside its menu.
        auto* button = control<QPushButton>(name);
        QTest::mousePress(button, Qt::LeftButton);
        auto* shown = control<QMenu>(menu == 0 ? "changeGameNowMenu" : "changeOwnNowMenu");
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(button->isDown());
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_FALSE(button->isChecked());
        return shown;
    }

    // Collects every checked item and not just the first, so a check left over beside the right
    // one fails the comparison.
    static QStringList checkedItems(const QMenu& menu)
    {
        QStringList checked;
        for (const QAction* item : menu.actions()) {
            if (item->isChecked()) {
                checked << item->text();
            }
        }
        return checked;
    }

    // The window is declared last and so destroyed first, while the options, the fakes and the
    // list its refusal callback writes to still exist.
    ProgramOptions options;
    FakeProcessPriorities processes;
    test::FakeMessageBoxes boxes;
    QStringList refusals;
    std::unique_ptr<PriorityDialog> window;
};

TEST_F(PriorityChangerWindow, LooksAsDesigned)
{
    PriorityDialog& form = open();
    EXPECT_EQ(form.windowTitle(), u"Priority Changer"_s);
    EXPECT_TRUE(form.isModal());
    // No way to resize, minimise or maximise it.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The frame counts, title bar included, and it is centred on the whole screen, not on the part
    // that panels leave free.
    EXPECT_EQ(form.frameGeometry().center(), form.screen()->geometry().center());

    for (const char* name : ListNames) {
        SCOPED_TRACE(name);
        auto* list = control<QComboBox>(name);
        EXPECT_FALSE(list->isEditable());
        QStringList items;
        for (int i = 0; i < list->count(); ++i) {
            items << list->itemText(i);
        }
        // The order matters as well as the texts: other tests pick by place, 3 for Real Time in a
        // list and 2 for High in a pop-up.
        EXPECT_EQ(items, (QStringList{u"Normal"_s, u"Idle"_s, u"High"_s, u"Real Time"_s}));
    }
    for (const char* name : {"changeGameNowButton", "changeOwnNowButton"}) {
        EXPECT_EQ(control<QPushButton>(name)->text(), u"Change now"_s);
    }
    EXPECT_EQ(control<QPushButton>("enablePrioritiesButton")->toolTip(),
              u"Priorities take effect after entering/leaving zones"_s);
    EXPECT_TRUE(control<QPushButton>("okButton")->isDefault());
    EXPECT_EQ(control<PictureButton>("helpButton")->toolTip(), u"Priority Changer Help"_s);
}

TEST_F(PriorityChangerWindow, ShowsTheStoredClassesAndOkStoresThemBack)
{
    const struct
    {
        const char* name;
        Priorities stored;
        QStringList shown;
        // What the options hold after OK without any change by hand. It differs from the stored
        // values where a number is no class: 16384, 0 and -1 each show as Normal and come back as
        // 32, while the 64 beside them stays 64.
        Priorities afterOk;
    } cases[] = {
        {"every class once, switched on",
         {64, 128, 256, 32, true},
         {u"Idle"_s, u"High"_s, u"Real Time"_s, u"Normal"_s},
         {64, 128, 256, 32, true}},
        {"numbers that are no class show and store as Normal",
         {16384, 0, -1, 64, false},
         {u"Normal"_s, u"Normal"_s, u"Normal"_s, u"Idle"_s},
         {32, 32, 32, 64, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStored(c.stored);
        open();
        EXPECT_EQ(shownClasses(), c.shown);
        EXPECT_EQ(control<QPushButton>("enablePrioritiesButton")->isChecked(), c.stored.enabled);

        QTest::mouseClick(control<QPushButton>("okButton"), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Accepted);
        takeAnswer();
        EXPECT_EQ(prioritiesOf(options), c.afterOk);
    }
    // Two answers of OK have been applied by now, and the options that are no priorities still
    // have the values from the fixture's constructor.
    EXPECT_EQ(options.launchSleep, 1234);
    EXPECT_EQ(options.subSpacePath, u"/games/SubSpace"_s);
}

TEST_F(PriorityChangerWindow, TheListsAreEnabledExactlyWhilePrioritiesAreEnabled)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        // Only the switch differs between the two rounds. The first click turns it from the stored
        // state to the other and the second turns it back, so both directions are seen from both
        // starting states.
        setStored({128, 32, 32, 32, stored});
        open();
        EXPECT_TRUE(listsEnabled(stored));
        auto* enable = control<QPushButton>("enablePrioritiesButton");
        QTest::mouseClick(enable, Qt::LeftButton);
        EXPECT_EQ(enable->isChecked(), !stored);
        EXPECT_TRUE(listsEnabled(!stored));
        QTest::mouseClick(enable, Qt::LeftButton);
        EXPECT_TRUE(listsEnabled(stored));
    }
}

TEST_F(PriorityChangerWindow, ChangesAreKeptOnlyWhenOkIsPressed)
{
    // Differs from the defaults 128, 32, 32, 32 and off in all five fields, so a default that
    // slipped through Cancel or Escape would be noticed whichever field it was in.
    const Priorities stored{256, 64, 128, 64, true};
    const struct
    {
        const char* name;
        // Run after Default and one list changed by hand.
        std::function<void(const test::DialogDriver&)> close;
        Priorities after;
        bool accepted;
    } cases[] = {
        {"Cancel", [](const test::DialogDriver& f) { f.click("cancelButton"); }, stored, false},
        {"Escape",
         [](const test::DialogDriver& f) { QTest::keyClick(&f.widget(), Qt::Key_Escape); }, stored,
         false},
        {"OK",
         [](const test::DialogDriver& f) { f.click("okButton"); },
         {128, 32, 32, 256, false},
         true},
        // Enter belongs to OK, even from a "Change now" button, which opens no pop-up for it.
        {"Enter on a Change now button",
         [](const test::DialogDriver& f) {
             // A focused push button in a dialog normally takes Enter for itself. Here the key
             // must end in OK's answer, with the same values as the row before, and the menu must
             // stay closed.
             auto* changeNow = f.control<QPushButton>("changeOwnNowButton");
             changeNow->setFocus();
             QTest::keyClick(changeNow, Qt::Key_Return);
             EXPECT_FALSE(f.control<QMenu>("changeOwnNowMenu")->isVisible());
         },
         {128, 32, 32, 256, false},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStored(stored);
        PriorityDialog& form = open();
        QTest::mouseClick(control<QPushButton>("defaultButton"), Qt::LeftButton);
        EXPECT_EQ(shownClasses(), (QStringList{u"High"_s, u"Normal"_s, u"Normal"_s, u"Normal"_s}));
        EXPECT_FALSE(control<QPushButton>("enablePrioritiesButton")->isChecked());
        EXPECT_TRUE(listsEnabled(false));
        EXPECT_TRUE(form.isVisible()) << "Default alone answers nothing";

        // Place 3 is Real Time, so the last 32 of the defaults becomes 256. Default has just
        // disabled the lists, but setting the index from code works on a disabled list too, and OK
        // must store the value although the switch is off.
        control<QComboBox>("ownNotInZoneBox")->setCurrentIndex(3);
        c.close(test::DialogDriver(form));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
        takeAnswer();
        EXPECT_EQ(prioritiesOf(options), c.after);
    }
}

TEST_F(PriorityChangerWindow, APopUpChecksTheClassTheProcessHasNow)
{
    PriorityDialog& form = open();
    const struct
    {
        const char* name;
        const char* button;
        int menu;
        // Empty when no game runs. The table of classes keeps an entry for the game even then, so
        // the pop-up must go by whether a game is found and not by that entry.
        std::optional<qint64> game;
        std::map<qint64, qint32> classes;
        QStringList checked;
    } cases[] = {
        {"game at High",
         "changeGameNowButton",
         0,
         FakeProcessPriorities::GameId,
         {{FakeProcessPriorities::GameId, 128}, {FakeProcessPriorities::OwnId, 32}},
         {u"High"_s}},
        // Follows the row above, so a check left from the last opening would show here.
        {"no game running",
         "changeGameNowButton",
         0,
         std::nullopt,
         {{FakeProcessPriorities::GameId, 128}, {FakeProcessPriorities::OwnId, 32}},
         {}},
        {"game at a class that is none of the four",
         "changeGameNowButton",
         0,
         FakeProcessPriorities::GameId,
         {{FakeProcessPriorities::GameId, 16384}, {FakeProcessPriorities::OwnId, 32}},
         {}},
        {"own process at Idle, no game",
         "changeOwnNowButton",
         1,
         std::nullopt,
         {{FakeProcessPriorities::GameId, 128}, {FakeProcessPriorities::OwnId, 64}},
         {u"Idle"_s}},
        {"own process at Real Time",
         "changeOwnNowButton",
         1,
         FakeProcessPriorities::GameId,
         {{FakeProcessPriorities::GameId, 128}, {FakeProcessPriorities::OwnId, 256}},
         {u"Real Time"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set while the window is already open: the class has to be read each time a pop-up opens,
        // not once when the window is built.
        processes.game = c.game;
        processes.classes = c.classes;
        QMenu* menu = popUp(c.button, c.menu);
        EXPECT_EQ(checkedItems(*menu), c.checked);

        auto* button = control<QPushButton>(c.button);
        EXPECT_EQ(menu->pos(), button->mapToGlobal(button->rect().bottomLeft()));
        // Opening the pop-up changes nothing.
        EXPECT_TRUE(processes.changes.empty());
        // The same window serves all rows, so the menu has to be closed before the next button is
        // pressed.
        menu->hide();
    }
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PriorityChangerWindow, ChoosingAnItemSetsThatClassOnTheRowsProcessAtOnce)
{
    using Changes = std::vector<std::pair<qint64, qint32>>;
    const struct
    {
        const char* name;
        int menu;
        std::optional<qint64> game;
        qint32 chosen;
        std::map<qint32, QString> refused;
        // The attempts made, including a refused one. In the last row 256 is asked for once and
        // appears here, while classesAfter still has the process at 32. Without a game nothing is
        // even attempted.
        Changes changes;
        std::map<qint64, qint32> classesAfter;
        QStringList refusals;
    } cases[] = {
        {"the game",
         0,
         FakeProcessPriorities::GameId,
         256,
         {},
         Changes{{FakeProcessPriorities::GameId, 256}},
         {{FakeProcessPriorities::OwnId, 32}, {FakeProcessPriorities::GameId, 256}},
         {}},
        {"no game running",
         0,
         std::nullopt,
         128,
         {},
         Changes{},
         {{FakeProcessPriorities::OwnId, 32}, {FakeProcessPriorities::GameId, 32}},
         {}},
        {"own process",
         1,
         std::nullopt,
         64,
         {},
         Changes{{FakeProcessPriorities::OwnId, 64}},
         {{FakeProcessPriorities::OwnId, 64}, {FakeProcessPriorities::GameId, 32}},
         {}},
        {"refused by the system",
         1,
         FakeProcessPriorities::GameId,
         256,
         {{256, u"Permission denied"_s}},
         Changes{{FakeProcessPriorities::OwnId, 256}},
         {{FakeProcessPriorities::OwnId, 32}, {FakeProcessPriorities::GameId, 32}},
         {u"Permission denied"_s}},
    };
    const Priorities stored{128, 32, 32, 32, false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStored(stored);
        // Assigned to, not replaced: the window of the previous row is still open and refers to
        // this same object until open() destroys it.
        processes = FakeProcessPriorities();
        processes.game = c.game;
        processes.refused = c.refused;
        refusals.clear();
        open();
        QMenu* menu = popUp(c.menu == 0 ? "changeGameNowButton" : "changeOwnNowButton", c.menu);
        // The class number is part of the item's name, so choosing 256 for the game looks for
        // actionChangeGameNow256.
        const QString itemName =
            (c.menu == 0 ? u"actionChangeGameNow"_s : u"actionChangeOwnNow"_s) +
            QString::number(c.chosen);
        auto* item = menu->findChild<QAction*>(itemName);
        ASSERT_NE(item, nullptr) << itemName.toStdString();
        EXPECT_EQ(item->data().toInt(), c.chosen);
        // Triggering the action directly runs the choice without a click on the menu, so the menu
        // stays up and is hidden by hand below.
        item->trigger();

        EXPECT_EQ(processes.changes, c.changes);
        EXPECT_EQ(processes.classes, c.classesAfter);
        EXPECT_EQ(refusals, c.refusals);
        // The change is made on the spot: the window's answer stays as it was, and still open.
        EXPECT_EQ(window->choice(), stored);
        EXPECT_TRUE(window->isVisible());
        menu->hide();
    }
}

TEST_F(PriorityChangerWindow, TheMenuTakesAChoiceWithEitherMouseButton)
{
    processes.game = FakeProcessPriorities::GameId;
    open();
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        // Each button must cause exactly one change of its own, so the one made by the button
        // before is cleared first.
        processes.changes.clear();
        QMenu* menu = popUp("changeGameNowButton", 0);
        QAction* high = menu->actions().at(2);
        // A real click in the middle of the item, unlike a trigger, goes through the menu's own
        // mouse handling. That is what is tested here, including that the menu closes by itself
        // afterwards.
        QTest::mouseClick(menu, button, {}, menu->actionGeometry(high).center());
        EXPECT_EQ(processes.changes,
                  (std::vector<std::pair<qint64, qint32>>{{FakeProcessPriorities::GameId, 128}}));
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(PriorityChangerWindow, TheHelpButtonExplainsRealTimeOnALeftClick)
{
    open();
    auto* help = control<PictureButton>("helpButton");
    QTest::mouseClick(help, Qt::RightButton);
    EXPECT_TRUE(boxes.asked().empty());

    QTest::mouseClick(help, Qt::LeftButton);
    // Must stop the test if it fails, because front() on an empty list is undefined. The count
    // also shows that the right click before added no box.
    ASSERT_EQ(boxes.asked().size(), 1U);
    const MsgBoxRequest& box = boxes.asked().front();
    EXPECT_EQ(box.text, u"It is recommended to change SubSpace's priority to Real Time only when "
                        u"you are in a zone."_s);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
