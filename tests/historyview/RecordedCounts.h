#pragma once

#include "history/ZoneHistory.h"

#include <initializer_list>
#include <utility>

namespace zonarium::test {

// Keeps a zone's counts in a history, each seen the given seconds before now; false when one
// could not be kept.
inline bool recordCounts(ZoneHistory& history, const QString& name, const QString& address, quint16 port,
                         const QDateTime& now, std::initializer_list<std::pair<int, int>> secondsAgoAndPlayers)
{
    for (const auto& [ago, players] : secondsAgoAndPlayers) {
        if (!history.record({ZoneCount{address, port, name, players}}, now.addSecs(-ago)).isEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace zonarium::test
