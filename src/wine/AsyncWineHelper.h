#pragma once

#include "wine/WineHelperClient.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QThread;

namespace zonarium {

class RegistryStore;

// What a job on the helper's thread may use: the helper, and the prefix's registry, which goes
// through the helper while a Wine server runs and to user.reg otherwise.
struct HelperSide
{
    WineHelperClient& helper;
    RegistryStore& registry;
};

// The Windows-side helper on a thread of its own, so that the window never waits on Wine: a
// job runs there, in the order asked, and its result comes back through the event loop. The
// thread is made from the thread that keeps the program's first nice value, so the helper
// (a child of it) starts at that value too. Destroying this cancels the job under way, ends
// the helper without waiting on it and drops every result not yet delivered.
class AsyncWineHelper final : public QObject
{
    Q_OBJECT

public:
    explicit AsyncWineHelper(WineHelperSettings settings, QObject* parent = nullptr);
    ~AsyncWineHelper() override;
    AsyncWineHelper(const AsyncWineHelper&) = delete;
    AsyncWineHelper& operator=(const AsyncWineHelper&) = delete;

    // Runs work on the helper's thread; done gets its result on this object's thread, unless
    // context is gone by then.
    template <typename Result>
    void run(QObject* context, std::function<Result(HelperSide&)> work,
             std::function<void(Result)> done)
    {
        auto result = std::make_shared<Result>();
        enqueue([work = std::move(work), result](HelperSide& side) { *result = work(side); },
                context, [done = std::move(done), result] { done(std::move(*result)); });
    }
    // Jobs asked for whose results have not been delivered yet.
    int pending() const { return static_cast<int>(m_pending.size()); }

private:
    struct Pending
    {
        QPointer<QObject> context;
        std::function<void()> deliver;
    };
    class Thread;

    void enqueue(std::function<void(HelperSide&)> work, QObject* context,
                 std::function<void()> deliver);
    void finish(quint64 job);

    std::shared_ptr<WineHelperClient> m_client;
    std::unique_ptr<RegistryStore> m_registry;
    std::unique_ptr<HelperSide> m_side;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<Thread> m_thread;
    std::map<quint64, Pending> m_pending;
    quint64 m_nextJob = 1;
};

} // namespace zonarium
