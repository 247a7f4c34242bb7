// The input box, driven offscreen as a person would: the real modal dialog, answered by a timer.
#include "dialogs/InputDialog.h"
#include "support/DialogDriver.h"
#include "support/FakeMessageBoxes.h"
#include "support/LayoutChecks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::DialogDriver;
using test::FindControl;

namespace {

// Runs the real modal InputDialog and checks what its static calls return for each way a person
// can use and close it. A test fills a Prompt and hands it to ask, which opens the box through
// DialogDriver; the test's callback then works the controls, found by object name, and closes the
// box. What the callback did comes back as an optional text, with nothing for a box that was not
// accepted. The number test calls DialogDriver itself, because it goes through getWholeNumber and
// needs fake message boxes to catch the refusal.
struct Prompt
{
    QString title = u"Download Time"_s;
    QString message = u"Minutes between downloads:"_s;
    // Not empty on purpose: a test that types 15 and gets exactly "15" back also proves that this
    // text was selected and replaced.
    QString text = u" 60 "_s;
    InputOptions options;
};

// The box's controls, found by their object names.
QLabel* messageLabel(const QWidget& box)
{
    return FindControl<QLabel>(box, "messageLabel");
}
QLineEdit* inputEdit(const QWidget& box)
{
    return FindControl<QLineEdit>(box, "inputEdit");
}
QPushButton* okButton(const QWidget& box)
{
    return FindControl<QPushButton>(box, "okButton");
}
QPushButton* cancelButton(const QWidget& box)
{
    return FindControl<QPushButton>(box, "cancelButton");
}

// Asks through InputDialog::getText; once the dialog is up, act handles it and is expected to
// end it.
std::optional<QString> ask(const Prompt& prompt, const std::function<void(InputDialog&)>& act)
{
    // A start value that no case expects. If getText never ran, neither an empty text nor a
    // missing answer could match by accident.
    std::optional<QString> answer = u"never asked"_s;
    DialogDriver::answer<InputDialog>(
        [&] {
            answer = InputDialog::getText(nullptr, prompt.title, prompt.message, prompt.text,
                                          prompt.options);
        },
        act);
    return answer;
}

QSpinBox* numberBox(const QWidget& box)
{
    return FindControl<QSpinBox>(box, "numberBox");
}

} // namespace

TEST(InputBox, TheWayItIsClosedDecidesTheAnswer)
{
    const struct
    {
        const char* name;
        std::function<void(InputDialog&)> act;
        std::optional<QString> answer; // nothing: not accepted
    } cases[] = {
        {"OK with an emptied box",
         [](InputDialog& f) {
             // An accepted empty text is still an answer. The optional holds an empty string,
             // which does not compare equal to std::nullopt.
             inputEdit(f)->clear();
             okButton(f)->click();
         },
         u""_s},
        {"OK with typed text",
         [](InputDialog& f) {
             // Nothing is cleared first. The box opens with its text selected, so the first key
             // replaces " 60 "; without the selection the answer would keep those characters.
             QTest::keyClicks(inputEdit(f), u"15"_s);
             okButton(f)->click();
         },
         u"15"_s},
        {"Enter presses OK",
         [](InputDialog& f) {
             QTest::keyClicks(inputEdit(f), u"42"_s);
             // The key goes to the text box, not the button. QLineEdit lets Return pass on to the
             // dialog, which clicks its default button.
             QTest::keyClick(inputEdit(f), Qt::Key_Return);
         },
         u"42"_s},
        {"Cancel",
         [](InputDialog& f) {
             // Text is typed before each way of backing out, so an answer that leaked through a
             // cancelled box would differ from nothing.
             QTest::keyClicks(inputEdit(f), u"typed"_s);
             cancelButton(f)->click();
         },
         std::nullopt},
        {"Esc",
         [](InputDialog& f) {
             QTest::keyClicks(inputEdit(f), u"typed"_s);
             QTest::keyClick(inputEdit(f), Qt::Key_Escape);
         },
         std::nullopt},
        {"close box",
         [](InputDialog& f) {
             QTest::keyClicks(inputEdit(f), u"typed"_s);
             // QDialog treats closing the window as a rejection, so this must end like Cancel.
             f.close();
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ask(Prompt{}, c.act), c.answer);
    }
}

TEST(InputBox, EachActivationSelectsTheWholeText)
{
    Prompt prompt;
    prompt.text = u"Download Pause 5"_s;
    ask(prompt, [](InputDialog& f) {
        EXPECT_EQ(inputEdit(f)->selectedText(), u"Download Pause 5"_s);
        // focusWidget() names the child that holds focus within this window, so the check does not
        // depend on the window being active.
        EXPECT_EQ(f.focusWidget(), inputEdit(f));
        EXPECT_TRUE(okButton(f)->isDefault());

        // Drops the selection made on opening; otherwise the second check would pass even if
        // activation did nothing.
        inputEdit(f)->deselect();
        QEvent activate(QEvent::WindowActivate);
        // Stands in for coming back from another window. sendEvent delivers at once and takes no
        // ownership, so the event can live on the stack and the next line sees its effect.
        QApplication::sendEvent(&f, &activate);
        EXPECT_EQ(inputEdit(f)->selectedText(), u"Download Pause 5"_s);
        cancelButton(f)->click();
    });
}

TEST(InputBox, AFixedWindowCentredOnTheScreen)
{
    ask(Prompt{}, [](InputDialog& f) {
        // Equal limits leave no other size, so the window cannot be resized.
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
        const QPoint centre = f.screen()->geometry().center();
        // Centres are whole pixels, so rounding may put each axis one off: 1 + 1 = 2.
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);
        cancelButton(f)->click();
    });
}

