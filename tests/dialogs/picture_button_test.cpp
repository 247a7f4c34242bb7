// The picture button under real mouse events: which face it shows at each step of a gesture,
// and which gestures click.
#include "dialogs/PictureButton.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Sends a PictureButton mouse, key and accessibility input, then checks the face it reports, the
// colour it really paints and how often it clicks. The faces are plain 20 by 20 squares, red for
// raised, blue for pressed and green for greyed, so a single sampled pixel tells which one is
// drawn. Clicks are counted by a QSignalSpy, which has to exist before the gesture it counts. The
// mouse gestures are tables of steps, checked after each step and not just at the end.
QPixmap filled(Qt::GlobalColor colour)
{
    QPixmap picture(20, 20);
    picture.fill(colour);
    return picture;
}

// The colour the button paints at its centre: which face is really on the screen.
QColor paintedColour(PictureButton& button)
{
    // grab() renders the button afresh. The point is its middle only at 20 by 20, so tests that
    // sample a colour resize the button first.
    return button.grab().toImage().pixelColor(10, 10);
}

struct Step
{
    enum Action
    {
        Press,
        Move,
        Release
    } action;
    // Has no effect on a Move, since mouseMove is given no button.
    Qt::MouseButton button;
    bool inside;
    // Also picks the colour expected on screen: blue for Pressed, red for anything else. A step
    // that expects Disabled would therefore need its own colour check.
    PictureButton::Face faceAfter;
};

} // namespace

TEST(PictureButton, ShowsPressedWhileHeldOverItAndClicksOnlyOnALeftReleaseInside)
{
    using F = PictureButton::Face;
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        // Counted over the whole gesture, each case having a new button and a new spy.
        int clicks;
    } cases[] = {
        {"left press and release inside",
         {{Step::Press, Qt::LeftButton, true, F::Pressed},
          {Step::Release, Qt::LeftButton, true, F::Raised}},
         1},
        {"dragged out and let go outside",
         {{Step::Press, Qt::LeftButton, true, F::Pressed},
          {Step::Move, Qt::LeftButton, false, F::Raised},
          {Step::Release, Qt::LeftButton, false, F::Raised}},
         0},
        {"dragged out and back in before letting go",
         {{Step::Press, Qt::LeftButton, true, F::Pressed},
          {Step::Move, Qt::LeftButton, false, F::Raised},
          {Step::Move, Qt::LeftButton, true, F::Pressed},
          {Step::Release, Qt::LeftButton, true, F::Raised}},
         1},
        {"right button",
         {{Step::Press, Qt::RightButton, true, F::Raised},
          {Step::Release, Qt::RightButton, true, F::Raised}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureButton button;
        button.setFaces(filled(Qt::red), filled(Qt::blue), filled(Qt::green));
        button.resize(20, 20);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicked(&button, &PictureButton::clicked);

        const QPoint inside(10, 10);
        // Beyond the 20 by 20 button, yet still sent to it, as happens while a pressed mouse
        // button is dragged off a widget.
        const QPoint outside(40, 40);
        for (const Step& step : c.steps) {
            const QPoint at = step.inside ? inside : outside;
            switch (step.action) {
            case Step::Press:
                QTest::mousePress(&button, step.button, {}, at);
                break;
            case Step::Move:
                QTest::mouseMove(&button, at);
                break;
            case Step::Release:
                QTest::mouseRelease(&button, step.button, {}, at);
                break;
            }
            EXPECT_EQ(button.face(), step.faceAfter);
            // Checked apart from face(), so a button that reports the right face but draws the
            // wrong picture still fails.
            EXPECT_EQ(paintedColour(button),
                      QColor(step.faceAfter == F::Pressed ? Qt::blue : Qt::red));
        }
        EXPECT_EQ(clicked.count(), c.clicks);
    }
}

TEST(PictureButton, ADisabledButtonShowsItsGreyedFace)
{
    PictureButton button;
    button.resize(20, 20);
    button.setFaces(filled(Qt::red), filled(Qt::blue), filled(Qt::green));
    button.setEnabled(false);
    // The button is never shown here; face() and grab() do not need a visible window.
    EXPECT_EQ(button.face(), PictureButton::Face::Disabled);
    EXPECT_EQ(paintedColour(button), QColor(Qt::green));

    // Without a greyed face of its own, it greys the raised one rather than showing it as is.
    button.setFaces(filled(Qt::red), filled(Qt::blue));
    // Only rules out the plain red picture; the exact shade of the greyed one is left open.
    EXPECT_NE(paintedColour(button), QColor(Qt::red));

    // Greying must not alter the raised picture itself: once enabled, the button has to paint pure
    // red again.
    button.setEnabled(true);
    EXPECT_EQ(paintedColour(button), QColor(Qt::red));
}

TEST(PictureButton, TabReachesItAndSpaceOrEnterClickIt)
{
    QWidget window;
    // Created before the button because tab order follows creation order, so one Tab from here
    // lands on the button. The window owns both children and deletes them.
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto* button = new PictureButton(&window);
    button->resize(20, 20);
    button->setFaces(filled(Qt::red), filled(Qt::blue));
    window.show();
    // Keyboard focus needs an active window, so this comes before setFocus and the Tab key.
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(window.focusWidget(), button);
    QSignalSpy clicked(button, &PictureButton::clicked);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    // One click from Space and one from Return.
    EXPECT_EQ(clicked.count(), 2);
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 2) << "a disabled button takes no key";
}

