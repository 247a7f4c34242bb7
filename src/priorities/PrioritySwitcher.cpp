#include "priorities/PrioritySwitcher.h"

#include "priorities/PriorityClasses.h"
#include "settings/AppSettings.h"

using namespace Qt::StringLiterals;

namespace zonarium {

PrioritySwitcher::PrioritySwitcher(ProcessPriorities& processes,
                                   std::function<qint32()> gameWindowStyle,
                                   std::function<void(const QString&)> refused)
    : m_processes(processes), m_gameWindowStyle(std::move(gameWindowStyle)),
      m_refused(std::move(refused))
{
}

void PrioritySwitcher::tick(const ProgramOptions& options)
{
    const std::optional<qint64> game = m_processes.findGameProcess();
    const qint32 style = game ? m_gameWindowStyle() : 0;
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
