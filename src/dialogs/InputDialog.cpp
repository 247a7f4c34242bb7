#include "dialogs/InputDialog.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/DialogPlacement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr int GapBelowLabel = 180;
// What the box asks for is kept in the settings file, whose reads give at most 1023
// characters: the box takes no more, so a text comes back after a restart as typed.
constexpr int MaxTextLength = 1023;
constexpr int SpaceBelowInput = 460;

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

InputDialog::InputDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"InputDialog"_s);
    setModal(true);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(u"messageLabel"_s);
    // A message is shown as it stands, never read as markup.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setGeometry(toPixels(m_messageLabelBox));

    const OkCancelButtons buttons =
        addOkCancelButtons(*this, toPixels(TwipsBox{3250, 135, 1170, 360}),
                           toPixels(TwipsBox{3250, 555, 1170, 360}));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    m_inputEdit = new QLineEdit(this);
    m_inputEdit->setObjectName(u"inputEdit"_s);
    m_inputEdit->setGeometry(toPixels(m_inputEditBox));
    m_inputEdit->setMaxLength(MaxTextLength);
    // Typing goes straight into the box; Enter still reaches the default button.
    m_inputEdit->setFocus();


    m_heightTwips = m_inputEditBox.top + m_inputEditBox.height + SpaceBelowInput;
    applyOuterSize();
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

void InputDialog::setMessage(const QString& message)
{
    QString text = message;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    m_messageLabel->setText(text);

    // The label keeps its 3000 twips and grows downwards to hold every wrapped line.
    const QFontMetrics metrics(m_messageLabel->font());
    const QRect bound = metrics.boundingRect(QRect(0, 0, toPixels(LabelWidth), 1 << 20),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    m_messageLabelBox.width = LabelWidth;
    m_messageLabelBox.height = std::max(OneLineLabelHeight, bound.height() * TwipsPerPixel);
    m_messageLabel->setGeometry(toPixels(m_messageLabelBox));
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
    m_inputEdit->selectAll();
    m_inputEditBox.top =
        std::max(m_messageLabelBox.top + m_messageLabelBox.height + GapBelowLabel, LowestInputTop);
    m_inputEdit->setGeometry(toPixels(m_inputEditBox));
    m_heightTwips = m_inputEditBox.top + m_inputEditBox.height + SpaceBelowInput;
    applyOuterSize();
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
    // Activation may never arrive (no window manager), so showing lays out the same way.
    focusInput();
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

void InputDialog::applyOuterSize()
{
    // The sizes are the outer ones; the frame, once the window system reports it, comes off.
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(toPixels(FormWidth) - frame.width(), toPixels(m_heightTwips) - frame.height());
}

} // namespace zonarium
