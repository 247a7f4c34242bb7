// The input box, driven offscreen as a person would: the real modal dialog, answered by a timer.
#include "dialogs/MyInputBox.h"
#include "dialogs/InputDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

struct Prompt
{
    QString Title = u"Download Time"_s;
    QString Message = u"Minutes between downloads:"_s;
    QString DefaultText = u" 60 "_s;
    QString PasswordChar;
    bool Locked = false;
};

struct Answer
{
    QString text;
    int Accepted = -1;
};

InputDialog* shownInputBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<InputDialog*>(widget); form && form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

// Calls MyInputBox; once the dialog is up, act handles it and is expected to end it.
Answer ask(const Prompt& prompt, const std::function<void(InputDialog&)>& act)
{
    QPointer<InputDialog> seen;
    QTimer::singleShot(0, [&] {
        InputDialog* form = shownInputBox();
        if (form == nullptr) {
            ADD_FAILURE() << "no input box is shown";
            return;
        }
        seen = form;
        EXPECT_EQ(QApplication::activeModalWidget(), form);
        act(*form);
        // A failed check inside act must not leave the test stuck in the modal loop.
        if (form->isVisible()) {
            ADD_FAILURE() << "the input box is still open";
            form->reject();
        }
    });
    Answer answer;
    answer.text = MyInputBox(nullptr, prompt.Title, prompt.Message, prompt.DefaultText,
                             prompt.PasswordChar, prompt.Locked, answer.Accepted);
    EXPECT_TRUE(seen.isNull()) << "the dialog outlived the call";
    return answer;
}

} // namespace

TEST(InputBox, TheWayItIsClosedDecidesTheAnswer)
{
    const struct
    {
        const char* name;
        std::function<void(InputDialog&)> act;
        QString text;
        int Accepted;
    } cases[] = {
        {"OK with an emptied box",
         [](InputDialog& f) {
             f.m_inputEdit->clear();
             f.m_okButton->click();
         },
         u""_s, 1},
        {"OK with typed text",
         [](InputDialog& f) {
             QTest::keyClicks(f.m_inputEdit, u"15"_s);
             f.m_okButton->click();
         },
         u"15"_s, 1},
        {"Enter presses OK",
         [](InputDialog& f) {
             QTest::keyClicks(f.m_inputEdit, u"42"_s);
             QTest::keyClick(f.m_inputEdit, Qt::Key_Return);
         },
         u"42"_s, 1},
        {"Cancel",
         [](InputDialog& f) {
             QTest::keyClicks(f.m_inputEdit, u"typed"_s);
             f.m_cancelButton->click();
         },
         u" 60 "_s, 0},
        {"Esc",
         [](InputDialog& f) {
             QTest::keyClicks(f.m_inputEdit, u"typed"_s);
             QTest::keyClick(f.m_inputEdit, Qt::Key_Escape);
         },
         u" 60 "_s, 0},
        {"close box",
         [](InputDialog& f) {
             QTest::keyClicks(f.m_inputEdit, u"typed"_s);
             f.close();
         },
         u" 60 "_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = ask(Prompt{}, c.act);
        EXPECT_EQ(answer.text, c.text);
        EXPECT_EQ(answer.Accepted, c.Accepted);
    }
}

TEST(InputBox, EachActivationSelectsTheWholeText)
{
    Prompt prompt;
    prompt.DefaultText = u"Download Pause 5"_s;
    ask(prompt, [](InputDialog& f) {
        EXPECT_EQ(f.m_inputEdit->selectedText(), u"Download Pause 5"_s);
        EXPECT_EQ(f.focusWidget(), f.m_inputEdit);
        EXPECT_TRUE(f.m_okButton->isDefault());

        f.m_inputEdit->deselect();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        EXPECT_EQ(f.m_inputEdit->selectedText(), u"Download Pause 5"_s);
        f.m_cancelButton->click();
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
        EXPECT_EQ(f.m_inputEdit->geometry(), QRect(7, 72, 289, 20));
        EXPECT_EQ(f.m_okButton->geometry(), QRect(217, 9, 78, 24));
        EXPECT_EQ(f.m_cancelButton->geometry(), QRect(217, 37, 78, 24));
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);

        const QPoint centre = f.screen()->geometry().center();
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);
        f.m_cancelButton->click();
    });
}

