#pragma once

#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessPriorities.h"
#include "platform/Programs.h"

#include <QString>

#include <functional>
#include <memory>

namespace zonarium {

// The services the windows use, handed to them at construction: the real ones in the
// program, fakes in tests.
struct Platform
{
    std::unique_ptr<MessageBoxes> messageBoxes;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Programs> programs;
    std::unique_ptr<FileDialogs> fileDialogs;
    std::unique_ptr<ProcessPriorities> processes;
    // Ends the program with a status once the settings are saved. The real one returns to
    // the event loop, or ends the process at once when a modal dialog's loop is running,
    // so that no dialog's caller runs on after the close.
    std::function<void(int)> quit;

    // gamePrefix: the Wine prefix the game runs in; the priority switch looks for it there.
    static Platform system(const QString& gamePrefix);
};

} // namespace zonarium