TEST(InputBox, ALongMessageWrapsWholeAboveTheTextBox)
{
    Prompt prompt;
    prompt.message = u"Enter the names of the players whose messages should never reach you, "
                     "separated by commas. Names are compared without regard to case, and "
                     "a name that is not on the list is left as it is."_s;
    ask(prompt, [](InputDialog& f) {
        QLabel* label = messageLabel(f);
        // More than three font heights means the message really did wrap over several lines.
        EXPECT_GT(label->height(), 3 * label->fontMetrics().height());
        // The label's own wrapping needs no more room than it was given.
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        // bottom() is the last row inside the label: with y 10 and height 60 it is 69, so a text
        // box starting at 70 passes.
        EXPECT_GT(inputEdit(f)->y(), label->geometry().bottom());
        EXPECT_EQ(test::layoutFaults(f), QStringList());
        okButton(f)->click();
    });
}

TEST(InputBox, CarriageReturnsBreakTheMessage)
{
    const struct
    {
        QString message;
        QString shown;
    } cases[] = {
        {u"One\rTwo"_s, u"One\nTwo"_s},     // a lone CR
        {u"One\r\nTwo"_s, u"One\nTwo"_s},   // CR LF is one break, not two
        {u"One\r\rTwo"_s, u"One\n\nTwo"_s}, // an empty line between
        {u"One\nTwo"_s, u"One\nTwo"_s},     // a LF stays
        {u"<b>One</b>"_s, u"<b>One</b>"_s}, // shown as typed, not as markup
    };
    Prompt prompt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompt.message = c.message;
        ask(prompt, [&](InputDialog& f) {
            EXPECT_EQ(messageLabel(f)->text(), c.shown);
            // The text check alone cannot catch markup: a label that drew "One" in bold would
            // still return the tags from text().
            EXPECT_EQ(messageLabel(f)->textFormat(), Qt::PlainText);
            // Every line has room.
            QLabel* label = messageLabel(f);
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            cancelButton(f)->click();
        });
    }
}

