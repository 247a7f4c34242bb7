// Priorities: the switch as the game enters and leaves a zone, the menu entry that turns it on
// and off, and the priority changer window.
#include "app/MainWindow.h"

#include "priorities/PrioritySwitcher.h"
#include "priorities/PriorityDialog.h"
#include "wine/GameLauncher.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::toggleEnablePriorities()
{
    m_options.enablePriorities = !m_options.enablePriorities;
    updatePriorityTimer();
}

void MainWindow::showPriorityDialog()
{
    PriorityDialog window(
        PriorityChoice::of(m_options), *m_platform.processes, *m_platform.messageBoxes,
        [this](const QString& reason) { reportPriorityRefusal(reason); }, this);
    if (window.exec() == QDialog::Accepted) {
        // The timer reads the options, so they are stored before it is updated.
        window.choice().applyTo(m_options);
        updatePriorityTimer();
    }
}

void MainWindow::updatePriorityTimer()
{
    // Stopping leaves every process at the class it has now; nothing is restored.
    if (m_options.enablePriorities) {
        if (!m_priorityTimer->isActive()) {
            m_priorityTimer->start();
        }
    } else {
        m_priorityTimer->stop();
    }
}

void MainWindow::switchPriorities()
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

void MainWindow::reportPriorityRefusal(const QString& reason)
{
    if (m_priorityRefusalReported) {
        return;
    }
    m_priorityRefusalReported = true;
    appendStatus(reason + u" (the README's \"Allowing higher priorities\" says how to allow it)"_s);
}

} // namespace zonarium
