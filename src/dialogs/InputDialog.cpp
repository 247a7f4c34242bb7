#include "dialogs/InputDialog.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/DialogPlacement.h"
#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// What the box asks for is kept in the settings file, whose reads give at most 1023
// characters: the box takes no more, so a text comes back after a restart as typed.
constexpr int MaxTextLength = 1023;
// A message of this many average characters stands on one line.
constexpr int MessageCharacters = 38;

// Qt offers no per-widget mask character; the line edit reads it from its style's hint, so
// the text box gets a style of its own that answers with the caller's character.
class PasswordCharStyle final : public QProxyStyle
{
public:
    explicit PasswordCharStyle(QChar mask) : m_mask(mask) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return m_mask.unicode();
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_mask;
};

} // namespace

InputDialog::InputDialog(QWidget* parent, Entry entry)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"InputDialog"_s);
    setModal(true);

    m_messageLabel = addMessageLabel(*this, MessageCharacters);

    const OkCancelButtons buttons = addOkCancelButtons(*this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    QWidget* input = nullptr;
    if (entry == Entry::WholeNumber) {
        m_numberBox = new QSpinBox(this);
        m_numberBox->setObjectName(u"numberBox"_s);
        input = m_numberBox;
    } else {
        m_inputEdit = new QLineEdit(this);
        m_inputEdit->setObjectName(u"inputEdit"_s);
        m_inputEdit->setMaxLength(MaxTextLength);
        input = m_inputEdit;
    }
    // Typing goes straight into the box; Enter still reaches the default button.
    input->setFocus();

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(m_okButton);
    buttonColumn->addWidget(m_cancelButton);
    buttonColumn->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_messageLabel, 0, 0);
    grid->addLayout(buttonColumn, 0, 1);
    // A number box is as wide as its numbers; a text box takes the whole width.
    grid->addWidget(input, 1, 0, 1, 2, m_numberBox != nullptr ? Qt::AlignLeft : Qt::Alignment());
    grid->setColumnStretch(0, 1);
    grid->setVerticalSpacing(grid->verticalSpacing() * 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<QString> InputDialog::getText(QWidget* parent, const QString& title,
                                            const QString& message, const QString& text,
                                            const InputOptions& options)
{
    // A new dialog per call, so nothing typed survives from an earlier prompt.
    InputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setMessage(message);
    dialog.m_inputEdit->setText(text);
    dialog.setPasswordChar(options.passwordChar);
    dialog.m_inputEdit->setReadOnly(options.readOnly);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_inputEdit->text();
}

std::optional<int> InputDialog::getWholeNumber(QWidget* parent, const WholeNumberQuestion& question,
                                               MessageBoxes& messageBoxes)
{
    InputDialog dialog(parent, Entry::WholeNumber);
    dialog.setWindowTitle(question.title);
    dialog.setMessage(question.message);
    dialog.m_numberBox->setRange(question.minimum, question.maximum);
    dialog.m_numberBox->setValue(question.value);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    if (!dialog.m_acceptedNumber) {
        // Refused rather than silently taken as the number the box showed before.
        messageBoxes.show(parent, {question.refusal, MsgButtons::Ok, MsgIcon::Warning, 0});
    }
    return dialog.m_acceptedNumber;
}

void InputDialog::accept()
{
    // Read before closing: the box leaving the focus as the dialog hides would put its last
    // number back into an emptied box.
    if (m_numberBox != nullptr) {
        bool isNumber = false;
        const int number = m_numberBox->locale().toInt(m_numberBox->cleanText(), &isNumber);
        const bool inRange =
            isNumber && number >= m_numberBox->minimum() && number <= m_numberBox->maximum();
        m_acceptedNumber = inRange ? std::optional<int>(number) : std::nullopt;
    }
    QDialog::accept();
}

void InputDialog::setMessage(const QString& message)
{
    QString text = message;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    m_messageLabel->setText(text);
}

void InputDialog::setPasswordChar(const QString& passwordChar)
{
    if (passwordChar.isEmpty()) {
        m_inputEdit->setEchoMode(QLineEdit::Normal);
        return;
    }
    // Parented to the dialog and made after the text box, so it outlives the box.
    auto* style = new PasswordCharStyle(passwordChar.front());
    style->setParent(this);
    m_inputEdit->setStyle(style);
    m_inputEdit->setEchoMode(QLineEdit::Password);
}

void InputDialog::focusInput()
{
    if (m_inputEdit != nullptr) {
        m_inputEdit->selectAll();
    } else {
        m_numberBox->selectAll();
    }
}

bool InputDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        focusInput();
    }
    return QDialog::event(event);
}

void InputDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation may never arrive (no window manager), so showing selects the same way.
    focusInput();
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

} // namespace zonarium
