#include "platform/KeptNiceThreads.h"

#include <mutex>
#include <set>

#include <unistd.h>

namespace zonarium {

namespace {

struct KeptThreads
{
    std::mutex lock;
    std::set<long> ids;
};

// Never destroyed: a thread that ends during the program's exit still releases itself after
// the statics made before it are gone.
KeptThreads& keptThreads()
{
    static auto* kept = new KeptThreads;
    return *kept;
}

} // namespace

void keepNiceOfThisThread()
{
    KeptThreads& kept = keptThreads();
    const std::lock_guard guard(kept.lock);
    kept.ids.insert(gettid());
}

void releaseNiceOfThisThread()
{
    KeptThreads& kept = keptThreads();
    const std::lock_guard guard(kept.lock);
    kept.ids.erase(gettid());
}

bool isKeptNiceThread(long threadId)
{
    KeptThreads& kept = keptThreads();
    const std::lock_guard guard(kept.lock);
    return kept.ids.contains(threadId);
}

} // namespace zonarium
