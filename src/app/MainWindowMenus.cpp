// The main window's menu tree, and the rules that enable and check entries as a menu opens.
#include "app/MainWindow.h"

#include "app/DownloadControls.h"
#include "app/GameFolderCommands.h"
#include "app/PerZoneListWindows.h"
#include "app/PriorityCommands.h"
#include "app/ZoneFind.h"
#include "app/ZoneHistoryViews.h"
#include "app/ZoneListEditing.h"
#include "app/ZoneListLook.h"
#include "app/ZoneListView.h"
#include "history/HistoryKeeper.h"
#include "ping/LivePings.h"

#include <QMenuBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zonarium {

// Ties the menu entries to the objects that carry them out, and brings the Edit and Options menus
// up to date each time they open. Triggers go to the window itself or to helpers such as
// m_editing, m_gameFolder and m_pings. Those helpers and the menu tree must exist before
// connectMenus runs, since QObject::connect makes no connection for a null sender or receiver. The
// two update methods work from the present selection, zone count, filter and options, so other
// code need not refresh the entries for display.
void MainWindow::connectMenus()
{
    for (QAction* launch : m_ui.actionLaunch) {
        // createMenus stored each entry's position as its data, so one handler serves all three:
        // the second entry calls launchSelectedZone(1). The pointer is captured by value because
        // the loop variable changes with each pass.
        connect(launch, &QAction::triggered, this,
                [this, launch] { launchSelectedZone(launch->data().toInt()); });
    }

    // F10 opens the first menu, as in the desktops' own programs.
    m_ui.actionOpenMenuBar = new QAction(this);
    m_ui.actionOpenMenuBar->setObjectName(u"actionOpenMenuBar"_s);
    m_ui.actionOpenMenuBar->setShortcut(Qt::Key_F10);
    // This action sits in no menu, so its shortcut works only because the window itself holds it.
    addAction(m_ui.actionOpenMenuBar);
    connect(m_ui.actionOpenMenuBar, &QAction::triggered, this,
            [this] { menuBar()->setActiveAction(m_ui.fileMenu->menuAction()); });

    // Ctrl+A and Ctrl+Z belong to a text box with the focus (select all, undo); they move
    // zones only from the list.
    for (QAction* move : {m_ui.actionMoveUp, m_ui.actionMoveDown}) {
        // The default context would let the keys act anywhere in the window. The narrower one is
        // judged by the widgets that hold the action, which is why the list has to be given it as
        // well.
        move->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_ui.zoneList->addAction(move);
    }

    connect(m_ui.editMenu, &QMenu::aboutToShow, this, &MainWindow::updateEditMenu);
    // A default entry chosen for one opening of the menu is dropped as it hides, so that it
    // doesn't carry over to the next.
    connect(m_ui.editMenu, &QMenu::aboutToHide, this,
            [this] { m_ui.editMenu->setDefaultAction(nullptr); });
    connect(m_ui.optionsMenu, &QMenu::aboutToShow, this, &MainWindow::updateOptionsMenu);
    connect(m_ui.actionDefaultSettings, &QAction::triggered, this,
            &MainWindow::restoreDefaultSettings);
    connect(m_ui.actionLoadSettings, &QAction::triggered, this, &MainWindow::reloadSettings);
    connect(m_ui.actionSaveSettings, &QAction::triggered, this, &MainWindow::saveSettingsNow);
    connect(m_ui.actionEditSettingsFile, &QAction::triggered, this, &MainWindow::editSettingsFile);
    connect(m_ui.actionFileComment, &QAction::triggered, this, &MainWindow::showFileComment);
    // close() goes through the window's close event, so leaving by this entry takes the same path
    // as the title bar's button.
    connect(m_ui.actionExit, &QAction::triggered, this, &QWidget::close);
    connect(m_ui.actionDownload, &QAction::triggered, m_downloadControls, &DownloadControls::press);
    connect(m_ui.actionDownloadTime, &QAction::triggered, m_downloadControls,
            &DownloadControls::askDownloadTime);
    connect(m_ui.actionDownloadPauseTime, &QAction::triggered, m_downloadControls,
            &DownloadControls::askDownloadPauseTime);
    connect(m_ui.actionHateList, &QAction::triggered, this, &MainWindow::editHateList);
    connect(m_ui.actionHznpList, &QAction::triggered, this, &MainWindow::editHznpList);
    connect(m_ui.actionAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_ui.actionPasswordList, &QAction::triggered, m_perZoneWindows,
            &PerZoneListWindows::showPasswordList);
    connect(m_ui.actionFonts, &QAction::triggered, m_look, &ZoneListLook::chooseFont);
    connect(m_ui.actionEditZone, &QAction::triggered, this, [this] {
        // The selection is read at the moment of the trigger, not taken from the menu's last
        // update; with no row selected nothing opens.
        if (const std::optional<int> row = m_ui.zoneList->listIndex()) {
            m_zoneEditor->editZone(*row);
        }
    });
    connect(m_ui.actionAddCustomZone, &QAction::triggered, m_zoneEditor,
            &ZoneEditor::addCustomZone);
    connect(m_ui.actionWatchZone, &QAction::triggered, this, &MainWindow::watchSelectedZone);
    connect(m_ui.actionBackColor, &QAction::triggered, m_look, &ZoneListLook::chooseBackColor);
    connect(m_ui.actionForeColor, &QAction::triggered, m_look, &ZoneListLook::chooseForeColor);
    connect(m_ui.actionChatChannelsList, &QAction::triggered, m_perZoneWindows,
            &PerZoneListWindows::showChatChannelsList);
    connect(m_ui.actionEnablePriorities, &QAction::triggered, m_priorities,
            &PriorityCommands::toggleEnabled);
    connect(m_ui.actionPriorityChanger, &QAction::triggered, m_priorities,
            &PriorityCommands::showDialog);
    connect(m_ui.actionMoveUp, &QAction::triggered, m_editing, &ZoneListEditing::moveUp);
    connect(m_ui.actionMoveDown, &QAction::triggered, m_editing, &ZoneListEditing::moveDown);
    connect(m_ui.actionRemove, &QAction::triggered, m_editing, &ZoneListEditing::removeSelected);
    connect(m_ui.actionRemoveMatching, &QAction::triggered, m_editing,
            &ZoneListEditing::removeMatching);
    connect(m_ui.actionRemoveOfflineZones, &QAction::triggered, m_editing,
            &ZoneListEditing::removeOffline);
    connect(m_ui.actionFind, &QAction::triggered, m_find, &ZoneFind::show);
    // The game folder's Favorite.lst and the zone-file imports.
    connect(m_ui.actionSubSpacePath, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::chooseGameFolder);
    connect(m_ui.actionBackupFavorites, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::backupFavorites);
    connect(m_ui.actionRestoreFavorites, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::restoreFavorites);
    connect(m_ui.actionEditFavorites, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::editFavorites);
    connect(m_ui.actionImportFavorites, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::importFavorites);
    connect(m_ui.actionImportZoneDat, &QAction::triggered, m_gameFolder,
            &GameFolderCommands::importZoneDat);
    // A checkable entry has already inverted its check mark when it triggers.
    connect(m_ui.actionViewStatus, &QAction::triggered, this, &MainWindow::updateStatusLogPane);
    connect(m_ui.actionViewComment, &QAction::triggered, this,
            &MainWindow::updateCommentPaneVisibility);
    // The signal's argument is the new check mark, which becomes the argument of setEnabled, and
    // likewise of setKeeping below. Calling setChecked from code doesn't emit triggered, so
    // applySettings has to call both methods itself.
    connect(m_ui.actionPingZones, &QAction::triggered, m_pings, &LivePings::setEnabled);
    connect(m_ui.actionKeepHistory, &QAction::triggered, m_history, &HistoryKeeper::setKeeping);
    connect(m_ui.actionClearHistory, &QAction::triggered, this, &MainWindow::clearZoneHistory);
    connect(m_ui.actionZoneHistory, &QAction::triggered, m_historyViews,
            &ZoneHistoryViews::showWindow);
}

