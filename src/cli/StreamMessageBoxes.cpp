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
    // The boxes break lines with a carriage return, now and then followed by a line feed.
    QString text = request.text;
    text.replace(u"\r\n"_s, u"\r"_s).replace(u'\r', u"\nzonarium: "_s);
    writeError(u"zonarium: "_s + text + u'\n');
    return unattendedAnswer(request.buttons);
}

} // namespace zonarium
