// The real message boxes, answered by a timer as a person would answer them.
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Shows the request and, once the box is up, hands it to inspect, which must press a button.
MsgResult showAndAnswer(const MsgBoxRequest& request,
                        const std::function<void(QMessageBox&)>& inspect)
{
    // The timer is queued before show() blocks in the box's own event loop, and that loop then
    // fires it. The captures by reference stay valid because show() returns only after the box has
    // closed.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(*box);
    });
    QtMessageBoxes boxes;
    return boxes.show(nullptr, request);
}

} // namespace

TEST(QtMessageBoxes, TitleTextIconAndDefaultButton)
{
    // The last value of the request is the default button counted from zero: with Yes and No, 1
    // makes No the default. Yes is pressed instead, so the result shows that the click decides and
    // not the default.
    const MsgResult result = showAndAnswer(
        {u"Load settings?\rAll changes are lost."_s, MsgButtons::YesNo, MsgIcon::Question, 1},
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), u"Zonarium"_s);
            // The request separates its lines with \r, which the box must show as \n.
            EXPECT_EQ(box.text(), u"Load settings?\nAll changes are lost."_s);
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            EXPECT_EQ(box.buttons().size(), 2);
            box.button(QMessageBox::Yes)->click();
        });
    EXPECT_EQ(result, MsgResult::Yes);
}

TEST(QtMessageBoxes, EachButtonSetAnswersWithItsButtons)
{
    const struct
    {
        MsgButtons buttons;
        QMessageBox::StandardButton press;
        MsgResult result;
    } cases[] = {
        {MsgButtons::Ok, QMessageBox::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, QMessageBox::Cancel, MsgResult::Cancel},
        {MsgButtons::RetryCancel, QMessageBox::Retry, MsgResult::Retry},
        {MsgButtons::YesNoCancel, QMessageBox::No, MsgResult::No},
        {MsgButtons::RetryCloseAnyway, QMessageBox::Close, MsgResult::CloseAnyway},
    };
    for (const auto& c : cases) {
        const MsgResult result =
            showAndAnswer({u"text"_s, c.buttons, MsgIcon::None, 0}, [&](QMessageBox& box) {
                // A missing button ends the lambda here, before the null pointer is used below.
                ASSERT_NE(box.button(c.press), nullptr);
                // This answer sits on Qt's standard Close button, so its label has to be replaced;
                // the other rows' labels are not checked.
                if (c.result == MsgResult::CloseAnyway) {
                    EXPECT_EQ(box.button(c.press)->text(), u"Close anyway"_s);
                }
                box.button(c.press)->click();
            });
        EXPECT_EQ(result, c.result);
    }
}

TEST(QtMessageBoxes, ClosingTheBoxAnswersCancel)
{
    // reject() ends the dialog without a click on any button, so Cancel has to come from the
    // closing itself.
    const MsgResult result =
        showAndAnswer({u"Error"_s, MsgButtons::RetryCancel, MsgIcon::Critical, 0},
                      [](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(result, MsgResult::Cancel);
}
