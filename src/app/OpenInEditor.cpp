/*
 * Starts xdg-open on the named file in a loop that ends with a successful launch or with an answer
 * other than Retry.
 */
#include "app/OpenInEditor.h"

#include "platform/MessageBoxes.h"
#include "platform/Programs.h"

using namespace Qt::StringLiterals;

namespace zonarium {

bool openInEditor(QWidget* parent, Programs& programs, MessageBoxes& messageBoxes,
                  const std::function<QString()>& file, const QString& failure)
{
    for (;;) {
        QString error;
        const QString path = file();
        if (programs.startDetached(u"xdg-open"_s, {path}, QString(), error)) {
            return true;
        }
        // Without the desktop's opener, say which package brings it.
        QString text = u"Error:  "_s + error + u"\n\n"_s + failure + u"\n\n"_s + path;
        // Looked up only after a failed start, and again after each failed retry, so a package
        // installed while the box was open changes what the next message says.
        if (programs.findOnPath(u"xdg-open"_s).isEmpty()) {
            text = failure + u"\n\n"_s + path +
                   u"\n\nThe command xdg-open is missing: install the package xdg-utils."_s;
        }
        const MsgResult answer =
            messageBoxes.show(parent, {text, MsgButtons::RetryCancel, MsgIcon::Information, 0});
        if (answer != MsgResult::Retry) {
            return false;
        }
    }
}

} // namespace zonarium
