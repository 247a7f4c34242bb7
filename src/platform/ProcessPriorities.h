#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zonarium {

// The four priority classes the program offers, by the numbers the settings file stores.
inline constexpr qint32 NormalPriorityClass = 32;
inline constexpr qint32 IdlePriorityClass = 64;
inline constexpr qint32 HighPriorityClass = 128;
inline constexpr qint32 RealTimePriorityClass = 256;

// In the order of every drop-down list and pop-up menu.
inline constexpr std::array<qint32, 4> PriorityClassList{NormalPriorityClass, IdlePriorityClass,
                                                         HighPriorityClass, RealTimePriorityClass};

// The running game's process and the priority classes of processes.
class ProcessPriorities
{
public:
    virtual ~ProcessPriorities() = default;
    // The first process, in ascending id order, whose name holds "subspace.bin" in any letter
    // case among the player's own processes in the game's Wine prefix; none when there is none.
    virtual std::optional<qint64> findGameProcess() = 0;
    // Whether the id the last search gave is still that game: between a search and a change
    // the game may end and its id go to another process.
    virtual bool isStillGame(qint64 process) = 0;
    // This program's own process.
    virtual qint64 ownProcess() const = 0;
    // The process's class; none when it cannot be read or is none of the four.
    virtual std::optional<qint32> priorityClass(qint64 process) = 0;
    // Gives every thread of the process the class. A change the system refuses leaves the
    // process as it was and returns false with the reason in refusal.
    virtual bool setPriorityClass(qint64 process, qint32 priorityClass, QString& refusal) = 0;
};

} // namespace zonarium