TEST(InputBox, LongMessageWrapsAndPushesTheTextBoxDown)
{
    Prompt prompt;
    prompt.Message = u"Enter the names of the players whose messages should never reach you, "
                     "separated by commas. Names are compared without regard to case, and "
                     "a name that is not on the list is left as it is."_s;
    ask(prompt, [](InputDialog& f) {
        const InputDialog::TwipsBox label = f.messageLabelTwips();
        const InputDialog::TwipsBox input = f.inputEditTwips();
        EXPECT_EQ(label.width, 3000);
        EXPECT_EQ(f.m_messageLabel->width(), 200);
        EXPECT_GT(label.height, 3 * 195);
        // The label's own wrapping needs no more room than it was given.
        EXPECT_LE(f.m_messageLabel->heightForWidth(200), f.m_messageLabel->height());

        EXPECT_EQ(input.top, label.top + label.height + 180);
        EXPECT_GT(input.top, 1080);
        EXPECT_EQ(f.heightTwips(), input.top + 300 + 460);
        EXPECT_EQ(f.m_inputEdit->y(), qRound(input.top / 15.0));
        EXPECT_EQ(f.frameGeometry().height(), qRound(f.heightTwips() / 15.0));
        f.m_okButton->click();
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
    InputDialog oneLine;
    oneLine.setMessage(u"One"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        InputDialog form;
        form.setMessage(c.message);
        EXPECT_EQ(form.m_messageLabel->text(), c.shown);
        EXPECT_EQ(form.m_messageLabel->textFormat(), Qt::PlainText);
        if (c.shown.contains(u'\n')) {
            EXPECT_GT(form.messageLabelTwips().height, oneLine.messageLabelTwips().height);
        }
    }
}

TEST(InputBox, CaptionMaskAndLockAreApplied)
{
    const struct
    {
        QString PasswordChar;
        bool Locked;
        QLineEdit::EchoMode echo;
        QString displayed;
        QString answer;
    } cases[] = {
        {u""_s, false, QLineEdit::Normal, u"secretx"_s, u"secretx"_s},
        {u"*"_s, false, QLineEdit::Password, u"*******"_s, u"secretx"_s},
        {u"#"_s, true, QLineEdit::Password, u"######"_s, u"secret"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PasswordChar.toStdString() + (c.Locked ? " locked" : ""));
        const Prompt prompt{u"HZNP List"_s, u"Zones:"_s, u"secret"_s, c.PasswordChar, c.Locked};
        const Answer answer = ask(prompt, [&](InputDialog& f) {
            EXPECT_EQ(f.windowTitle(), u"HZNP List"_s);
            EXPECT_EQ(f.m_inputEdit->isReadOnly(), c.Locked);
            EXPECT_EQ(f.m_inputEdit->echoMode(), c.echo);
            f.m_inputEdit->end(false);
            QTest::keyClicks(f.m_inputEdit, u"x"_s);
            EXPECT_EQ(f.m_inputEdit->displayText(), c.displayed);
            f.m_okButton->click();
        });
        EXPECT_EQ(answer.text, c.answer);
        EXPECT_EQ(answer.Accepted, 1);
    }
}

TEST(InputBox, EveryCallStartsAfresh)
{
    Prompt first;
    first.DefaultText = u"first"_s;
    const Answer accepted = ask(first, [](InputDialog& f) {
        QTest::keyClicks(f.m_inputEdit, u"typed"_s);
        f.m_okButton->click();
    });
    EXPECT_EQ(accepted.text, u"typed"_s);

    Prompt second;
    second.DefaultText = u"second"_s;
    const Answer cancelled = ask(second, [](InputDialog& f) {
        EXPECT_EQ(f.m_inputEdit->text(), u"second"_s);
        EXPECT_TRUE(f.Tag.isEmpty());
        f.m_cancelButton->click();
    });
    EXPECT_EQ(cancelled.text, u"second"_s);
    EXPECT_EQ(cancelled.Accepted, 0);
}
