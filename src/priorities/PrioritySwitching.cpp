/*
 * Drives the priority switcher from a repeating timer and holds the latest choice for it. apply()
 * stores the choice and starts or stops the timer, each timeout hands the stored choice to the
 * switcher, and the switcher's refusals come back through reportRefusal().
 */
#include "priorities/PrioritySwitching.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr int TickMs = 1000;

} // namespace

PrioritySwitching::PrioritySwitching(
    ProcessPriorities& processes, const Clock& clock,
    std::function<void(PrioritySwitcher::StyleReply)> requestWindowStyle, QObject* parent)
    : QObject(parent), m_switcher(processes, clock, std::move(requestWindowStyle),
                                  [this](const QString& reason) { reportRefusal(reason); }),
      m_timer(new QTimer(this))
{
    m_timer->setObjectName(u"priorityTimer"_s);
    m_timer->setInterval(TickMs);
    connect(m_timer, &QTimer::timeout, this, &PrioritySwitching::tick);
}

void PrioritySwitching::apply(const PriorityChoice& choice)
{
    // The classes are read at each tick, so they are stored before the timer runs.
    m_choice = choice;
    if (!m_choice.enabled) {
        m_timer->stop();
    } else if (!m_timer->isActive()) {
        // Starting a running timer begins its interval anew, so calls of apply() less than 1000 ms
        // apart would keep putting the tick off.
        m_timer->start();
    }
}

void PrioritySwitching::reportRefusal(const QString& reason)
{
    if (m_refusalReported) {
        return;
    }
    m_refusalReported = true;
    Q_EMIT statusLine(reason +
                      u" (the README's \"Allowing higher priorities\" says how to allow it)"_s);
}

void PrioritySwitching::tick()
{
    m_switcher.tick(m_choice);
}

} // namespace zonarium
