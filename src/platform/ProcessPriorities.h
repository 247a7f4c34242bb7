#pragma once

#include <QString>

#include <optional>

namespace zonarium {

// The running game's process and the priority classes of processes (the numbers of
// priorities/PriorityClasses.h).
class ProcessPriorities
{
public:
    virtual ~ProcessPriorities() = default;
    // The first process, in ascending id order, whose name holds "subspace.bin" in any letter
    // case; none when there is none.
    virtual std::optional<qint64> findGameProcess() = 0;
    // This program's own process.
    virtual qint64 ownProcess() const = 0;
    // The process's class; none when it cannot be read or is none of the four.
    virtual std::optional<qint32> priorityClass(qint64 process) = 0;
    // Gives every thread of the process the class. A change the system refuses leaves the
    // process as it was and returns false with the reason in refusal.
    virtual bool setPriorityClass(qint64 process, qint32 priorityClass, QString& refusal) = 0;
};

} // namespace zonarium
