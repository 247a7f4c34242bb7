#include "dialogs/MyInputBox.h"

#include "dialogs/InputDialog.h"

#include <QLineEdit>

#include <memory>

using namespace Qt::StringLiterals;

namespace zonarium {

QString MyInputBox(QWidget* parent, const QString& Title, const QString& Message,
                   const QString& DefaultText, const QString& PasswordChar, bool Locked,
                   int& Accepted)
{
    // A new dialog per call, so no text or marker survives from an earlier prompt.
    const auto form = std::make_unique<InputDialog>(parent);
    form->setWindowTitle(Title);
    form->setMessage(Message);
    form->m_inputEdit->setText(DefaultText);
    form->setPasswordChar(PasswordChar);
    form->m_inputEdit->setReadOnly(Locked);

    form->exec();

    if (form->Tag == u"1"_s) {
        Accepted = 1;
        return form->m_inputEdit->text();
    }
    Accepted = 0;
    return DefaultText;
}

} // namespace zonarium