TEST(PictureButton, SpaceHoldsItDownAndAssistiveToolsSeeAButtonTheyCanPress)
{
    PictureButton button;
    button.resize(20, 20);
    button.setFaces(filled(Qt::red), filled(Qt::blue));
    QSignalSpy clicked(&button, &PictureButton::clicked);

    QTest::keyPress(&button, Qt::Key_Space);
    EXPECT_EQ(button.face(), PictureButton::Face::Pressed);
    EXPECT_EQ(clicked.count(), 0) << "a key clicks as it is let go";
    QTest::keyRelease(&button, Qt::Key_Space);
    EXPECT_EQ(button.face(), PictureButton::Face::Raised);
    EXPECT_EQ(clicked.count(), 1);

    // Escape takes a held key back.
    QTest::keyPress(&button, Qt::Key_Space);
    // Sent while Space is still down. It cancels the press, so the release that follows adds
    // nothing and the count stays at 1.
    QTest::keyClick(&button, Qt::Key_Escape);
    QTest::keyRelease(&button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    // Stops the test here, since the next lines use the pointer. Qt keeps the interface in its own
    // cache, so it is not deleted.
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Pressed for a moment, as a shortcut presses it.
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The click comes only when that moment ends, so the event loop has to run until then. The 2
    // is the earlier Space click plus this one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 2; }));
}

TEST(PictureButton, DisabledOrHiddenWhileHeldItComesBackRaisedAndTheReleaseDoesNotClick)
{
    const struct
    {
        const char* name;
        // Run between press and release, with restore straight after it, so the release reaches a
        // button that is enabled and visible again.
        std::function<void(PictureButton&)> interrupt;
        std::function<void(PictureButton&)> restore;
    } cases[] = {
        {"disabled", [](PictureButton& b) { b.setEnabled(false); },
         [](PictureButton& b) { b.setEnabled(true); }},
        {"hidden", [](PictureButton& b) { b.hide(); }, [](PictureButton& b) { b.show(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureButton button;
        button.setFaces(filled(Qt::red), filled(Qt::blue), filled(Qt::green));
        button.resize(20, 20);
        // Auto-repeat makes a held button click on a timer. With delays this short, a timer that
        // outlived the interruption would soon show up as extra clicks.
        button.setAutoRepeat(true);
        button.setAutoRepeatDelay(10);
        button.setAutoRepeatInterval(10);
        button.show();
        QSignalSpy clicked(&button, &PictureButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        c.interrupt(button);
        c.restore(button);
        // Being restored must not bring the press back, even though the mouse button has not been
        // let go yet.
        EXPECT_EQ(button.face(), PictureButton::Face::Raised);
        EXPECT_EQ(paintedColour(button), QColor(Qt::red));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
        // 10 + 2 * 10 = 30 ms, time for the first delay and two repeats, so a leftover timer would
        // have fired before the count is read.
        QTest::qWait(button.autoRepeatDelay() + 2 * button.autoRepeatInterval());
        EXPECT_EQ(clicked.count(), 0) << "neither the release nor a repeat clicks";
    }
}
