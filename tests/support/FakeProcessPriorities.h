#pragma once

#include "platform/ProcessPriorities.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zonarium::test {

// A process table of two processes at most: the game (when it runs) and the program. Classes
// are kept per process; a refused class leaves the process as it was.
class FakeProcessPriorities final : public ProcessPriorities
{
public:
    static constexpr qint64 OwnId = 100;
    static constexpr qint64 GameId = 200;

    std::optional<qint64> game;
    std::map<qint64, qint32> classes{{OwnId, 32}, {GameId, 32}};
    // Classes the system refuses, with the reason it gives.
    std::map<qint32, QString> refused;
    int searches = 0;
    // Every change asked for, refused or not: (process, class).
    std::vector<std::pair<qint64, qint32>> changes;

    std::optional<qint64> findGameProcess() override
    {
        ++searches;
        return game;
    }
    bool isStillGame(qint64 process) override { return game == process; }
    qint64 ownProcess() const override { return OwnId; }
    std::optional<qint32> priorityClass(qint64 process) override
    {
        const auto found = classes.find(process);
        if (found == classes.end() || (process == GameId && !game)) {
            return std::nullopt;
        }
        return found->second;
    }
    bool setPriorityClass(qint64 process, qint32 priorityClass, QString& refusal) override
    {
        changes.emplace_back(process, priorityClass);
        if (const auto reason = refused.find(priorityClass); reason != refused.end()) {
            refusal = reason->second;
            return false;
        }
        classes[process] = priorityClass;
        return true;
    }
};

} // namespace zonarium::test
