#include "dialogs/MyInputBox.h"

#include "dialogs/frmMyInputBox.h"

#include <QLineEdit>

#include <memory>

using namespace Qt::StringLiterals;

namespace zonarium {

QString MyInputBox(QWidget* parent, const QString& Title, const QString& Message,
                   const QString& DefaultText, const QString& PasswordChar, bool Locked,
                   int& Accepted)
{
    // A new dialog per call, so no text or marker survives from an earlier prompt.
    const auto form = std::make_unique<frmMyInputBox>(parent);
    form->setWindowTitle(Title);
    form->setMessage(Message);
    form->txtInput->setText(DefaultText);
    form->setPasswordChar(PasswordChar);
    form->txtInput->setReadOnly(Locked);

    form->exec();

    if (form->Tag == u"1"_s) {
        Accepted = 1;
        return form->txtInput->text();
    }
    Accepted = 0;
    return DefaultText;
}

} // namespace zonarium
