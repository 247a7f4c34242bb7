#pragma once

#include "platform/MessageBoxes.h"

#include <QString>

namespace zonarium {

// Message boxes for a run without a window: each text goes to standard error, one line per
// line of the box, and the question is answered at once with the choice that goes no further:
// Ok for a notice, No to a yes-or-no question, Cancel where there is one (a Retry would fail
// the same way again, for ever, with nobody to change anything), Close anyway at a save.
class StreamMessageBoxes final : public MessageBoxes
{
public:
    MsgResult show(QWidget* parent, const MsgBoxRequest& request) override;

    // The text of the latest box, as it was asked.
    const QString& lastText() const { return m_lastText; }

private:
    QString m_lastText;
};

// The answer StreamMessageBoxes gives to a box of these buttons.
MsgResult unattendedAnswer(MsgButtons buttons);

} // namespace zonarium
