#include "cli/StreamMessageBoxes.h"

#include "cli/CommandSettings.h"

using namespace Qt::StringLiterals;

namespace zonarium {

MsgResult unattendedAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        return MsgResult::Cancel;
    case MsgButtons::RetryCloseAnyway:
        return MsgResult::CloseAnyway;
    }
    return MsgResult::Cancel;
}

MsgResult StreamMessageBoxes::show(QWidget* /*parent*/, const MsgBoxRequest& request)
{
    m_lastText = request.text;
    // Each line of a box's text is a line of its own on the terminal, named as ours.
    QString text = request.text;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u'\n', u"\nzonarium: "_s);
    writeError(u"zonarium: "_s + text + u'\n');
    return unattendedAnswer(request.buttons);
}

} // namespace zonarium
