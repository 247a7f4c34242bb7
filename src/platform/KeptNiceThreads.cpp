#include "platform/KeptNiceThreads.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace zonarium {

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::vector<long>& Kept()
{
    static std::vector<long> kept;
    return kept;
}

} // namespace

void keepNiceOfThisThread()
{
    const std::lock_guard guard(Lock());
    Kept().push_back(static_cast<long>(gettid()));
}

void releaseNiceOfThisThread()
{
    const std::lock_guard guard(Lock());
    std::erase(Kept(), static_cast<long>(gettid()));
}

bool isKeptNiceThread(long threadId)
{
    const std::lock_guard guard(Lock());
    return std::ranges::find(Kept(), threadId) != Kept().end();
}

} // namespace zonarium
