#pragma once

#include <QRect>

class QDialog;
class QLabel;
class QPushButton;

namespace zonarium {

struct OkCancelButtons
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// A dialog's message, named "messageLabel": plain text (never read as markup), wrapped, and
// wide enough for a short message of characters average characters on one line; a longer one
// wraps and the window grows.
QLabel* addMessageLabel(QDialog& dialog, int characters);
// A dialog's "OK" (the default button, accepting) and "Cancel" (rejecting), named "okButton"
// and "cancelButton" as tests find them, for the dialog's layout to place.
OkCancelButtons addOkCancelButtons(QDialog& dialog);
// Keeps the button at least as wide as its caption with the style's margins on both sides: a
// layout would otherwise give a long caption, or one in a large font, its size hint, which
// leaves a margin out.
void keepCaptionWhole(QPushButton& button);
// The same at the given places, for a dialog without a layout.
OkCancelButtons addOkCancelButtons(QDialog& dialog, const QRect& ok, const QRect& cancel);

} // namespace zonarium
