#pragma once

#include "app/FormLayout.h"
#include "core/ZoneTable.h"
#include "platform/Platform.h"

#include <QMainWindow>

#include <array>
#include <vector>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace zonarium {

class ZoneListModel;
class ZoneListView;

// The main window: the zone list and its details, the status log, the directory-server
// controls and the menus through which every other command is reached.
class frmZonarium final : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmZonarium(Platform platform, QWidget* parent = nullptr);
    ~frmZonarium() override;

    // Start-up in its fixed order, then the window is shown.
    void start();
    void Form_Load();
    void SetAllControls();
    void DefaultVariables();
    void DefaultINI();
    void LoadINI();
    void Form_QueryUnload();

    ZoneTable& zones() { return m_zones; }
    const ZoneTable& zones() const { return m_zones; }
    Platform& platform() { return m_platform; }

    // Keeping the view in step with the table.
    qint16 HaveZone(const QString& address, quint16 port) const;
    void FilllstZones();
    void UpdateCaption();
    void UpdatetxtComment();
    void AddStatus(const QString& message);
    // Appends a zone; at the table's capacity it adds nothing and says so in the status log.
    int AppendZone(const ZoneRecord& zone);

    // Editing commands.
    void DoRemove(qint16 index);
    void mnuRemove_Click();
    void mnuRemoveMatching_Click();
    void mnuRemoveOfflineZones_Click();
    void mnuMoveUp_Click();
    void mnuMoveDown_Click();

    // Menus opening, and the commands of this window.
    void mnuEdit_Click();
    void mnuOptions_Click();
    void mnuAbout_Click();
    void mnuExit_Click();
    void mnuLaunchSubSpace_Click(int index);

    // Layout and panes.
    void Form_Resize();
    void mnuViewStatus_Click();
    void UpdateViewStatus();
    void mnuViewComment_Click();
    void UpdateViewComment();
    const MainLayout& layoutTwips() const { return m_layout; }

    // The list's events.
    void lstZones_Click();
    void lstZones_MouseDown();
    void lstZones_MouseMove();
    void lstZones_KeyPress();
    void lstZones_DblClick();
    void lstZones_MouseUp(QPoint positionInList);

    bool EnablePriorities = false;

    // Controls, named as everywhere else in the program (also their objectName).
    QComboBox* cmbDirectoryServer = nullptr;
    QPushButton* chkDownload = nullptr;
    QPushButton* chkAutoDownload = nullptr;
    ZoneListView* lstZones = nullptr;
    QPlainTextEdit* txtComment = nullptr;
    QListWidget* lstStatus = nullptr;
    QTimer* tmrAutoDownload = nullptr;
    QTimer* tmrChangePriorities = nullptr;

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuDefaultSettings = nullptr;
    QAction* mnuLoadSettings = nullptr;
    QAction* mnuSaveSettings = nullptr;
    QAction* mnuEditINIFile = nullptr;
    QAction* mnuFileComment = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    std::array<QAction*, 3> mnuLaunchSubSpace = {};
    QAction* mnuDownload = nullptr;
    QAction* ImportSubSpaceFavoriteLst = nullptr;
    QAction* mnuImportContinuumZoneDat = nullptr;
    QAction* mnuMoveUp = nullptr;
    QAction* mnuMoveDown = nullptr;
    QAction* mnuRemove = nullptr;
    QAction* mnuRemoveMatching = nullptr;
    QAction* mnuRemoveOfflineZones = nullptr;
    QAction* mnuEditZone = nullptr;
    QAction* mnuAddCustomZone = nullptr;
    QAction* mnuHateList = nullptr;
    QAction* mnuHZNPList = nullptr;
    QAction* mnuPasswordList = nullptr;
    QAction* mnuChatChannelsList = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewStatus = nullptr;
    QAction* mnuViewComment = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuSubSpacePath = nullptr;
    QAction* mnuFonts = nullptr;
    QAction* mnuBackColor = nullptr;
    QAction* mnuForeColor = nullptr;
    QAction* mnuAutoDownload = nullptr;
    QAction* mnuDownloadTime = nullptr;
    QAction* mnuDownloadPauseTime = nullptr;
    QAction* mnuBackupFavoritelst = nullptr;
    QAction* mnuRestoreFavoritelst = nullptr;
    QAction* mnuEditFavoritelst = nullptr;
    QAction* mnuPriorityChanger = nullptr;
    QAction* mnuEnablePriorities = nullptr;
    QAction* mnuAbout = nullptr;

Q_SIGNALS:
    // A launch entry, Enter or a double-click asked to start the game (index of the entry).
    void launchRequested(int index);
    // The close path ran: the settings are saved and the program is about to end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenus();
    void applyLayout();
    // Removes many rows at once, keeping the selected zone and the top line in view.
    void removeRowsKeepingView(std::vector<int> rows);

    Platform m_platform;
    ZoneTable m_zones;
    ZoneListModel* m_model = nullptr;
    QWidget* m_client = nullptr;
    MainLayout m_layout;
    bool m_unloaded = false;
};

} // namespace zonarium
