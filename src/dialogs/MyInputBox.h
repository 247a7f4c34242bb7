#pragma once

#include <QString>

class QWidget;

namespace zonarium {

// Asks for one line of text in a fresh modal InputDialog. A carriage return in Message breaks
// the line; a non-empty PasswordChar masks the text; Locked makes it read-only. Returns the
// typed text with Accepted = 1 after OK, else DefaultText as passed with Accepted = 0.
QString MyInputBox(QWidget* parent, const QString& Title, const QString& Message,
                   const QString& DefaultText, const QString& PasswordChar, bool Locked,
                   int& Accepted);

} // namespace zonarium
