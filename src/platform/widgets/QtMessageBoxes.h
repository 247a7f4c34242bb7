#pragma once

#include "platform/MessageBoxes.h"

namespace zonarium {

// Real message boxes: titled "Zonarium", carriage returns shown as line breaks.
class QtMessageBoxes final : public MessageBoxes
{
public:
    MsgResult show(QWidget* parent, const MsgBoxRequest& request) override;
};

} // namespace zonarium
