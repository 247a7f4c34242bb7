#include "priorities/PrioritySwitcher.h"

#include "platform/Clock.h"
#include "priorities/PriorityClasses.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// A helper that fails or hangs is asked less and less often, down to once a minute.
constexpr qint64 FirstBackOffMs = 2000;
constexpr qint64 LongestBackOffMs = 60000;

} // namespace

PrioritySwitcher::PrioritySwitcher(ProcessPriorities& processes, const Clock& clock,
                                   std::function<void(StyleReply)> requestWindowStyle,
                                   std::function<void(const QString&)> refused)
    : m_processes(processes), m_clock(clock), m_requestWindowStyle(std::move(requestWindowStyle)),
      m_refused(std::move(refused))
{
}

void PrioritySwitcher::tick(const PriorityChoice& classes)
{
    if (m_requestInFlight) {
        return;
    }
    const std::optional<qint64> game = m_processes.findGameProcess();
    if (!game) {
        styleRead(std::nullopt, classes, 0);
        return;
    }
    if (m_backOffMs > 0) {
        const qint64 since = m_failedAt.msecsTo(m_clock.now());
        // A clock set back counts as the wait being over.
        if (since >= 0 && since < m_backOffMs) {
            return;
        }
    }
    m_requestInFlight = true;
    const quint64 request = ++m_request;
    m_requestWindowStyle([this, alive = std::weak_ptr<int>(m_alive), request, game = *game,
                          classes](std::optional<qint32> style) {
        if (!alive.expired() && m_requestInFlight && request == m_request) {
            replied(game, classes, style);
        }
    });
}

void PrioritySwitcher::replied(qint64 game, const PriorityChoice& classes,
                               std::optional<qint32> style)
{
    m_requestInFlight = false;
    if (!style) {
        m_backOffMs =
            std::min(m_backOffMs == 0 ? FirstBackOffMs : m_backOffMs * 2, LongestBackOffMs);
        m_failedAt = m_clock.now();
        return;
    }
    m_backOffMs = 0;
    // The style is of the game the request was made for: if that process ended meanwhile,
    // its id perhaps another process's now, nothing changes until the next tick looks again.
    if (m_processes.isStillGame(game)) {
        styleRead(game, classes, *style);
    }
}

void PrioritySwitcher::styleRead(std::optional<qint64> game, const PriorityChoice& classes,
                                 qint32 style)
{
    if (style != m_lastGameExStyle) {
        // Raw styles are compared: two different styles out of a zone apply the classes again.
        const bool inZone = style == InZoneExStyle;
        if (game) {
            setClass(*game, inZone ? classes.gameInZone : classes.gameNotInZone, u"SubSpace"_s);
        }
        setClass(m_processes.ownProcess(), inZone ? classes.ownInZone : classes.ownNotInZone,
                 u"Zonarium"_s);
    }
    m_lastGameExStyle = style;
}

void PrioritySwitcher::setClass(qint64 process, qint32 priorityClass, const QString& whose)
{
    QString refusal;
    if (!m_processes.setPriorityClass(process, priorityClass, refusal) && m_refused) {
        m_refused(whose + u" could not be given priority "_s +
                  (priorityClassName(priorityClass).isEmpty() ? QString::number(priorityClass)
                                                              : priorityClassName(priorityClass)) +
                  u": "_s + refusal);
    }
}

} // namespace zonarium
