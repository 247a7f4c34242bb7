#pragma once

#include "platform/ProcessPriorities.h"
#include "priorities/PriorityChoice.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zonarium {

class Clock;

// The game counts as in a zone exactly while its window has this extended style:
// WS_EX_TOPMOST with WS_EX_WINDOWEDGE.
inline constexpr qint32 InZoneExStyle = 0x108;

// The work of each tick of the priorities' timer: when the game's window style changes, the
// game and the program get the classes chosen for in a zone or not.
class PrioritySwitcher final
{
public:
    // The answer to a style request: the style, 0 when the game has no window, none when it
    // could not be read (the helper failed or did not answer in time).
    using StyleReply = std::function<void(std::optional<qint32>)>;
    // requestWindowStyle asks for the style of the game's window and calls the reply once,
    // at once or later from the event loop. It is asked only while a game process runs, so a
    // tick without a game starts nothing.
    PrioritySwitcher(ProcessPriorities& processes, const Clock& clock,
                     std::function<void(StyleReply)> requestWindowStyle,
                     std::function<void(const QString&)> refused);

    // Skips while a request is still unanswered, and for a while after a failed one.
    void tick(const PriorityChoice& classes);
    // The style seen at the last answered tick; kept while the timer is off.
    qint32 lastGameExStyle() const { return m_lastGameExStyle; }

private:
    // The classes are those chosen when the request went out: the answer may come later.
    void styleRead(std::optional<qint64> game, const PriorityChoice& classes, qint32 style);
    void replied(qint64 game, const PriorityChoice& classes, std::optional<qint32> style);
    void setClass(qint64 process, qint32 priorityClass, const QString& whose);

    ProcessPriorities& m_processes;
    const Clock& m_clock;
    std::function<void(StyleReply)> m_requestWindowStyle;
    std::function<void(const QString&)> m_refused;
    qint32 m_lastGameExStyle = 0;
    bool m_requestInFlight = false;
    // Counts the requests, so that a reply other than the last one's is not taken.
    quint64 m_request = 0;
    // After a failed read no request for m_backOffMs from m_failedAt; 0 while reads succeed.
    qint64 m_backOffMs = 0;
    QDateTime m_failedAt;
    // Replies hold it weakly: one that comes after the switcher is gone does nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace zonarium
