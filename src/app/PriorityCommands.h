#pragma once

#include <QObject>

class QWidget;

namespace zonarium {

class MessageBoxes;
class PrioritySwitching;
class ProcessPriorities;
struct ProgramOptions;

// The priorities' commands: Options > Enable Priorities and Priority Changer..., over the
// options that keep the classes and the switching that applies them.
class PriorityCommands final : public QObject
{
    Q_OBJECT

public:
    PriorityCommands(PrioritySwitching& switching, ProgramOptions& options,
                     ProcessPriorities& processes, MessageBoxes& messageBoxes, QWidget* window);

    void toggleEnabled();
    void showDialog();
    // Hands the options to the switching, which runs its timer while they enable it.
    void optionsChanged();

private:
    PrioritySwitching& m_switching;
    ProgramOptions& m_options;
    ProcessPriorities& m_processes;
    MessageBoxes& m_messageBoxes;
    QWidget* m_window;
};

} // namespace zonarium
