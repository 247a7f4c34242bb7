#pragma once

#include <QRect>

class QDialog;
class QPushButton;

namespace zonarium {

struct OkCancelButtons
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// A dialog's "OK" (the default button, accepting) and "Cancel" (rejecting) at the given
// places, named "okButton" and "cancelButton" as tests find them.
OkCancelButtons addOkCancelButtons(QDialog& dialog, const QRect& ok, const QRect& cancel);

} // namespace zonarium
