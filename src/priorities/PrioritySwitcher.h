#pragma once

#include "platform/ProcessPriorities.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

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
    using StyleReply = std::function<void(std::optional<qint32>)>;
    // requestWindowStyle asks for the style of the game's window and answers, now or later,
    // with 0 when there is none and nothing when it could not be read. It is asked only while
    // a game process runs, so a tick without a game starts nothing.
    PrioritySwitcher(ProcessPriorities& processes,
                     std::function<void(StyleReply)> requestWindowStyle,
                     std::function<void(const QString&)> refused);

    void tick(const ProgramOptions& options);
    // The style seen at the last tick; kept while the timer is off.
    qint32 LastGameExStyle() const { return m_lastGameExStyle; }

private:
    void apply(std::optional<qint64> game, qint32 style, const ProgramOptions& options);
    void setClass(qint64 process, qint32 priorityClass, const QString& whose);

    ProcessPriorities& m_processes;
    std::function<void(StyleReply)> m_requestWindowStyle;
    bool m_requestInFlight = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::function<void(const QString&)> m_refused;
    qint32 m_lastGameExStyle = 0;
};

} // namespace zonarium
