// The main window's menu tree, and the rules that enable and check entries as a menu opens.
#include "app/frmZonarium.h"

#include "app/ZoneListView.h"

#include <QMenuBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// The new action is owned by its menu, so the returned pointer is only for keeping in a member and
// must not be deleted. The object name is the member's name, which lets code look an entry up
// without its caption. An empty shortcut, the default, means none.
QAction* addEntry(QMenu* menu, const QString& name, const QString& caption,
                  const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

// The mark is set before createMenus makes its connections, and setChecked emits toggled rather
// than triggered, so giving an entry its starting state runs no handler.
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
    // The menu and the action that stands for it in the bar are separate objects, so both get the
    // name.
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

// Builds every entry first and connects most of them at the end, so the members used there are
// already set. Handlers hang on triggered, which a click or shortcut emits but setChecked does
// not. Code that changes a check mark itself must therefore call the matching update method.
void frmZonarium::createMenus()
{
    QMenuBar* bar = menuBar();

    mnuFile = addMenu(bar, u"mnuFile"_s, u"File"_s);
    mnuDefaultSettings = addEntry(mnuFile, u"mnuDefaultSettings"_s, u"Default Settings"_s);
    mnuLoadSettings = addEntry(mnuFile, u"mnuLoadSettings"_s, u"Load Settings"_s);
    mnuSaveSettings = addEntry(mnuFile, u"mnuSaveSettings"_s, u"Save Settings"_s);
    mnuEditINIFile = addEntry(mnuFile, u"mnuEditINIFile"_s, u"Edit INI File..."_s);
    mnuFileComment = addEntry(mnuFile, u"mnuFileComment"_s, u"File Comment..."_s);
    mnuFile->addSeparator();
    mnuExit = addEntry(mnuFile, u"mnuExit"_s, u"Exit"_s);

    mnuEdit = addMenu(bar, u"mnuEdit"_s, u"Edit"_s);
    // The order here is a contract: the position is the number given to mnuLaunchSubSpace_Click,
    // and mnuEdit_Click enables entries 0 and 1 by it. The doubled ampersand shows as a single
    // one; alone it would mark a mnemonic letter.
    const std::array<QString, 3> launchCaptions = {
        u"Launch SubSpace && go to Zone"_s, u"Launch SubSpace with Zone"_s, u"Launch SubSpace"_s};
    for (std::size_t i = 0; i < launchCaptions.size(); ++i) {
        // The three entries share one object name, so a lookup by name can't tell them apart; the
        // number stored as data does.
        mnuLaunchSubSpace[i] = addEntry(mnuEdit, u"mnuLaunchSubSpace"_s, launchCaptions[i]);
        mnuLaunchSubSpace[i]->setData(static_cast<int>(i));
        // The index is captured by value, because the loop variable is gone by the time the entry
        // is clicked.
        connect(mnuLaunchSubSpace[i], &QAction::triggered, this,
                [this, i] { mnuLaunchSubSpace_Click(static_cast<int>(i)); });
    }
    mnuEdit->addSeparator();
    // This caption holds only until the Edit menu first opens; mnuEdit_Click then replaces it with
    // the text of chkDownload.
    mnuDownload = addEntry(mnuEdit, u"mnuDownload"_s, u"Download"_s, Qt::Key_F5);
    mnuEdit->addSeparator();
    ImportSubSpaceFavoriteLst =
        addEntry(mnuEdit, u"ImportSubSpaceFavoriteLst"_s, u"Import SubSpace Favorite.lst..."_s);
    mnuImportContinuumZoneDat =
        addEntry(mnuEdit, u"mnuImportContinuumZoneDat"_s, u"Import Continuum Zone.dat..."_s);
    mnuMoveUp = addEntry(mnuEdit, u"mnuMoveUp"_s, u"Move up"_s, Qt::CTRL | Qt::Key_A);
    mnuMoveDown = addEntry(mnuEdit, u"mnuMoveDown"_s, u"Move down"_s, Qt::CTRL | Qt::Key_Z);
    mnuRemove = addEntry(mnuEdit, u"mnuRemove"_s, u"Remove"_s, Qt::CTRL | Qt::Key_R);
    mnuRemoveMatching = addEntry(mnuEdit, u"mnuRemoveMatching"_s, u"Remove matching"_s);
    mnuRemoveOfflineZones =
        addEntry(mnuEdit, u"mnuRemoveOfflineZones"_s, u"Remove offline zones"_s);
    mnuEdit->addSeparator();
    mnuEditZone = addEntry(mnuEdit, u"mnuEditZone"_s, u"Edit Zone..."_s);
    mnuAddCustomZone = addEntry(mnuEdit, u"mnuAddCustomZone"_s, u"Add Custom Zone..."_s);
    mnuEdit->addSeparator();
    mnuHateList = addEntry(mnuEdit, u"mnuHateList"_s, u"Hate List..."_s);
    mnuHZNPList = addEntry(mnuEdit, u"mnuHZNPList"_s, u"H.Z.N.P. List..."_s);
    mnuPasswordList = addEntry(mnuEdit, u"mnuPasswordList"_s, u"Password List..."_s, Qt::Key_F8);
    mnuChatChannelsList =
        addEntry(mnuEdit, u"mnuChatChannelsList"_s, u"Chat Channels List..."_s, Qt::Key_F11);

    mnuView = addMenu(bar, u"mnuView"_s, u"View"_s);
    // For the two View entries the mark is itself the setting: SaveINI writes it to the file and
    // DefaultINI puts back these same starting values, off and on.
    mnuViewStatus = addCheckEntry(mnuView, u"mnuViewStatus"_s, u"Status"_s, false);
    mnuViewComment = addCheckEntry(mnuView, u"mnuViewComment"_s, u"Comment"_s, true);

    mnuOptions = addMenu(bar, u"mnuOptions"_s, u"Options"_s);
    mnuSubSpacePath = addEntry(mnuOptions, u"mnuSubSpacePath"_s, u"SubSpace Path..."_s);
    mnuFonts = addEntry(mnuOptions, u"mnuFonts"_s, u"Fonts..."_s);
    mnuBackColor = addEntry(mnuOptions, u"mnuBackColor"_s, u"Back Color..."_s);
    mnuForeColor = addEntry(mnuOptions, u"mnuForeColor"_s, u"Fore Color..."_s);
    mnuOptions->addSeparator();
    // This mark is the setting too. UpdateAutoDownload starts or stops the timer by it, and
    // UpdatechkAutoDownload copies it to the check box.
    mnuAutoDownload = addCheckEntry(mnuOptions, u"mnuAutoDownload"_s, u"Auto download"_s, false);
    mnuDownloadTime = addEntry(mnuOptions, u"mnuDownloadTime"_s, u"Download Time..."_s);
    mnuDownloadPauseTime =
        addEntry(mnuOptions, u"mnuDownloadPauseTime"_s, u"Download Pause Time..."_s);
    mnuOptions->addSeparator();
    mnuBackupFavoritelst =
        addEntry(mnuOptions, u"mnuBackupFavoritelst"_s, u"Backup Favorite.lst"_s);
    mnuRestoreFavoritelst =
        addEntry(mnuOptions, u"mnuRestoreFavoritelst"_s, u"Restore Favorite.lst"_s);
    mnuEditFavoritelst = addEntry(mnuOptions, u"mnuEditFavoritelst"_s, u"Edit Favorite.lst"_s);
    mnuOptions->addSeparator();
    mnuPriorityChanger =
        addEntry(mnuOptions, u"mnuPriorityChanger"_s, u"Priority Changer..."_s, Qt::Key_F9);
    // Unlike the other check entries, this mark only mirrors m_options.EnablePriorities and is
    // refreshed whenever the Options menu opens.
    mnuEnablePriorities =
        addCheckEntry(mnuOptions, u"mnuEnablePriorities"_s, u"Enable Priorities"_s, false);

    // About sits directly in the bar as an action with no menu under it, so one click triggers it.
    mnuAbout = bar->addAction(u"About..."_s);
    mnuAbout->setObjectName(u"mnuAbout"_s);

    // aboutToShow comes before the menu is drawn, so the states set in the handler are the ones
    // the user sees.
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmZonarium::mnuEdit_Click);
    // A default entry, which Qt draws emphasized, lasts for one opening only; without this it
    // would still be marked the next time the menu is shown.
    connect(mnuEdit, &QMenu::aboutToHide, this, [this] { mnuEdit->setDefaultAction(nullptr); });
    connect(mnuOptions, &QMenu::aboutToShow, this, &frmZonarium::mnuOptions_Click);
    connect(mnuDefaultSettings, &QAction::triggered, this, &frmZonarium::mnuDefaultSettings_Click);
    connect(mnuLoadSettings, &QAction::triggered, this, &frmZonarium::mnuLoadSettings_Click);
    connect(mnuSaveSettings, &QAction::triggered, this, &frmZonarium::mnuSaveSettings_Click);
    connect(mnuEditINIFile, &QAction::triggered, this, &frmZonarium::mnuEditINIFile_Click);
    connect(mnuFileComment, &QAction::triggered, this, &frmZonarium::mnuFileComment_Click);
    connect(mnuExit, &QAction::triggered, this, &frmZonarium::mnuExit_Click);
    connect(mnuDownload, &QAction::triggered, this, &frmZonarium::mnuDownload_Click);
    connect(mnuAutoDownload, &QAction::triggered, this, &frmZonarium::mnuAutoDownload_Click);
    connect(mnuDownloadTime, &QAction::triggered, this, &frmZonarium::mnuDownloadTime_Click);
    connect(mnuDownloadPauseTime, &QAction::triggered, this,
            &frmZonarium::mnuDownloadPauseTime_Click);
    connect(mnuHateList, &QAction::triggered, this, &frmZonarium::mnuHateList_Click);
    connect(mnuHZNPList, &QAction::triggered, this, &frmZonarium::mnuHZNPList_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmZonarium::mnuAbout_Click);
    connect(mnuPasswordList, &QAction::triggered, this, &frmZonarium::mnuPasswordList_Click);
    connect(mnuFonts, &QAction::triggered, this, &frmZonarium::mnuFonts_Click);
    connect(mnuEditZone, &QAction::triggered, this, &frmZonarium::mnuEditZone_Click);
    connect(mnuAddCustomZone, &QAction::triggered, this, &frmZonarium::mnuAddCustomZone_Click);
    connect(mnuBackColor, &QAction::triggered, this, &frmZonarium::mnuBackColor_Click);
    connect(mnuForeColor, &QAction::triggered, this, &frmZonarium::mnuForeColor_Click);
    connect(mnuChatChannelsList, &QAction::triggered, this,
            &frmZonarium::mnuChatChannelsList_Click);
    // The handler inverts the option itself and does not read the mark. The two agree because
    // mnuOptions_Click copies the option to the mark first: with the option false the menu opens
    // unchecked, the click checks the entry, and the handler sets the option to true.
    connect(mnuEnablePriorities, &QAction::triggered, this,
            &frmZonarium::mnuEnablePriorities_Click);
    connect(mnuPriorityChanger, &QAction::triggered, this, &frmZonarium::mnuPriorityChanger_Click);
    connect(mnuMoveUp, &QAction::triggered, this, &frmZonarium::mnuMoveUp_Click);
    connect(mnuMoveDown, &QAction::triggered, this, &frmZonarium::mnuMoveDown_Click);
    connect(mnuRemove, &QAction::triggered, this, &frmZonarium::mnuRemove_Click);
    connect(mnuRemoveMatching, &QAction::triggered, this, &frmZonarium::mnuRemoveMatching_Click);
    connect(mnuRemoveOfflineZones, &QAction::triggered, this,
            &frmZonarium::mnuRemoveOfflineZones_Click);
    // The game folder's Favorite.lst and the zone-file imports.
    connect(mnuSubSpacePath, &QAction::triggered, this, &frmZonarium::mnuSubSpacePath_Click);
    connect(mnuBackupFavoritelst, &QAction::triggered, this,
            &frmZonarium::mnuBackupFavoritelst_Click);
    connect(mnuRestoreFavoritelst, &QAction::triggered, this,
            &frmZonarium::mnuRestoreFavoritelst_Click);
    connect(mnuEditFavoritelst, &QAction::triggered, this, &frmZonarium::mnuEditFavoritelst_Click);
    connect(ImportSubSpaceFavoriteLst, &QAction::triggered, this,
            &frmZonarium::ImportSubSpaceFavoriteLst_Click);
    connect(mnuImportContinuumZoneDat, &QAction::triggered, this,
            &frmZonarium::mnuImportContinuumZoneDat_Click);
    // A checkable entry has already inverted its check mark when it triggers.
    connect(mnuViewStatus, &QAction::triggered, this, &frmZonarium::UpdateViewStatus);
    connect(mnuViewComment, &QAction::triggered, this, &frmZonarium::UpdateViewComment);
}

