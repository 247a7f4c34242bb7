/*
 * Shows a QMessageBox for a request and translates the pressed button into a MsgResult. The pairs
 * from buttonsOf serve three steps in show: adding the buttons, finding the default one and
 * looking up the answer, so their order is what defaultButton counts.
 */
#include "platform/widgets/QtMessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

std::vector<std::pair<QMessageBox::StandardButton, MsgResult>> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return {{QMessageBox::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgResult::Yes},
                {QMessageBox::No, MsgResult::No},
                {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCloseAnyway:
        return {{QMessageBox::Retry, MsgResult::Retry},
                {QMessageBox::Close, MsgResult::CloseAnyway}};
    }
    return {{QMessageBox::Ok, MsgResult::Ok}};
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MsgResult QtMessageBoxes::show(QWidget* parent, const MsgBoxRequest& request)
{
    // A text quoted from a file or another program may still break lines its own way.
    QString text = request.text;
    // Pairs go first: "a\r\nb\rc" becomes three lines, while replacing single returns first would
    // make two breaks of each pair.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QMessageBox box(iconOf(request.icon), u"Zonarium"_s, text, QMessageBox::NoButton, parent);
    // Markup in a quoted text is shown as it is written, not rendered.
    box.setTextFormat(Qt::PlainText);
    const auto buttons = buttonsOf(request.buttons);
    for (const auto& [standard, result] : buttons) {
        QPushButton* button = box.addButton(standard);
        if (result == MsgResult::CloseAnyway) {
            // Only the caption changes; the button is still the standard Close, by which the
            // lookup below finds it.
            button->setText(u"Close anyway"_s);
        }
    }
    // A negative index becomes a huge unsigned number and fails the bound test, so no default is
    // set here.
    const auto defaultIndex = static_cast<std::size_t>(request.defaultButton);
    if (defaultIndex < buttons.size()) {
        box.setDefaultButton(buttons[defaultIndex].first);
    }
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto& [standard, result] : buttons) {
        if (standard == pressed) {
            return result;
        }
    }
    // Closed without a button: the box's escape answer.
    if (request.buttons == MsgButtons::RetryCloseAnyway) {
        // This set has no Cancel, so dismissing the box counts as its second button.
        return MsgResult::CloseAnyway;
    }
    // A lone button's result stands for the dismissal too; otherwise it is Cancel, even for YesNo,
    // which has no such button.
    return buttons.size() == 1 ? buttons.front().second : MsgResult::Cancel;
}

} // namespace zonarium
