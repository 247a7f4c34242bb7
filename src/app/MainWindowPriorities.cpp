// Priorities: the menu entry that turns the switching on and off, and the priority changer
// window; the switching itself is a feature of its own.
#include "app/MainWindow.h"

#include "priorities/PrioritySwitching.h"
#include "prioritydialog/PriorityDialog.h"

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
        [this](const QString& reason) { m_prioritySwitching->reportRefusal(reason); }, this);
    if (window.exec() == QDialog::Accepted) {
        window.choice().applyTo(m_options);
        updatePriorityTimer();
    }
}

void MainWindow::updatePriorityTimer()
{
    m_prioritySwitching->apply(PriorityChoice::of(m_options));
}

} // namespace zonarium
