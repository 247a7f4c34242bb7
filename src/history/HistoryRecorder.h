#pragma once

#include "history/ZoneHistory.h"

#include <QObject>
#include <QThread>

#include <atomic>

namespace zonarium {

// The history's one writer, on a thread of its own: a slow or full disk holds up that thread,
// never the window. Batches are stored in the order given; what it has to say (a file set
// aside, a batch dropped) comes back as a status line.
class HistoryRecorder final : public QObject
{
    Q_OBJECT

public:
    // Batches waiting beyond this many are dropped: the disk is not keeping up.
    static constexpr int MaxWaiting = 16;

    explicit HistoryRecorder(QString path, QObject* parent = nullptr);
    // Opens (or starts) the file on the writer's thread. Its signals come from there, so
    // connect to them first: ready() may come before start() returns.
    void start();
    // Stores what is still waiting, then closes the file.
    ~HistoryRecorder() override;

    const QString& path() const { return m_path; }

    // Keeps a batch of counts seen at now, compacting first when due (see
    // ZoneHistory::compactIfDue()).
    void record(QList<ZoneCount> counts, const QDateTime& now);
    // Removes every count: the file is started again empty; a status line says whether it
    // could, and fileReplaced() follows.
    void clear();

Q_SIGNALS:
    // The file is open (or known to be unusable): a reader may open it now.
    void ready();
    // A batch is stored.
    void recorded();
    // The file was emptied, or set aside and started again: readers must open it anew.
    void fileReplaced();
    // The history cannot be cleared, a batch was dropped, the file was set aside...
    void statusLine(const QString& line);

private:
    class Writer;

    QString m_path;
    QThread m_thread;
    Writer* m_writer = nullptr; // lives on m_thread
    std::atomic<int> m_waiting = 0;
    bool m_dropReported = false;
};

} // namespace zonarium
