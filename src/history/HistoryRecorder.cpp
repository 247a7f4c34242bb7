/*
 * Keeps disk work off the caller's thread by posting each open, record and clear as a queued call
 * to a Writer living on m_thread. One event loop runs those calls in order, so the ZoneHistory
 * needs no lock while the thread runs. Results travel back as the owner's signals, emitted from
 * the writer's thread. The owner outlives the Writer because its destructor waits for the thread
 * to end.
 */
#include "history/HistoryRecorder.h"

using namespace Qt::StringLiterals;

namespace zonarium {

// The part that runs on the writer's thread; everything it says goes back by queued signals.
class HistoryRecorder::Writer final : public QObject
{
public:
    explicit Writer(HistoryRecorder* owner)
        : m_owner(owner)
    {
    }

    void open(const QString& path)
    {
        m_history = std::make_unique<ZoneHistory>(path);
        say(m_history->openMessage());
        Q_EMIT m_owner->ready();
    }

    // Calls made before start() reach the writer before its file is open: they find none.
    void record(const QList<ZoneCount>& counts, const QDateTime& now)
    {
        if (!m_history) {
            return;
        }
        // Both compacting and recording can set a corrupt file aside, so the count is taken before
        // either. If it changed, fileReplaced() goes out instead of recorded(), since readers
        // still hold the old file.
        const int restarts = m_history->restarts();
        say(m_history->compactIfDue(now));
        const QString line = m_history->record(counts, now);
        say(line);
        if (m_history->restarts() != restarts) {
            Q_EMIT m_owner->fileReplaced();
        } else if (line.isEmpty()) {
            Q_EMIT m_owner->recorded();
        }
    }

    void clear()
    {
        if (!m_history) {
            return;
        }
        const QString failure = m_history->clear();
        say(failure.isEmpty() ? u"Zone history cleared."_s : failure);
        Q_EMIT m_owner->fileReplaced();
    }

private:
    void say(const QString& line)
    {
        if (!line.isEmpty()) {
            Q_EMIT m_owner->statusLine(line);
        }
    }

    HistoryRecorder* m_owner;
    std::unique_ptr<ZoneHistory> m_history;
};

HistoryRecorder::HistoryRecorder(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{
    m_thread.setObjectName(u"history writer"_s);
    m_writer = new Writer(this);
    // A QObject with a parent cannot change threads, so the Writer has none and is deleted by
    // hand.
    m_writer->moveToThread(&m_thread);
}

void HistoryRecorder::start()
{
    m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(m_writer, [writer = m_writer, path = m_path] { writer->open(path); },
                              Qt::QueuedConnection);
}

HistoryRecorder::~HistoryRecorder()
{
    if (m_thread.isRunning()) {
        // Queued calls run in order: the batches given before this are stored before the
        // loop ends.
        QMetaObject::invokeMethod(m_writer, [thread = &m_thread] { thread->quit(); }, Qt::QueuedConnection);
        m_thread.wait();
    }
    // The thread has ended or never ran, so no call can be using the Writer. Deleting it closes
    // the file.
    delete m_writer;
}

void HistoryRecorder::record(QList<ZoneCount> counts, const QDateTime& now)
{
    if (counts.isEmpty()) {
        return;
    }
    // A batch counts as waiting until it is stored, the one being written included: with 16
    // unfinished, the next is dropped.
    if (m_waiting.load() >= MaxWaiting) {
        if (!m_dropReported) {
            m_dropReported = true;
            Q_EMIT statusLine(u"Zone history is not keeping up with the disk; some player counts are dropped."_s);
        }
        return;
    }
    // An accepted batch ends the run of drops, so the next run is reported once again.
    m_dropReported = false;
    ++m_waiting;
    QMetaObject::invokeMethod(
        m_writer,
        [this, writer = m_writer, counts = std::move(counts), now] {
            writer->record(counts, now);
            --m_waiting;
        },
        Qt::QueuedConnection);
}

void HistoryRecorder::clear()
{
    QMetaObject::invokeMethod(m_writer, [writer = m_writer] { writer->clear(); }, Qt::QueuedConnection);
}

} // namespace zonarium
