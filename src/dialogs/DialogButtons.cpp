/*
 * Builds the message label and the OK and Cancel buttons of a dialog. Each widget is a child of
 * the dialog, which deletes it; placing it is up to the caller, except where rectangles are
 * passed.
 */
#include "dialogs/DialogButtons.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

QLabel* addMessageLabel(QDialog& dialog, int characters)
{
    auto* label = new QLabel(&dialog);
    label->setObjectName(u"messageLabel"_s);
    // Plain text shows any markup in a message literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An estimate from the average character width: 40 characters of 7 pixels reserve 280.
    label->setMinimumWidth(characters * dialog.fontMetrics().averageCharWidth());
    return label;
}

OkCancelButtons addOkCancelButtons(QDialog& dialog)
{
    OkCancelButtons buttons;
    buttons.ok = new QPushButton(u"OK"_s, &dialog);
    buttons.ok->setObjectName(u"okButton"_s);
    buttons.ok->setDefault(true);
    buttons.cancel = new QPushButton(u"Cancel"_s, &dialog);
    buttons.cancel->setObjectName(u"cancelButton"_s);
    QObject::connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}

void keepCaptionWhole(QPushButton& button)
{
    QString shown = button.text();
    // The ampersand marks the shortcut letter and is not drawn, so it must not be measured.
    shown.remove(u'&');
    const QStyle* style = button.style();
    const int sides = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                           style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button));
    // Takes the wider of the style's hint and the measured caption. The width is fixed at the time
    // of the call, so a later text or font change needs another.
    button.setMinimumWidth(
        std::max(button.sizeHint().width(), button.fontMetrics().horizontalAdvance(shown) + sides));
}

OkCancelButtons addOkCancelButtons(QDialog& dialog, const QRect& ok, const QRect& cancel)
{
    const OkCancelButtons buttons = addOkCancelButtons(dialog);
    buttons.ok->setGeometry(ok);
    buttons.cancel->setGeometry(cancel);
    return buttons;
}

} // namespace zonarium
