#include "dialogs/DialogButtons.h"

#include <QDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zonarium {

OkCancelButtons addOkCancelButtons(QDialog& dialog, const QRect& ok, const QRect& cancel)
{
    OkCancelButtons buttons;
    buttons.ok = new QPushButton(u"OK"_s, &dialog);
    buttons.ok->setObjectName(u"okButton"_s);
    buttons.ok->setDefault(true);
    buttons.ok->setGeometry(ok);
    buttons.cancel = new QPushButton(u"Cancel"_s, &dialog);
    buttons.cancel->setObjectName(u"cancelButton"_s);
    buttons.cancel->setGeometry(cancel);
    QObject::connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace zonarium
