#pragma once

#include "platform/ProcessPriorities.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace zonarium {

// Processes as /proc shows them; a class is the nice value of every thread (each thread of a
// Linux process keeps its own, and a game's drawing and sound threads must follow too).
class LinuxProcessPriorities final : public ProcessPriorities
{
public:
    explicit LinuxProcessPriorities(const QString& procFolder = QStringLiteral("/proc"));
    ~LinuxProcessPriorities() override;
    LinuxProcessPriorities(const LinuxProcessPriorities&) = delete;
    LinuxProcessPriorities& operator=(const LinuxProcessPriorities&) = delete;

    std::optional<qint64> findGameProcess() override;
    qint64 ownProcess() const override;
    std::optional<qint32> priorityClass(qint64 process) override;
    bool setPriorityClass(qint64 process, qint32 priorityClass, QString& refusal) override;

private:
    // What the last search learnt of a process. The search runs every second, and opening
    // two files of every process each time costs milliseconds on a busy machine, so the comm
    // file stays open and is read again in place, and the command line is read only when the
    // comm changed (an exec changes both).
    struct Watched
    {
        int comm = -1;
        QByteArray lastComm;
        bool commandLineIsGame = false;
        // A kernel thread never becomes the game.
        bool kernel = false;
    };
    void forget(std::map<long, Watched>::iterator process);

    QByteArray m_proc;
    std::map<long, Watched> m_watched;
    int m_openComms = 0;
};

// Whether /proc shows this process as the game: its comm, or the file name of the first word
// of its command line (a Windows path under Wine), holds "subspace.bin" in any letter case.
bool IsGameProcess(QByteArrayView comm, QByteArrayView commandLine);

// A class is the nice value of every thread: Normal 0, Idle 19, High -10, Real Time -20.
std::optional<int> NiceOfClass(qint32 priorityClass);
// The class whose nice value this is; none for any other value.
std::optional<qint32> ClassOfNice(int nice);

} // namespace zonarium
