// The main window's menu tree, and the rules that enable and check entries as a menu opens.
#include "app/MainWindow.h"

#include "app/GameFolderCommands.h"
#include "app/ZoneListView.h"
#include "history/HistoryKeeper.h"
#include "ping/LivePings.h"

#include <QMenuBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

QAction* addEntry(QMenu* menu, const QString& name, const QString& caption,
                  const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

QAction* addCheckEntry(QMenu* menu, const QString& name, const QString& caption, bool checked)
{
    QAction* action = addEntry(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();

    m_fileMenu = addMenu(bar, u"fileMenu"_s, u"&File"_s);
    m_actionDefaultSettings = addEntry(m_fileMenu, u"actionDefaultSettings"_s, u"Default Settings"_s);
    m_actionLoadSettings = addEntry(m_fileMenu, u"actionLoadSettings"_s, u"Load Settings"_s);
    m_actionSaveSettings = addEntry(m_fileMenu, u"actionSaveSettings"_s, u"Save Settings"_s);
    m_actionEditSettingsFile = addEntry(m_fileMenu, u"actionEditSettingsFile"_s, u"Edit INI File..."_s);
    m_actionFileComment = addEntry(m_fileMenu, u"actionFileComment"_s, u"File Comment..."_s);
    m_fileMenu->addSeparator();
    m_actionExit = addEntry(m_fileMenu, u"actionExit"_s, u"Exit"_s);

    m_editMenu = addMenu(bar, u"editMenu"_s, u"&Edit"_s);
    const std::array<QString, 3> launchCaptions = {
        u"Launch SubSpace && go to Zone"_s, u"Launch SubSpace with Zone"_s, u"Launch SubSpace"_s};
    for (std::size_t i = 0; i < launchCaptions.size(); ++i) {
        m_actionLaunch[i] = addEntry(m_editMenu, u"actionLaunch"_s, launchCaptions[i]);
        m_actionLaunch[i]->setData(static_cast<int>(i));
        connect(m_actionLaunch[i], &QAction::triggered, this,
                [this, i] { launchSelectedZone(static_cast<int>(i)); });
    }
    m_editMenu->addSeparator();
    m_actionDownload = addEntry(m_editMenu, u"actionDownload"_s, u"Download"_s, Qt::Key_F5);
    m_editMenu->addSeparator();
    m_actionImportFavorites =
        addEntry(m_editMenu, u"actionImportFavorites"_s, u"Import SubSpace Favorite.lst..."_s);
    m_actionImportZoneDat =
        addEntry(m_editMenu, u"actionImportZoneDat"_s, u"Import Continuum Zone.dat..."_s);
    m_actionMoveUp = addEntry(m_editMenu, u"actionMoveUp"_s, u"Move up"_s, Qt::CTRL | Qt::Key_A);
    m_actionMoveDown = addEntry(m_editMenu, u"actionMoveDown"_s, u"Move down"_s, Qt::CTRL | Qt::Key_Z);
    m_actionRemove = addEntry(m_editMenu, u"actionRemove"_s, u"Remove"_s, Qt::CTRL | Qt::Key_R);
    m_actionRemoveMatching = addEntry(m_editMenu, u"actionRemoveMatching"_s, u"Remove matching"_s);
    m_actionRemoveOfflineZones =
        addEntry(m_editMenu, u"actionRemoveOfflineZones"_s, u"Remove offline zones"_s);
    m_actionFind = addEntry(m_editMenu, u"actionFind"_s, u"Find..."_s, QKeySequence::Find);
    m_editMenu->addSeparator();
    m_actionEditZone = addEntry(m_editMenu, u"actionEditZone"_s, u"Edit Zone..."_s);
    m_actionAddCustomZone = addEntry(m_editMenu, u"actionAddCustomZone"_s, u"Add Custom Zone..."_s);
    m_actionWatchZone = addEntry(m_editMenu, u"actionWatchZone"_s, u"Watch Zone..."_s);
    m_editMenu->addSeparator();
    m_actionHateList = addEntry(m_editMenu, u"actionHateList"_s, u"Hate List..."_s);
    m_actionHznpList = addEntry(m_editMenu, u"actionHznpList"_s, u"H.Z.N.P. List..."_s);
    m_actionPasswordList = addEntry(m_editMenu, u"actionPasswordList"_s, u"Password List..."_s, Qt::Key_F8);
    m_actionChatChannelsList =
        addEntry(m_editMenu, u"actionChatChannelsList"_s, u"Chat Channels List..."_s, Qt::Key_F11);

    m_viewMenu = addMenu(bar, u"viewMenu"_s, u"&View"_s);
    m_actionViewStatus = addCheckEntry(m_viewMenu, u"actionViewStatus"_s, u"Status"_s, false);
    m_actionViewComment = addCheckEntry(m_viewMenu, u"actionViewComment"_s, u"Comment"_s, true);
    m_actionPingZones = addCheckEntry(m_viewMenu, u"actionPingZones"_s, u"Ping Zones"_s, false);
    m_viewMenu->addSeparator();
    m_actionZoneHistory =
        addEntry(m_viewMenu, u"actionZoneHistory"_s, u"Zone History..."_s, Qt::CTRL | Qt::Key_H);
    m_actionKeepHistory =
        addCheckEntry(m_viewMenu, u"actionKeepHistory"_s, u"Keep Zone History"_s, true);
    m_actionClearHistory = addEntry(m_viewMenu, u"actionClearHistory"_s, u"Clear Zone History..."_s);

    m_optionsMenu = addMenu(bar, u"optionsMenu"_s, u"&Options"_s);
    m_actionSubSpacePath = addEntry(m_optionsMenu, u"actionSubSpacePath"_s, u"SubSpace Path..."_s);
    m_actionFonts = addEntry(m_optionsMenu, u"actionFonts"_s, u"Fonts..."_s);
    m_actionBackColor = addEntry(m_optionsMenu, u"actionBackColor"_s, u"Back Color..."_s);
    m_actionForeColor = addEntry(m_optionsMenu, u"actionForeColor"_s, u"Fore Color..."_s);
    m_optionsMenu->addSeparator();
    m_actionAutoDownload = addCheckEntry(m_optionsMenu, u"actionAutoDownload"_s, u"Auto download"_s, false);
    m_actionDownloadTime = addEntry(m_optionsMenu, u"actionDownloadTime"_s, u"Download Time..."_s);
    m_actionDownloadPauseTime =
        addEntry(m_optionsMenu, u"actionDownloadPauseTime"_s, u"Download Pause Time..."_s);
    m_optionsMenu->addSeparator();
    m_actionBackupFavorites =
        addEntry(m_optionsMenu, u"actionBackupFavorites"_s, u"Backup Favorite.lst"_s);
    m_actionRestoreFavorites =
        addEntry(m_optionsMenu, u"actionRestoreFavorites"_s, u"Restore Favorite.lst"_s);
    m_actionEditFavorites = addEntry(m_optionsMenu, u"actionEditFavorites"_s, u"Edit Favorite.lst"_s);
    m_optionsMenu->addSeparator();
    m_actionPriorityChanger =
        addEntry(m_optionsMenu, u"actionPriorityChanger"_s, u"Priority Changer..."_s, Qt::Key_F9);
    m_actionEnablePriorities =
        addCheckEntry(m_optionsMenu, u"actionEnablePriorities"_s, u"Enable Priorities"_s, false);

    m_actionAbout = bar->addAction(u"&About..."_s);
    m_actionAbout->setObjectName(u"actionAbout"_s);

    // F10 opens the first menu, as in the desktops' own programs.
    m_actionOpenMenuBar = new QAction(this);
    m_actionOpenMenuBar->setObjectName(u"actionOpenMenuBar"_s);
    m_actionOpenMenuBar->setShortcut(Qt::Key_F10);
    addAction(m_actionOpenMenuBar);
    connect(m_actionOpenMenuBar, &QAction::triggered, this,
            [this] { menuBar()->setActiveAction(m_fileMenu->menuAction()); });

    // Ctrl+A and Ctrl+Z belong to a text box with the focus (select all, undo); they move
    // zones only from the list.
    for (QAction* move : {m_actionMoveUp, m_actionMoveDown}) {
        move->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_zoneList->addAction(move);
    }

    connect(m_editMenu, &QMenu::aboutToShow, this, &MainWindow::updateEditMenu);
    connect(m_editMenu, &QMenu::aboutToHide, this, [this] { m_editMenu->setDefaultAction(nullptr); });
    connect(m_optionsMenu, &QMenu::aboutToShow, this, &MainWindow::updateOptionsMenu);
    connect(m_actionDefaultSettings, &QAction::triggered, this, &MainWindow::restoreDefaultSettings);
    connect(m_actionLoadSettings, &QAction::triggered, this, &MainWindow::reloadSettings);
    connect(m_actionSaveSettings, &QAction::triggered, this, &MainWindow::saveSettingsNow);
    connect(m_actionEditSettingsFile, &QAction::triggered, this, &MainWindow::editSettingsFile);
    connect(m_actionFileComment, &QAction::triggered, this, &MainWindow::showFileComment);
    connect(m_actionExit, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(m_actionDownload, &QAction::triggered, this, &MainWindow::pressDownload);
    connect(m_actionAutoDownload, &QAction::triggered, this, &MainWindow::autoDownloadActionToggled);
    connect(m_actionDownloadTime, &QAction::triggered, this, &MainWindow::askDownloadTime);
    connect(m_actionDownloadPauseTime, &QAction::triggered, this,
            &MainWindow::askDownloadPauseTime);
    connect(m_actionHateList, &QAction::triggered, this, &MainWindow::editHateList);
    connect(m_actionHznpList, &QAction::triggered, this, &MainWindow::editHznpList);
    connect(m_actionAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_actionPasswordList, &QAction::triggered, this, &MainWindow::showPasswordList);
    connect(m_actionFonts, &QAction::triggered, this, &MainWindow::chooseListFont);
    connect(m_actionEditZone, &QAction::triggered, this, &MainWindow::editSelectedZone);
    connect(m_actionAddCustomZone, &QAction::triggered, this, &MainWindow::addCustomZone);
    connect(m_actionWatchZone, &QAction::triggered, this, &MainWindow::watchSelectedZone);
    connect(m_actionBackColor, &QAction::triggered, this, &MainWindow::chooseBackColor);
    connect(m_actionForeColor, &QAction::triggered, this, &MainWindow::chooseForeColor);
    connect(m_actionChatChannelsList, &QAction::triggered, this,
            &MainWindow::showChatChannelsList);
    connect(m_actionEnablePriorities, &QAction::triggered, this,
            &MainWindow::toggleEnablePriorities);
    connect(m_actionPriorityChanger, &QAction::triggered, this, &MainWindow::showPriorityDialog);
    connect(m_actionMoveUp, &QAction::triggered, this, &MainWindow::moveZoneUp);
    connect(m_actionMoveDown, &QAction::triggered, this, &MainWindow::moveZoneDown);
    connect(m_actionRemove, &QAction::triggered, this, &MainWindow::removeSelectedZone);
    connect(m_actionRemoveMatching, &QAction::triggered, this, &MainWindow::removeMatchingZones);
    connect(m_actionRemoveOfflineZones, &QAction::triggered, this,
            &MainWindow::removeOfflineZones);
    connect(m_actionFind, &QAction::triggered, this, &MainWindow::showFindBox);
    // The game folder's Favorite.lst and the zone-file imports.
    connect(m_actionSubSpacePath, &QAction::triggered, m_gameFolder, &GameFolderCommands::chooseGameFolder);
    connect(m_actionBackupFavorites, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::backupFavorites);
    connect(m_actionRestoreFavorites, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::restoreFavorites);
    connect(m_actionEditFavorites, &QAction::triggered, m_gameFolder, &GameFolderCommands::editFavorites);
    connect(m_actionImportFavorites, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::importFavorites);
    connect(m_actionImportZoneDat, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::importZoneDat);
    // A checkable entry has already inverted its check mark when it triggers.
    connect(m_actionViewStatus, &QAction::triggered, this, &MainWindow::updateStatusLogPane);
    connect(m_actionViewComment, &QAction::triggered, this, &MainWindow::updateCommentPaneVisibility);
    connect(m_actionPingZones, &QAction::triggered, m_pings, &LivePings::setEnabled);
    connect(m_actionKeepHistory, &QAction::triggered, m_history, &HistoryKeeper::setKeeping);
    connect(m_actionClearHistory, &QAction::triggered, this, &MainWindow::clearZoneHistory);
    connect(m_actionZoneHistory, &QAction::triggered, this, &MainWindow::showZoneHistory);
}

void MainWindow::updateEditMenu()
{
    const int sel = m_zoneList->listIndex();
    const int n = m_zones.count();
    // A filtered list hides the neighbours a move would pass, so the order waits.
    const bool ordered = !isZoneListFiltered();
    m_actionLaunch[0]->setEnabled(sel >= 0);
    m_actionLaunch[1]->setEnabled(sel >= 0);
    m_actionMoveUp->setEnabled(ordered && sel > 0);
    m_actionMoveDown->setEnabled(ordered && sel >= 0 && sel < n - 1);
    m_actionRemove->setEnabled(sel >= 0);
    m_actionRemoveMatching->setEnabled(sel >= 0);
    m_actionRemoveOfflineZones->setEnabled(n != 0);
    m_actionEditZone->setEnabled(sel >= 0);
    m_actionWatchZone->setEnabled(sel >= 0);
    m_actionDownload->setText(m_downloadButton->text());
}

void MainWindow::updateOptionsMenu()
{
    m_actionEditFavorites->setEnabled(!m_platform.programs->findOnPath(u"xdg-open"_s).isEmpty());
    m_actionEnablePriorities->setChecked(m_options.enablePriorities);
}

} // namespace zonarium
