#pragma once

#include "core/Twips.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace zonarium {

class MessageBoxes;
class PictureButton;
class ProcessPriorities;
struct ProgramOptions;

// The modal window where the four priorities and the on/off switch are chosen, and where
// either process's class can be changed on the spot. It edits the five priority options and
// only when OK is pressed; the "Change now" pop-ups act on the processes at once.
class PriorityDialog final : public QDialog
{
    Q_OBJECT

public:
    // Client area, without the frame.
    static constexpr int ClientWidth = 7635;
    static constexpr int ClientHeight = 2310;

    // The pop-up menus' places in m_priorityMenu.
    static constexpr int SubSpaceMenu = 0;
    static constexpr int OurAppMenu = 1;

    PriorityDialog(ProgramOptions& options, ProcessPriorities& processes,
                       MessageBoxes& messageBoxes, std::function<void()> updatePriorityTimer,
                       std::function<void(const QString&)> refused, QWidget* parent = nullptr);

    QLabel* m_inZoneLabel = nullptr;
    QLabel* m_notInZoneLabel = nullptr;
    QLabel* m_gamePriorityLabel = nullptr;
    QLabel* m_ownPriorityLabel = nullptr;
    QComboBox* m_gameInZoneBox = nullptr;
    QComboBox* m_gameNotInZoneBox = nullptr;
    QComboBox* m_ownInZoneBox = nullptr;
    QComboBox* m_ownNotInZoneBox = nullptr;
    QPushButton* m_changeGameNowButton = nullptr;
    QPushButton* m_changeOwnNowButton = nullptr;
    QPushButton* m_enablePrioritiesBox = nullptr;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    PictureButton* m_helpButton = nullptr;
    // Shown with popup(), never exec(), so the window keeps running while one is open. Each
    // item's data is its class number; the items are named m_changeGameNowMenu<class>
    // and m_changeOwnNowMenu<class>.
    std::array<QMenu*, 2> m_priorityMenu{};

    void showSettings();
    void applyAllControls();
    void UpdateEnableControls();
    void restoreDefaults();
    void confirm();
    void cancel();
    // Checks the item of the row's process's present class, before the pop-up shows.
    void pickPriority(int index);
    void changeGamePriorityNow(qint32 priorityClass);
    void changeOwnPriorityNow(qint32 priorityClass);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QComboBox* addPriorityList(const char* name, const TwipsRect& place);
    QPushButton* addChangeNowButton(const char* name, const TwipsRect& place, int menu);
    QMenu* addPriorityMenu(int index, const char* itemName,
                           void (PriorityDialog::*choose)(qint32));
    void popUpMenu(QPushButton* button, int menu);
    void setClass(qint64 process, qint32 priorityClass);
    void showHelp();

    ProgramOptions& m_options;
    ProcessPriorities& m_processes;
    MessageBoxes& m_messageBoxes;
    std::function<void()> m_updatePriorityTimer;
    std::function<void(const QString&)> m_refused;
};

} // namespace zonarium
