/*
 * Runs work on one thread made at first use: it is queued to an object living there while the
 * caller blocks until it is done.
 */
#include "platform/ChildStartThread.h"

#include "platform/KeptNiceThreads.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <memory>

namespace zonarium {

namespace {

class StartThread final : public QThread
{
public:
    StartThread()
    {
        setObjectName(QStringLiteral("child starts"));
        // A queued call runs on the thread its receiver lives in, so the receiver must move here.
        m_receiver.moveToThread(this);
        start();
    }
    ~StartThread() override
    {
        quit();
        wait();
    }
    StartThread(const StartThread&) = delete;
    StartThread& operator=(const StartThread&) = delete;

    QObject* receiver() { return &m_receiver; }

protected:
    void run() override
    {
        keepNiceOfThisThread();
        exec();
        releaseNiceOfThisThread();
    }

private:
    QObject m_receiver;
};

StartThread& Thread()
{
    static StartThread thread;
    return thread;
}

} // namespace

void ChildStartThread::run(const std::function<void()>& work)
{
    StartThread& thread = Thread();
    // Work that calls run again is already on the thread; queueing it would wait on itself
    // forever.
    if (QThread::currentThread() == &thread) {
        work();
        return;
    }
    QMetaObject::invokeMethod(thread.receiver(), work, Qt::BlockingQueuedConnection);
}

} // namespace zonarium
