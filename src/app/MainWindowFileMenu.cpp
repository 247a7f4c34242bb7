// The File menu's commands over the settings file, and the settings that steer the list:
// the hate list and automatic download.
#include "app/MainWindow.h"

#include "app/DownloadControls.h"
#include "app/FileCommentWindow.h"
#include "app/GameFolderCommands.h"
#include "app/OpenInEditor.h"
#include "app/PriorityCommands.h"
#include "directory/DownloadController.h"
#include "history/HistoryKeeper.h"
#include "ping/LivePings.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::restoreDefaultSettings()
{
    if (m_platform.messageBoxes->show(this, {u"Replace current settings with default settings ?"_s,
                                             MsgButtons::YesNo, MsgIcon::Question, 1}) !=
        MsgResult::Yes) {
        return;
    }
    // Comes before the calls below, which carry the new values to the parts that act on them. The
    // pings and the history take theirs from the menu entries' check marks, so running those calls
    // first would hand them the old state.
    applyDefaultSettings();
    m_downloadControls->autoDownloadChanged();
    updateStatusLogPane();
    updateCommentPaneVisibility();
    m_pings->setEnabled(m_ui.actionPingZones->isChecked());
    m_history->setKeeping(m_ui.actionKeepHistory->isChecked());
    m_priorities->optionsChanged();
}

void MainWindow::reloadSettings()
{
    if (m_platform.messageBoxes->show(this, {u"Replace current settings with previous settings ?"_s,
                                             MsgButtons::YesNo, MsgIcon::Question, 1}) ==
        MsgResult::Yes) {
        // Reads the file over the settings in memory, so changes not yet saved are lost; any
        // answer but Yes keeps them.
        loadSettings();
        m_gameFolder->settle();
    }
}

void MainWindow::saveSettingsNow()
{
    saveSettings();
}

void MainWindow::editSettingsFile()
{
    openInEditor(this, *m_platform.programs, *m_platform.messageBoxes, [] { return settingsFilePath(); },
                 u"Couldn't open the settings file"_s);
}

void MainWindow::showFileComment()
{
    // The QPointer turns null by itself once the window is destroyed, so the next call builds a
    // new one from the comment then held in the options. While the window exists it is reused, and
    // the connection is made just once for it.
    if (m_fileComment.isNull()) {
        m_fileComment = new FileCommentWindow(m_options.fileComment, this);
        // Updates the options in memory only; the settings file is not written here.
        connect(m_fileComment, &FileCommentWindow::commentStored, this,
                [this](const QString& comment) { m_options.fileComment = comment; });
    }
    m_fileComment->show();
    m_fileComment->raise();
    m_fileComment->activateWindow();
}

} // namespace zonarium
