// The input box, driven offscreen as a person would: the real modal dialog, answered by a timer.
#include "dialogs/InputDialog.h"
#include "support/DialogDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::DialogDriver;
using test::FindControl;

namespace {

struct Prompt
{
    QString title = u"Download Time"_s;
    QString message = u"Minutes between downloads:"_s;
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
    std::optional<QString> answer = u"never asked"_s;
    DialogDriver::answer<InputDialog>(
        [&] {
            answer = InputDialog::getText(nullptr, prompt.title, prompt.message, prompt.text,
                                          prompt.options);
        },
        act);
    return answer;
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
             inputEdit(f)->clear();
             okButton(f)->click();
         },
         u""_s},
        {"OK with typed text",
         [](InputDialog& f) {
             QTest::keyClicks(inputEdit(f), u"15"_s);
             okButton(f)->click();
         },
         u"15"_s},
        {"Enter presses OK",
         [](InputDialog& f) {
             QTest::keyClicks(inputEdit(f), u"42"_s);
             QTest::keyClick(inputEdit(f), Qt::Key_Return);
         },
         u"42"_s},
        {"Cancel",
         [](InputDialog& f) {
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
        EXPECT_EQ(f.focusWidget(), inputEdit(f));
        EXPECT_TRUE(okButton(f)->isDefault());

        inputEdit(f)->deselect();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        EXPECT_EQ(inputEdit(f)->selectedText(), u"Download Pause 5"_s);
        cancelButton(f)->click();
    });
}

TEST(InputBox, OneLineMessageLeavesTheDesignLayout)
{
    ask(Prompt{}, [](InputDialog& f) {
        EXPECT_EQ(f.inputEditTwips(), (InputDialog::TwipsBox{110, 1080, 4330, 300}));
        EXPECT_EQ(f.widthTwips(), 4545);
        EXPECT_EQ(f.heightTwips(), 1840);
        EXPECT_EQ(f.messageLabelTwips().width, 3000);
        EXPECT_GE(f.messageLabelTwips().height, 195);

        // 4545 x 1840 twips are 303 x 123 pixels, frame included.
        EXPECT_EQ(f.frameGeometry().size(), QSize(303, 123));
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_EQ(inputEdit(f)->geometry(), QRect(7, 72, 289, 20));
        EXPECT_EQ(okButton(f)->geometry(), QRect(217, 9, 78, 24));
        EXPECT_EQ(cancelButton(f)->geometry(), QRect(217, 37, 78, 24));
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);

        const QPoint centre = f.screen()->geometry().center();
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);
        cancelButton(f)->click();
    });
}

TEST(InputBox, LongMessageWrapsAndPushesTheTextBoxDown)
{
    Prompt prompt;
    prompt.message = u"Enter the names of the players whose messages should never reach you, "
                     "separated by commas. Names are compared without regard to case, and "
                     "a name that is not on the list is left as it is."_s;
    ask(prompt, [](InputDialog& f) {
        const InputDialog::TwipsBox label = f.messageLabelTwips();
        const InputDialog::TwipsBox input = f.inputEditTwips();
        EXPECT_EQ(label.width, 3000);
        EXPECT_EQ(messageLabel(f)->width(), 200);
        EXPECT_GT(label.height, 3 * 195);
        // The label's own wrapping needs no more room than it was given.
        EXPECT_LE(messageLabel(f)->heightForWidth(200), messageLabel(f)->height());

        EXPECT_EQ(input.top, label.top + label.height + 180);
        EXPECT_GT(input.top, 1080);
        EXPECT_EQ(f.heightTwips(), input.top + 300 + 460);
        EXPECT_EQ(inputEdit(f)->y(), qRound(input.top / 15.0));
        EXPECT_EQ(f.frameGeometry().height(), qRound(f.heightTwips() / 15.0));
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
    prompt.message = u"One"_s;
    int oneLineHeight = 0;
    ask(prompt, [&](InputDialog& f) {
        oneLineHeight = f.messageLabelTwips().height;
        cancelButton(f)->click();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompt.message = c.message;
        ask(prompt, [&](InputDialog& f) {
            EXPECT_EQ(messageLabel(f)->text(), c.shown);
            EXPECT_EQ(messageLabel(f)->textFormat(), Qt::PlainText);
            if (c.shown.contains(u'\n')) {
                EXPECT_GT(f.messageLabelTwips().height, oneLineHeight);
            }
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
            inputEdit(f)->end(false);
            QTest::keyClicks(inputEdit(f), u"x"_s);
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