void MainWindow::updateEditMenu()
{
    const std::optional<int> sel = m_ui.zoneList->listIndex();
    const int n = m_zones.count();
    // A filtered list hides the neighbours a move would pass, so the order waits.
    const bool ordered = !m_find->isFiltering();
    // The third launch entry is left alone, since starting the game without a zone needs no
    // selection.
    m_ui.actionLaunch[0]->setEnabled(sel.has_value());
    m_ui.actionLaunch[1]->setEnabled(sel.has_value());
    // An empty optional compares as less than any value, so no selection gives false here, as does
    // row 0, which has nothing above it.
    m_ui.actionMoveUp->setEnabled(ordered && sel > 0);
    // Here the empty case needs its own test, because an empty optional would also count as less
    // than n - 1 and must not be dereferenced. With five zones, rows 0 to 3 can move down and row
    // 4 can't.
    m_ui.actionMoveDown->setEnabled(ordered && sel && *sel < n - 1);
    m_ui.actionRemove->setEnabled(sel.has_value());
    m_ui.actionRemoveMatching->setEnabled(sel.has_value());
    // This depends on the table having zones at all, not on a selected row.
    m_ui.actionRemoveOfflineZones->setEnabled(n != 0);
    m_ui.actionEditZone->setEnabled(sel.has_value());
    m_ui.actionWatchZone->setEnabled(sel.has_value());
    // The entry takes over the button's present caption in place of the one createMenus gave it,
    // so the two read alike.
    m_ui.actionDownload->setText(m_ui.downloadButton->text());
}

void MainWindow::updateOptionsMenu()
{
    // The lookup is repeated at each opening, so a change in what is installed shows without a
    // restart. An empty result means that the program wasn't found.
    m_ui.actionEditFavorites->setEnabled(!m_platform.programs->findOnPath(u"xdg-open"_s).isEmpty());
    // The option is the source and the check mark only its copy. setChecked doesn't emit
    // triggered, so this can't call toggleEnabled.
    m_ui.actionEnablePriorities->setChecked(m_options.enablePriorities);
}

} // namespace zonarium