TEST(InputBox, CaptionMaskAndLockAreApplied)
{
    const struct
    {
        InputOptions options;
        QLineEdit::EchoMode echo;
        QString displayed;
        QString answer;
    } cases[] = {
        {{u""_s, false}, QLineEdit::Normal, u"secretx"_s, u"secretx"_s},
        {{u"*"_s, false}, QLineEdit::Password, u"*******"_s, u"secretx"_s},
        {{u"#"_s, true}, QLineEdit::Password, u"######"_s, u"secret"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.passwordChar.toStdString() + (c.options.readOnly ? " locked" : ""));
        const Prompt prompt{u"HZNP List"_s, u"Zones:"_s, u"secret"_s, c.options};
        const std::optional<QString> answer = ask(prompt, [&](InputDialog& f) {
            EXPECT_EQ(f.windowTitle(), u"HZNP List"_s);
            EXPECT_EQ(inputEdit(f)->isReadOnly(), c.options.readOnly);
            EXPECT_EQ(inputEdit(f)->echoMode(), c.echo);
            // Moves the cursor to the end without marking, which drops the opening selection.
            // Otherwise x would replace "secret" instead of following it.
            inputEdit(f)->end(false);
            QTest::keyClicks(inputEdit(f), u"x"_s);
            // displayText() gives what is drawn, mask characters included; the answer checked
            // below must be the real text.
            EXPECT_EQ(inputEdit(f)->displayText(), c.displayed);
            okButton(f)->click();
        });
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(InputBox, EveryCallStartsAfresh)
{
    Prompt first;
    first.text = u"first"_s;
    // Ends accepted with changed text, so anything carried over to the second call would show as
    // "typed" or as an Accepted result.
    const std::optional<QString> accepted = ask(first, [](InputDialog& f) {
        QTest::keyClicks(inputEdit(f), u"typed"_s);
        okButton(f)->click();
    });
    EXPECT_EQ(accepted, u"typed"_s);

    Prompt second;
    second.text = u"second"_s;
    const std::optional<QString> cancelled = ask(second, [](InputDialog& f) {
        EXPECT_EQ(inputEdit(f)->text(), u"second"_s);
        EXPECT_NE(f.result(), QDialog::Accepted);
        cancelButton(f)->click();
    });
    EXPECT_EQ(cancelled, std::nullopt);
}

TEST(InputBox, TheNumberBoxGivesANumberOfItsRangeAndRefusesAnEmptiedBox)
{
    // By position, 10 is the number shown at first, and 0 and 255 are the ends of the range.
    const WholeNumberQuestion question{
        u"Download Time"_s,
        u"Seconds:"_s,
        10,
        0,
        255,
        u"Download Time: enter a number of seconds from 0 to 255."_s};
    // The box takes no key that would leave its range or make no number.
    const struct
    {
        // Keys arrive one by one, and a bad one is dropped alone. For 300, the 3 and the first 0
        // make 30, and the last 0 would pass 255, so 30 stays. For -1 the minus is dropped and 1
        // stays; abc leaves the box empty.
        const char* typed;
        bool ok;
        std::optional<int> answer;
        // Tells apart the two ways to get no number: OK on an emptied box brings a message, Cancel
        // brings none.
        bool refused;
    } cases[] = {
        {"42", true, 42, false},  {"255", true, 255, false}, {"0", true, 0, false},
        {"300", true, 30, false}, {"7a", true, 7, false},    {"-1", true, 1, false},
        {"", true, {}, true},     {"abc", true, {}, true},   {"9", false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::FakeMessageBoxes boxes;
        // -1 is outside the range and is not nothing, so an answer that was never set matches no
        // case.
        std::optional<int> answer = -1;
        int shown = -1;
        DialogDriver::answer<InputDialog>(
            [&] { answer = InputDialog::getWholeNumber(nullptr, question, boxes); },
            [&](InputDialog& f) {
                shown = numberBox(f)->value();
                // Empties the box with keys, as a person would, so that the typed characters do
                // not join the 10 already there.
                numberBox(f)->selectAll();
                QTest::keyClick(numberBox(f), Qt::Key_Delete);
                QTest::keyClicks(numberBox(f), QString::fromLatin1(c.typed));
                (c.ok ? okButton(f) : cancelButton(f))->click();
            });
        EXPECT_EQ(shown, 10);
        EXPECT_EQ(answer, c.answer);
        // Must stop the test on a mismatch, because the checks below read the first entry, which
        // an empty list does not have.
        ASSERT_EQ(boxes.asked().size(), c.refused ? 1U : 0U);
        if (c.refused) {
            EXPECT_EQ(boxes.asked()[0].text, question.refusal);
            EXPECT_EQ(boxes.asked()[0].buttons, MsgButtons::Ok);
            EXPECT_EQ(boxes.asked()[0].icon, MsgIcon::Warning);
        }
    }
}
