#include "dialogs/frmMyInputBox.h"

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

frmMyInputBox::frmMyInputBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmMyInputBox"_s);
    setModal(true);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    // A message is shown as it stands, never read as markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setGeometry(ToPixels(m_lblMessage));

    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);
    cmdOK->setGeometry(ToPixels(TwipsBox{3250, 135, 1170, 360}));

    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setGeometry(ToPixels(TwipsBox{3250, 555, 1170, 360}));

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(u"txtInput"_s);
    txtInput->setGeometry(ToPixels(m_txtInput));
    txtInput->setMaxLength(MaxTextLength);
    // Typing goes straight into the box; Enter still reaches the default button.
    txtInput->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &frmMyInputBox::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMyInputBox::cmdCancel_Click);

    m_heightTwips = m_txtInput.top + m_txtInput.height + SpaceBelowInput;
    applyOuterSize();
}

void frmMyInputBox::setMessage(const QString& message)
{
    QString text = message;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    lblMessage->setText(text);

    // The label keeps its 3000 twips and grows downwards to hold every wrapped line.
    const QFontMetrics metrics(lblMessage->font());
    const QRect bound = metrics.boundingRect(QRect(0, 0, ToPixels(LabelWidth), 1 << 20),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    m_lblMessage.width = LabelWidth;
    m_lblMessage.height = std::max(OneLineLabelHeight, bound.height() * TwipsPerPixel);
    lblMessage->setGeometry(ToPixels(m_lblMessage));
}

void frmMyInputBox::setPasswordChar(const QString& passwordChar)
{
    if (passwordChar.isEmpty()) {
        txtInput->setEchoMode(QLineEdit::Normal);
        return;
    }
    // Parented to the dialog and made after the text box, so it outlives the box.
    auto* style = new PasswordCharStyle(passwordChar.front());
    style->setParent(this);
    txtInput->setStyle(style);
    txtInput->setEchoMode(QLineEdit::Password);
}

void frmMyInputBox::cmdOK_Click()
{
    Tag = u"1"_s;
    hide();
}

void frmMyInputBox::cmdCancel_Click()
{
    close();
}

void frmMyInputBox::Form_Activate()
{
    txtInput->selectAll();
    m_txtInput.top =
        std::max(m_lblMessage.top + m_lblMessage.height + GapBelowLabel, LowestInputTop);
    txtInput->setGeometry(ToPixels(m_txtInput));
    m_heightTwips = m_txtInput.top + m_txtInput.height + SpaceBelowInput;
    applyOuterSize();
}

bool frmMyInputBox::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        Form_Activate();
    }
    return QDialog::event(event);
}

void frmMyInputBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation may never arrive (no window manager), so showing lays out the same way.
    Form_Activate();
    if (!event->spontaneous()) {
        CentreOnScreen(*this);
    }
}

void frmMyInputBox::applyOuterSize()
{
    // The sizes are the outer ones; the frame, once the window system reports it, comes off.
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(ToPixels(FormWidth) - frame.width(), ToPixels(m_heightTwips) - frame.height());
}

} // namespace zonarium
