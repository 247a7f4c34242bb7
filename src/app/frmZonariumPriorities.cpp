// Priorities: the switch as the game enters and leaves a zone, the menu entry that turns it on
// and off, and the priority changer window.
#include "app/frmZonarium.h"

#include "priorities/PrioritySwitcher.h"
#include "priorities/frmPriorityChanger.h"
#include "wine/GameLauncher.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace zonarium {

void frmZonarium::mnuEnablePriorities_Click()
{
    m_options.EnablePriorities = !m_options.EnablePriorities;
    UpdatePriorityTimer();
}

void frmZonarium::mnuPriorityChanger_Click()
{
    frmPriorityChanger window(
        m_options, *m_platform.processes, *m_platform.messageBoxes,
        [this] { UpdatePriorityTimer(); },
        [this](const QString& reason) { reportPriorityRefusal(reason); }, this);
    window.exec();
}

void frmZonarium::UpdatePriorityTimer()
{
    // Stopping leaves every process at the class it has now; nothing is restored.
    if (m_options.EnablePriorities) {
        if (!tmrChangePriorities->isActive()) {
            tmrChangePriorities->start();
        }
    } else {
        tmrChangePriorities->stop();
    }
}

void frmZonarium::tmrChangePriorities_Timer()
{
    if (!m_prioritySwitcher) {
        // Answered later, from the helper's thread: Wine may take seconds.
        m_prioritySwitcher = std::make_unique<PrioritySwitcher>(
            *m_platform.processes, *m_platform.clock,
            [this](const PrioritySwitcher::StyleReply& reply) {
                gameSide().gameWindowStyle(this, reply);
            },
            [this](const QString& reason) { reportPriorityRefusal(reason); });
    }
    m_prioritySwitcher->tick(m_options);
}

void frmZonarium::reportPriorityRefusal(const QString& reason)
{
    if (m_priorityRefusalReported) {
        return;
    }
    m_priorityRefusalReported = true;
    AddStatus(reason + u" (the README's \"Allowing higher priorities\" says how to allow it)"_s);
}

} // namespace zonarium
