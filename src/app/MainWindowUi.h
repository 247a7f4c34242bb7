#pragma once

#include <QtGlobal>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QWidget;

namespace zonarium {

class HistoryPlot;
class StatusLogView;
class ZoneListView;

// The main window's controls, menus and entries, each named as its objectName, as a form
// generated from a layout file would hold them: the window makes the controls and lays them out,
// createMenus makes the menu tree, and from then on the window only connects and enables them.
struct MainWindowUi
{
    // Makes the menu bar's menus and entries, with their captions and shortcuts.
    void createMenus(QMenuBar* bar);

    QWidget* client = nullptr;
    QComboBox* directoryServerBox = nullptr;
    QPushButton* downloadButton = nullptr;
    QPushButton* autoDownloadButton = nullptr;
    QLineEdit* findEdit = nullptr;
    QSplitter* paneSplitter = nullptr;
    QWidget* listPane = nullptr;
    ZoneListView* zoneList = nullptr;
    QPlainTextEdit* commentPane = nullptr;
    StatusLogView* statusLog = nullptr;
    // The comment pane with the history's plot and busiest line below it: the splitter's pane.
    QWidget* commentArea = nullptr;
    HistoryPlot* dayPlot = nullptr;
    QLabel* busiestLabel = nullptr;

    // Menus.
    QMenu* fileMenu = nullptr;
    QAction* actionDefaultSettings = nullptr;
    QAction* actionLoadSettings = nullptr;
    QAction* actionSaveSettings = nullptr;
    QAction* actionEditSettingsFile = nullptr;
    QAction* actionFileComment = nullptr;
    QAction* actionExit = nullptr;
    QMenu* editMenu = nullptr;
    std::array<QAction*, 3> actionLaunch = {};
    QAction* actionDownload = nullptr;
    QAction* actionImportFavorites = nullptr;
    QAction* actionImportZoneDat = nullptr;
    QAction* actionMoveUp = nullptr;
    QAction* actionMoveDown = nullptr;
    QAction* actionRemove = nullptr;
    QAction* actionRemoveMatching = nullptr;
    QAction* actionRemoveOfflineZones = nullptr;
    QAction* actionFind = nullptr;
    QAction* actionEditZone = nullptr;
    QAction* actionAddCustomZone = nullptr;
    QAction* actionWatchZone = nullptr;
    QAction* actionHateList = nullptr;
    QAction* actionHznpList = nullptr;
    QAction* actionPasswordList = nullptr;
    QAction* actionChatChannelsList = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* actionViewStatus = nullptr;
    QAction* actionViewComment = nullptr;
    QAction* actionPingZones = nullptr;
    QAction* actionKeepHistory = nullptr;
    QAction* actionClearHistory = nullptr;
    QAction* actionZoneHistory = nullptr;
    QMenu* optionsMenu = nullptr;
    QAction* actionSubSpacePath = nullptr;
    QAction* actionFonts = nullptr;
    QAction* actionBackColor = nullptr;
    QAction* actionForeColor = nullptr;
    QAction* actionAutoDownload = nullptr;
    QAction* actionDownloadTime = nullptr;
    QAction* actionDownloadPauseTime = nullptr;
    QAction* actionBackupFavorites = nullptr;
    QAction* actionRestoreFavorites = nullptr;
    QAction* actionEditFavorites = nullptr;
    QAction* actionPriorityChanger = nullptr;
    QAction* actionEnablePriorities = nullptr;
    QAction* actionAbout = nullptr;
    QAction* actionOpenMenuBar = nullptr;
};

} // namespace zonarium
