#pragma once

#include "priorities/PriorityChoice.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QGridLayout;
class QMenu;
class QPushButton;

namespace zonarium {

class MessageBoxes;
class ProcessPriorities;

// The modal window where the four priorities and the on/off switch are chosen, and where
// either process's class can be changed on the spot. OK hands the choice back (exec() returns
// Accepted); the "Change now" pop-ups act on the processes at once.
class PriorityDialog final : public QDialog
{
    Q_OBJECT

public:
    // refused hears why the system refused a change made on the spot.
    PriorityDialog(const PriorityChoice& stored, ProcessPriorities& processes,
                   MessageBoxes& messageBoxes, std::function<void(const QString&)> refused,
                   QWidget* parent = nullptr);

    // What the lists and the switch show now: the answer once OK has been pressed.
    PriorityChoice choice() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The process a row of the window is about.
    enum class Process
    {
        Game,
        Own
    };

    // The object names of a process's row of controls.
    struct RowNames
    {
        const char* label;
        const char* inZone;
        const char* notInZone;
        const char* changeNowMenu;
        // Each item's name is this followed by its class number.
        const char* changeNowItem;
        const char* changeNowButton;
    };

    // The row's caption, its lists for after entering and after exiting a zone (returned in
    // that order), and its "Change now" button with the pop-up.
    std::pair<QComboBox*, QComboBox*> addProcessRow(Process process, const QString& caption,
                                                    int row, const RowNames& names);
    QComboBox* addPriorityList(const char* name);
    // Shown with popup(), never exec(), so the window keeps running while it is open. Each
    // item's data is its class number.
    QMenu* addPriorityMenu(const char* name, const char* itemName, Process process);
    QPushButton* addChangeNowButton(const char* name, QMenu* menu);
    void showChoice(const PriorityChoice& choice);
    void updateListsEnabled();
    void restoreDefaults();
    std::optional<qint64> processOf(Process process);
    // Checks the item of the process's present class, before the pop-up shows.
    void checkPresentClass(QMenu* menu, Process process);
    void changePriorityNow(Process process, qint32 priorityClass);
    void showHelp();

    QComboBox* m_gameInZoneBox = nullptr;
    QComboBox* m_gameNotInZoneBox = nullptr;
    QComboBox* m_ownInZoneBox = nullptr;
    QComboBox* m_ownNotInZoneBox = nullptr;
    QPushButton* m_enablePrioritiesButton = nullptr;
    QGridLayout* m_grid = nullptr;
    ProcessPriorities& m_processes;
    MessageBoxes& m_messageBoxes;
    std::function<void(const QString&)> m_refused;
};

} // namespace zonarium