// Runs each time the Edit menu is about to open and derives the states afresh from the list. The
// selection index counts from 0, and a negative one means that no zone is selected. The third
// launch entry needs no zone, so it is left alone and stays enabled.
void frmZonarium::mnuEdit_Click()
{
    const int sel = lstZones->listIndex();
    const int n = lstZones->lineCount();
    mnuLaunchSubSpace[0]->setEnabled(sel >= 0);
    mnuLaunchSubSpace[1]->setEnabled(sel >= 0);
    // Row 0 is already at the top, so it can't move up; the test also rules out having no
    // selection.
    mnuMoveUp->setEnabled(sel > 0);
    // The last row is n - 1. With 5 zones, row 3 can move down since 3 < 4, but row 4 can't. An
    // empty list has no selection and fails the first test.
    mnuMoveDown->setEnabled(sel >= 0 && sel < n - 1);
    mnuRemove->setEnabled(sel >= 0);
    mnuRemoveMatching->setEnabled(sel >= 0);
    // This works on the whole list, so it needs zones but no selection.
    mnuRemoveOfflineZones->setEnabled(n != 0);
    mnuEditZone->setEnabled(sel >= 0);
    // The entry and the button stand for the same command, so the entry takes whatever caption the
    // button has at this moment.
    mnuDownload->setText(chkDownload->text());
}

void frmZonarium::mnuOptions_Click()
{
    // Favorite.lst is edited through the desktop's opener, so the entry is greyed out when
    // xdg-open is not on the path. The search is made at every opening of the menu.
    mnuEditFavoritelst->setEnabled(!m_platform.programs->findOnPath(u"xdg-open"_s).isEmpty());
    // setChecked does not emit triggered, so this refresh doesn't run mnuEnablePriorities_Click
    // and flip the option back.
    mnuEnablePriorities->setChecked(m_options.EnablePriorities);
}

} // namespace zonarium
