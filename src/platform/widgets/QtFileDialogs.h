#pragma once

#include "platform/FileDialogs.h"

namespace zonarium {

// Real file dialogs, modal over the window that asks.
class QtFileDialogs final : public FileDialogs
{
public:
    std::optional<FileDialogAnswer> show(QWidget* parent,
                                         const FileDialogRequest& request) override;
};

} // namespace zonarium
