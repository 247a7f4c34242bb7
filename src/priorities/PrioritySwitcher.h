#pragma once

#include "platform/ProcessPriorities.h"

#include <QString>

#include <functional>

namespace zonarium {

struct ProgramOptions;

// The game counts as in a zone exactly while its window has this extended style:
// WS_EX_TOPMOST with WS_EX_WINDOWEDGE.
inline constexpr qint32 InZoneExStyle = 0x108;

// The work of each tick of tmrChangePriorities: when the game's window style changes, the
// game and the program get the classes the settings give for in a zone or not.
class PrioritySwitcher final
{
public:
    // gameWindowStyle reads the style of the game's window, 0 when there is none; it is asked
    // only while a game process runs, so a tick without a game starts nothing.
    PrioritySwitcher(ProcessPriorities& processes, std::function<qint32()> gameWindowStyle,
                     std::function<void(const QString&)> refused);

    void tick(const ProgramOptions& options);
    // The style seen at the last tick; kept while the timer is off.
    qint32 LastGameExStyle() const { return m_lastGameExStyle; }

private:
    void setClass(qint64 process, qint32 priorityClass, const QString& whose);

    ProcessPriorities& m_processes;
    std::function<qint32()> m_gameWindowStyle;
    std::function<void(const QString&)> m_refused;
    qint32 m_lastGameExStyle = 0;
};

} // namespace zonarium
