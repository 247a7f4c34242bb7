/*
 * Runs jobs one at a time on a thread with its own event loop. A job travels as a queued call to a
 * receiver living on that thread; when it is done, a second queued call brings its number back,
 * and finish takes the matching delivery out of the pending map. The worker never touches that
 * map, which therefore needs no lock as long as jobs are enqueued from this object's own thread.
 */
#include "wine/AsyncWineHelper.h"

#include "platform/ChildStartThread.h"
#include "platform/KeptNiceThreads.h"
#include "wine/PrefixRegistry.h"

#include <QThread>

namespace zonarium {

class AsyncWineHelper::Thread final : public QThread
{
public:
    explicit Thread(WineHelperClient& client) : m_client(client)
    {
        setObjectName(QStringLiteral("wine helper"));
    }

protected:
    void run() override
    {
        keepNiceOfThisThread();
        exec();
        // The helper's process belongs to this thread: it ends here, not from another one.
        m_client.stop();
        releaseNiceOfThisThread();
    }

private:
    WineHelperClient& m_client;
};

AsyncWineHelper::AsyncWineHelper(WineHelperSettings settings, QObject* parent)
    : QObject(parent), m_client(std::make_shared<WineHelperClient>(settings)),
      m_registry(std::make_unique<PrefixRegistry>(settings.prefix, m_client)),
      m_side(std::make_unique<HelperSide>(HelperSide{*m_client, *m_registry})),
      m_receiver(std::make_unique<QObject>()), m_thread(std::make_unique<Thread>(*m_client))
{
    // A queued call runs on its receiver's thread, so this move is what puts the jobs there. Qt
    // moves only objects without a parent.
    m_receiver->moveToThread(m_thread.get());
    ChildStartThread::run([this] { m_thread->start(); });
}

AsyncWineHelper::~AsyncWineHelper()
{
    // Cancel comes first: quit takes effect only when the running job returns to the event loop,
    // and wait lasts until then.
    m_client->cancel();
    m_thread->quit();
    m_thread->wait();
    // Jobs still queued go with the receiver, unrun.
    m_receiver.reset();
}

void AsyncWineHelper::enqueue(std::function<void(HelperSide&)> work, QObject* context,
                              std::function<void()> deliver)
{
    const quint64 job = m_nextJob++;
    m_pending.emplace(job, Pending{context, std::move(deliver)});
    HelperSide* side = m_side.get();
    WineHelperClient* client = m_client.get();
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this, side, client, job, work = std::move(work)] {
            if (!client->cancelled()) {
                work(*side);
            }
            // This object outlives the thread (its destructor waits for it), so the result
            // can always be posted to it.
            QMetaObject::invokeMethod(this, [this, job] { finish(job); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void AsyncWineHelper::finish(quint64 job)
{
    const auto found = m_pending.find(job);
    if (found == m_pending.end()) {
        return;
    }
    // Taken out before delivering, so the callback can enqueue another job and pending() no longer
    // counts this one.
    const Pending pending = std::move(found->second);
    m_pending.erase(found);
    if (pending.context) {
        pending.deliver();
    }
}

} // namespace zonarium
