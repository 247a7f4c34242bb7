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
class frmPriorityChanger final : public QDialog
{
    Q_OBJECT

public:
    // Client area, without the frame.
    static constexpr int ClientWidth = 7635;
    static constexpr int ClientHeight = 2310;

    // The pop-up menus' places in mnuGetPriority.
    static constexpr int SubSpaceMenu = 0;
    static constexpr int OurAppMenu = 1;

    frmPriorityChanger(ProgramOptions& options, ProcessPriorities& processes,
                       MessageBoxes& messageBoxes, std::function<void()> updatePriorityTimer,
                       std::function<void(const QString&)> refused, QWidget* parent = nullptr);

    QLabel* lblAfterEnteringZone = nullptr;
    QLabel* lblAfterExitingZone = nullptr;
    QLabel* lblSubSpacePriority = nullptr;
    QLabel* lblOurAppPriority = nullptr;
    QComboBox* cmbSubSpacePriorityInZone = nullptr;
    QComboBox* cmbSubSpacePriorityNotInZone = nullptr;
    QComboBox* cmbOurAppPriorityInZone = nullptr;
    QComboBox* cmbOurAppPriorityNotInZone = nullptr;
    QPushButton* chkChangeSubSpacePriorityNow = nullptr;
    QPushButton* chkChangeOurAppPriorityNow = nullptr;
    QPushButton* chkEnablePriorities = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    PictureButton* imgPriorityChangerHelp = nullptr;
    // Shown with popup(), never exec(), so the window keeps running while one is open. Each
    // item's data is its class number; the items are named mnuChangeSubSpacePriorityNow<class>
    // and mnuChangeOurAppPriorityNow<class>.
    std::array<QMenu*, 2> mnuGetPriority{};

    void Form_Load();
    void SetAllControls();
    void UpdateEnableControls();
    void cmdDefault_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Checks the item of the row's process's present class, before the pop-up shows.
    void mnuGetPriority_Click(int index);
    void mnuChangeSubSpacePriorityNow_Click(qint32 priorityClass);
    void mnuChangeOurAppPriorityNow_Click(qint32 priorityClass);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QComboBox* addPriorityList(const char* name, const TwipsRect& place);
    QPushButton* addChangeNowButton(const char* name, const TwipsRect& place, int menu);
    QMenu* addPriorityMenu(int index, const char* itemName,
                           void (frmPriorityChanger::*choose)(qint32));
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
