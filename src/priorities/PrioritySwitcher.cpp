#include "priorities/PrioritySwitcher.h"

#include "priorities/PriorityClasses.h"
#include "settings/AppSettings.h"

using namespace Qt::StringLiterals;

namespace zonarium {

PrioritySwitcher::PrioritySwitcher(ProcessPriorities& processes,
                                   std::function<void(StyleReply)> requestWindowStyle,
                                   std::function<void(const QString&)> refused)
    : m_processes(processes), m_requestWindowStyle(std::move(requestWindowStyle)),
      m_refused(std::move(refused))
{
}

void PrioritySwitcher::tick(const ProgramOptions& options)
{
    if (m_requestInFlight) {
        return;
    }
    const std::optional<qint64> game = m_processes.findGameProcess();
    if (!game) {
        apply(game, 0, options);
        return;
    }
    m_requestInFlight = true;
    const ProgramOptions settings = options;
    m_requestWindowStyle([this, alive = std::weak_ptr<bool>(m_alive), game,
                          settings](std::optional<qint32> style) {
        if (alive.expired()) {
            return;
        }
        m_requestInFlight = false;
        if (style) {
            apply(game, *style, settings);
        }
    });
}

void PrioritySwitcher::apply(std::optional<qint64> game, qint32 style,
                             const ProgramOptions& options)
{
    if (style != m_lastGameExStyle) {
        // Raw styles are compared: two different styles out of a zone apply the classes again.
        const bool inZone = style == InZoneExStyle;
        if (game) {
            setClass(*game,
                     inZone ? options.SubSpacePriorityInZone : options.SubSpacePriorityNotInZone,
                     u"SubSpace"_s);
        }
        setClass(m_processes.ownProcess(),
                 inZone ? options.OurAppPriorityInZone : options.OurAppPriorityNotInZone,
                 u"Zonarium"_s);
    }
    m_lastGameExStyle = style;
}

void PrioritySwitcher::setClass(qint64 process, qint32 priorityClass, const QString& whose)
{
    QString refusal;
    if (!m_processes.setPriorityClass(process, priorityClass, refusal) && m_refused) {
        m_refused(whose + u" could not be given priority "_s +
                  (PriorityClassName(priorityClass).isEmpty() ? QString::number(priorityClass)
                                                              : PriorityClassName(priorityClass)) +
                  u": "_s + refusal);
    }
}

} // namespace zonarium
