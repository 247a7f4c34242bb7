/*
 * Changes the program options from the toggle or the accepted dialog, then has the switching act
 * on them; both routes end in optionsChanged(), which rereads the options.
 */
#include "app/PriorityCommands.h"

#include "priorities/PrioritySwitching.h"
#include "prioritydialog/PriorityDialog.h"
#include "settings/AppSettings.h"

namespace zonarium {

PriorityCommands::PriorityCommands(PrioritySwitching& switching, ProgramOptions& options,
                                   ProcessPriorities& processes, MessageBoxes& messageBoxes,
                                   QWidget* window)
    : QObject(window), m_switching(switching), m_options(options), m_processes(processes),
      m_messageBoxes(messageBoxes), m_window(window)
{
}

void PriorityCommands::toggleEnabled()
{
    m_options.enablePriorities = !m_options.enablePriorities;
    optionsChanged();
}

void PriorityCommands::showDialog()
{
    // The dialog starts from a choice taken from the options, and they are written only on
    // acceptance, so Cancel leaves both them and the switching as they were.
    PriorityDialog window(
        PriorityChoice::of(m_options), m_processes, m_messageBoxes,
        [this](const QString& reason) { m_switching.reportRefusal(reason); }, m_window);
    if (window.exec() == QDialog::Accepted) {
        window.choice().applyTo(m_options);
        optionsChanged();
    }
}

void PriorityCommands::optionsChanged()
{
    m_switching.apply(PriorityChoice::of(m_options));
}

} // namespace zonarium
