#pragma once

#include "platform/ProcessPriorities.h"

#include <QByteArray>
#include <QString>

namespace zonarium {

// Processes as /proc shows them; a class is the nice value of every thread (each thread of a
// Linux process keeps its own, and a game's drawing and sound threads must follow too).
class LinuxProcessPriorities final : public ProcessPriorities
{
public:
    explicit LinuxProcessPriorities(const QString& procFolder = QStringLiteral("/proc"));

    std::optional<qint64> findGameProcess() override;
    qint64 ownProcess() const override;
    std::optional<qint32> priorityClass(qint64 process) override;
    bool setPriorityClass(qint64 process, qint32 priorityClass, QString& refusal) override;

private:
    QByteArray m_proc;
};

// Whether /proc shows this process as the game: its comm, or the file name of the first word
// of its command line (a Windows path under Wine), holds "subspace.bin" in any letter case.
bool IsGameProcess(QByteArrayView comm, QByteArrayView commandLine);

// A class is the nice value of every thread: Normal 0, Idle 19, High -10, Real Time -20.
std::optional<int> NiceOfClass(qint32 priorityClass);
// The class whose nice value this is; none for any other value.
std::optional<qint32> ClassOfNice(int nice);

} // namespace zonarium
