// The main window's menu tree: its menus and entries, their captions and shortcuts.
#include "app/MainWindowUi.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Builds the menu tree from top to bottom: each menu, entry and separator is appended as it is
// made, so the order of the statements in createMenus is the order on screen. The small helpers
// create one object, name it and return it, and createMenus keeps the pointer in the struct. Qt's
// parent objects own what is made here, so the pointers are valid only as long as the menu bar
// lives. Nothing is connected yet; connectMenus does that and relies on these pointers being set.
QAction* addEntry(QMenu* menu, const QString& name, const QString& caption,
                  const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // The default argument is an empty key sequence, which leaves the entry without a shortcut.
    action->setShortcut(shortcut);
    return action;
}

// The mark given here is only a starting value: the settings, or for the priorities the options,
// set it again later. No handler is connected at this point, so setting it has no further effect.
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
    // A menu and the action that shows it in the bar are separate objects, so both get the name
    // and either can be looked up by its type and name.
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

// Meant to run once for a bar: a second call would append a second set of menus and move the
// pointers to it.
void MainWindowUi::createMenus(QMenuBar* bar)
{
    fileMenu = addMenu(bar, u"fileMenu"_s, u"&File"_s);
    actionDefaultSettings = addEntry(fileMenu, u"actionDefaultSettings"_s, u"Default Settings"_s);
    actionLoadSettings = addEntry(fileMenu, u"actionLoadSettings"_s, u"Load Settings"_s);
    actionSaveSettings = addEntry(fileMenu, u"actionSaveSettings"_s, u"Save Settings"_s);
    actionEditSettingsFile = addEntry(fileMenu, u"actionEditSettingsFile"_s, u"Edit INI File..."_s);
    actionFileComment = addEntry(fileMenu, u"actionFileComment"_s, u"File Comment..."_s);
    fileMenu->addSeparator();
    actionExit = addEntry(fileMenu, u"actionExit"_s, u"Exit"_s);

    editMenu = addMenu(bar, u"editMenu"_s, u"&Edit"_s);
    // The position in this array is the launch mode: launchSelectedZone casts it to LaunchMode, so
    // reordering the captions would change what they start. The doubled ampersand shows as a
    // single one, where a lone one would mark an access key.
    const std::array<QString, 3> launchCaptions = {
        u"Launch SubSpace && go to Zone"_s, u"Launch SubSpace with Zone"_s, u"Launch SubSpace"_s};
    for (std::size_t i = 0; i < launchCaptions.size(); ++i) {
        // All three share one object name, so the data set below is what tells them apart.
        actionLaunch[i] = addEntry(editMenu, u"actionLaunch"_s, launchCaptions[i]);
        actionLaunch[i]->setData(static_cast<int>(i));
    }
    editMenu->addSeparator();
    actionDownload = addEntry(editMenu, u"actionDownload"_s, u"Download"_s, Qt::Key_F5);
    editMenu->addSeparator();
    actionImportFavorites =
        addEntry(editMenu, u"actionImportFavorites"_s, u"Import SubSpace Favorite.lst..."_s);
    actionImportZoneDat =
        addEntry(editMenu, u"actionImportZoneDat"_s, u"Import Continuum Zone.dat..."_s);
    // These two shortcuts would clash with select all and undo in text boxes; connectMenus limits
    // them to the zone list.
    actionMoveUp = addEntry(editMenu, u"actionMoveUp"_s, u"Move up"_s, Qt::CTRL | Qt::Key_A);
    actionMoveDown = addEntry(editMenu, u"actionMoveDown"_s, u"Move down"_s, Qt::CTRL | Qt::Key_Z);
    actionRemove = addEntry(editMenu, u"actionRemove"_s, u"Remove"_s, Qt::CTRL | Qt::Key_R);
    actionRemoveMatching = addEntry(editMenu, u"actionRemoveMatching"_s, u"Remove matching"_s);
    actionRemoveOfflineZones =
        addEntry(editMenu, u"actionRemoveOfflineZones"_s, u"Remove offline zones"_s);
    // A standard key instead of a fixed one, so Qt picks the platform's usual binding, such as
    // Ctrl+F.
    actionFind = addEntry(editMenu, u"actionFind"_s, u"Find..."_s, QKeySequence::Find);
    editMenu->addSeparator();
    actionEditZone = addEntry(editMenu, u"actionEditZone"_s, u"Edit Zone..."_s);
    actionAddCustomZone = addEntry(editMenu, u"actionAddCustomZone"_s, u"Add Custom Zone..."_s);
    actionWatchZone = addEntry(editMenu, u"actionWatchZone"_s, u"Watch Zone..."_s);
    editMenu->addSeparator();
    actionHateList = addEntry(editMenu, u"actionHateList"_s, u"Hate List..."_s);
    actionHznpList = addEntry(editMenu, u"actionHznpList"_s, u"H.Z.N.P. List..."_s);
    actionPasswordList =
        addEntry(editMenu, u"actionPasswordList"_s, u"Password List..."_s, Qt::Key_F8);
    actionChatChannelsList =
        addEntry(editMenu, u"actionChatChannelsList"_s, u"Chat Channels List..."_s, Qt::Key_F11);

    viewMenu = addMenu(bar, u"viewMenu"_s, u"&View"_s);
    // Until settings are applied, the comment pane and the keeping of history are marked as on,
    // the status log and the pings as off.
    actionViewStatus = addCheckEntry(viewMenu, u"actionViewStatus"_s, u"Status"_s, false);
    actionViewComment = addCheckEntry(viewMenu, u"actionViewComment"_s, u"Comment"_s, true);
    actionPingZones = addCheckEntry(viewMenu, u"actionPingZones"_s, u"Ping Zones"_s, false);
    viewMenu->addSeparator();
    actionZoneHistory =
        addEntry(viewMenu, u"actionZoneHistory"_s, u"Zone History..."_s, Qt::CTRL | Qt::Key_H);
    actionKeepHistory =
        addCheckEntry(viewMenu, u"actionKeepHistory"_s, u"Keep Zone History"_s, true);
    actionClearHistory = addEntry(viewMenu, u"actionClearHistory"_s, u"Clear Zone History..."_s);

    optionsMenu = addMenu(bar, u"optionsMenu"_s, u"&Options"_s);
    actionSubSpacePath = addEntry(optionsMenu, u"actionSubSpacePath"_s, u"SubSpace Path..."_s);
    actionFonts = addEntry(optionsMenu, u"actionFonts"_s, u"Fonts..."_s);
    actionBackColor = addEntry(optionsMenu, u"actionBackColor"_s, u"Back Color..."_s);
    actionForeColor = addEntry(optionsMenu, u"actionForeColor"_s, u"Fore Color..."_s);
    optionsMenu->addSeparator();
    actionAutoDownload =
        addCheckEntry(optionsMenu, u"actionAutoDownload"_s, u"Auto download"_s, false);
    actionDownloadTime = addEntry(optionsMenu, u"actionDownloadTime"_s, u"Download Time..."_s);
    actionDownloadPauseTime =
        addEntry(optionsMenu, u"actionDownloadPauseTime"_s, u"Download Pause Time..."_s);
    optionsMenu->addSeparator();
    actionBackupFavorites =
        addEntry(optionsMenu, u"actionBackupFavorites"_s, u"Backup Favorite.lst"_s);
    actionRestoreFavorites =
        addEntry(optionsMenu, u"actionRestoreFavorites"_s, u"Restore Favorite.lst"_s);
    actionEditFavorites = addEntry(optionsMenu, u"actionEditFavorites"_s, u"Edit Favorite.lst"_s);
    optionsMenu->addSeparator();
    actionPriorityChanger =
        addEntry(optionsMenu, u"actionPriorityChanger"_s, u"Priority Changer..."_s, Qt::Key_F9);
    // updateOptionsMenu overwrites this mark from the options each time the menu opens.
    actionEnablePriorities =
        addCheckEntry(optionsMenu, u"actionEnablePriorities"_s, u"Enable Priorities"_s, false);

    // This is an entry placed directly in the bar, not a menu, so choosing it triggers it at once.
    // The remaining action of the struct, actionOpenMenuBar, stays null until connectMenus makes
    // it.
    actionAbout = bar->addAction(u"&About..."_s);
    actionAbout->setObjectName(u"actionAbout"_s);
}

} // namespace zonarium
