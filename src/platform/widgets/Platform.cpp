/*
 * Builds the set of real services the program runs with, and the quit function that either leaves
 * the event loop or ends the process on the spot.
 */
#include "platform/widgets/Platform.h"

#include "platform/LinuxProcessPriorities.h"
#include "platform/LinuxPrograms.h"
#include "platform/SystemClock.h"
#include "platform/widgets/QtFileDialogs.h"
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace zonarium {

Platform Platform::system(const QString& gamePrefix)
{
    Platform platform;
    platform.messageBoxes = std::make_unique<QtMessageBoxes>();
    platform.clock = std::make_unique<SystemClock>();
    platform.programs = std::make_unique<LinuxPrograms>();
    platform.fileDialogs = std::make_unique<QtFileDialogs>();
    platform.processes = std::make_unique<LinuxProcessPriorities>(gamePrefix);
    platform.quit = [](int status) {
        if (QApplication::activeModalWidget() != nullptr ||
            QApplication::activePopupWidget() != nullptr) {
            // _Exit runs no destructors or exit handlers and need not flush C streams, so they are
            // flushed first.
            std::fflush(nullptr);
            std::_Exit(status);
        }
        QCoreApplication::exit(status);
    };
    return platform;
}

} // namespace zonarium
