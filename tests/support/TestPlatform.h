#pragma once

#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProcessPriorities.h"
#include "support/FakePrograms.h"

#include "platform/LinuxProcessPriorities.h"
#include "platform/widgets/Platform.h"

#include <functional>
#include <vector>

namespace zonarium::test {

// A Platform of fakes, with the fakes still reachable after the Platform moves into a window.
struct TestPlatform
{
    FakeMessageBoxes* messageBoxes = nullptr;
    FakeClock* clock = nullptr;
    FakePrograms* programs = nullptr;
    FakeFileDialogs* fileDialogs = nullptr;
    // None when realProcesses is set: the tests of priorities on real processes use /proc.
    FakeProcessPriorities* processes = nullptr;
    bool realProcesses = false;
    // The Wine prefix the real processes' game is looked for in.
    QString gamePrefix;
    std::shared_ptr<std::vector<int>> quitCalls = std::make_shared<std::vector<int>>();
    // Runs on each new set of fakes, before a window uses them: answers for its start-up.
    std::function<void(TestPlatform&)> whenMade;

    Platform make()
    {
        Platform platform;
        auto boxes = std::make_unique<FakeMessageBoxes>();
        auto fakeClock = std::make_unique<FakeClock>();
        auto fakePrograms = std::make_unique<FakePrograms>();
        auto dialogs = std::make_unique<FakeFileDialogs>();
        messageBoxes = boxes.get();
        clock = fakeClock.get();
        programs = fakePrograms.get();
        fileDialogs = dialogs.get();
        platform.messageBoxes = std::move(boxes);
        platform.clock = std::move(fakeClock);
        platform.programs = std::move(fakePrograms);
        platform.fileDialogs = std::move(dialogs);
        if (realProcesses) {
            processes = nullptr;
            platform.processes = std::make_unique<LinuxProcessPriorities>(gamePrefix);
        } else {
            auto fakeProcesses = std::make_unique<FakeProcessPriorities>();
            processes = fakeProcesses.get();
            platform.processes = std::move(fakeProcesses);
        }
        platform.quit = [calls = quitCalls](int status) { calls->push_back(status); };
        if (whenMade) {
            whenMade(*this);
        }
        return platform;
    }
};

} // namespace zonarium::test
