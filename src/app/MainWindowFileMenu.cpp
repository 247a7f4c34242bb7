// The File menu's commands over the settings file, and the settings that steer the list:
// the hate list and automatic download.
#include "app/MainWindow.h"

#include "app/FileCommentWindow.h"
#include "core/ListedIn.h"
#include "directory/DownloadController.h"
#include "history/HistoryKeeper.h"
#include "ping/LivePings.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::removeHatedZones()
{
    if (m_options.hateList.isEmpty()) {
        return; // nothing is listed in an empty text
    }
    const ListedInText hated(m_options.hateList);
    std::vector<int> rows;
    for (int row = m_zones.count() - 1; row >= 0; --row) {
        if (hated.contains(m_zones.at(row).name)) {
            rows.push_back(row);
        }
    }
    removeRowsKeepingView(std::move(rows));
}

void MainWindow::updateAutoDownloadButton()
{
    m_autoDownloadButton->setChecked(m_actionAutoDownload->isChecked());
}

void MainWindow::updateAutoDownloadTimer()
{
    m_download->setAutoDownload(m_actionAutoDownload->isChecked());
}

void MainWindow::restoreDefaultSettings()
{
    if (m_platform.messageBoxes->show(this, {u"Replace current settings with default settings ?"_s,
                                             MsgButtons::YesNo, MsgIcon::Question, 1}) !=
        MsgResult::Yes) {
        return;
    }
    applyDefaultSettings();
    updateAutoDownloadButton();
    updateAutoDownloadTimer();
    updateStatusLogPane();
    updateCommentPaneVisibility();
    m_pings->setEnabled(m_actionPingZones->isChecked());
    m_history->setKeeping(m_actionKeepHistory->isChecked());
    updatePriorityTimer();
}

void MainWindow::reloadSettings()
{
    if (m_platform.messageBoxes->show(this, {u"Replace current settings with previous settings ?"_s,
                                             MsgButtons::YesNo, MsgIcon::Question, 1}) ==
        MsgResult::Yes) {
        loadSettings();
        settleGameFolder();
    }
}

void MainWindow::saveSettingsNow()
{
    saveSettings();
}

void MainWindow::editSettingsFile()
{
    openInEditor([] { return settingsFilePath(); }, u"Couldn't open the settings file"_s);
}

bool MainWindow::openInEditor(const std::function<QString()>& file, const QString& failure)
{
    for (;;) {
        // The file goes to the desktop's editor as one argument, never through a shell.
        QString error;
        const QString path = file();
        if (m_platform.programs->startDetached(u"xdg-open"_s, {path}, QString(), error)) {
            return true;
        }
        // Without the desktop's opener, say which package brings it.
        QString text = u"Error:  "_s + error + u"\r\r"_s + failure + u"\r\r"_s + path;
        if (m_platform.programs->findOnPath(u"xdg-open"_s).isEmpty()) {
            text = failure + u"\r\r"_s + path +
                   u"\r\rThe command xdg-open is missing: install the package xdg-utils."_s;
        }
        const MsgResult answer = m_platform.messageBoxes->show(
            this, {text, MsgButtons::RetryCancel, MsgIcon::Information, 0});
        if (answer != MsgResult::Retry) {
            return false;
        }
    }
}

void MainWindow::showFileComment()
{
    if (m_fileComment.isNull()) {
        m_fileComment = new FileCommentWindow(m_options.fileComment, this);
        connect(m_fileComment, &FileCommentWindow::commentStored, this,
                [this](const QString& comment) { m_options.fileComment = comment; });
    }
    m_fileComment->show();
    m_fileComment->raise();
    m_fileComment->activateWindow();
}

} // namespace zonarium
