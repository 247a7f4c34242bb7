// Downloading the zone list: the download button and its stages, automatic download, the
// merge into the list, and the times and lists that steer it.
#include "app/MainWindow.h"

#include "app/TextContrast.h"
#include "dialogs/InputDialog.h"
#include "directory/DownloadController.h"
#include "directory/ZoneListMerge.h"
#include "ping/LivePings.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::downloadButtonToggled()
{
    // The button springs back at once; the controller knows whether to start or stop.
    if (!m_ui.downloadButton->isChecked()) {
        return;
    }
    m_ui.downloadButton->setChecked(false);
    m_download->press(downloadSettings());
}

DownloadSettings MainWindow::downloadSettings() const
{
    return {m_ui.directoryServerBox->currentText(), m_options.directoryPort, m_options.downloadTime,
            m_options.downloadPauseTime};
}

void MainWindow::pressDownload()
{
    m_ui.downloadButton->setChecked(true);
}

void MainWindow::autoDownloadButtonToggled()
{
    m_ui.actionAutoDownload->setChecked(m_ui.autoDownloadButton->isChecked());
    updateAutoDownloadTimer();
}

void MainWindow::autoDownloadActionToggled()
{
    updateAutoDownloadButton();
    updateAutoDownloadTimer();
}

void MainWindow::autoDownloadTick()
{
    if (m_download->tick(downloadSettings())) {
        m_ui.downloadButton->setChecked(true);
    }
}

std::optional<quint8> MainWindow::askForSeconds(const QString& title, const QString& message,
                                                quint8 current)
{
    // The box takes only 0 to 255, yet can be left empty: that is refused instead of
    // silently becoming 0.
    const std::optional<int> seconds = InputDialog::getWholeNumber(
        this,
        {title, message, current, 0, 255, title + u": enter a number of seconds from 0 to 255."_s},
        *m_platform.messageBoxes);
    if (!seconds) {
        return std::nullopt;
    }
    return static_cast<quint8>(*seconds);
}

void MainWindow::askDownloadTime()
{
    if (const std::optional<quint8> seconds = askForSeconds(
            u"Download Time"_s,
                  u"Enter time (in seconds) to wait for auto download to be completed, after "
                  u"which download would restart:\r(Default is 10)"_s,
                  m_options.downloadTime)) {
        m_options.downloadTime = *seconds;
    }
}

void MainWindow::askDownloadPauseTime()
{
    if (const std::optional<quint8> seconds = askForSeconds(
            u"Download Pause Time"_s,
            u"Enter time (in seconds) to wait between auto downloads:\r(Default is 3)"_s,
            m_options.downloadPauseTime)) {
        m_options.downloadPauseTime = *seconds;
    }
}

void MainWindow::editHateList()
{
    if (const std::optional<QString> list = InputDialog::getText(
            this, u"Hate List"_s, u"Enter zone(s) which you don't want to see in Zonarium:"_s,
            m_options.hateList)) {
        m_options.hateList = *list;
        removeHatedZones();
    }
}

void MainWindow::editHznpList()
{
    if (const std::optional<QString> list = InputDialog::getText(
            this, u"H.Z.N.P. List"_s,
            u"Enter zone(s) which number of players you don't want to be updated:"_s,
            m_options.hznpList)) {
        m_options.hznpList = *list;
    }
}

void MainWindow::zoneListMerged(const MergeOutcome& outcome)
{
    updateCaption();
    appendStatus(u"%1 zones, %2 online"_s.arg(m_zones.count()).arg(m_zones.onlineCount()));
    m_pings->downloadCompleted();
    if (outcome.refused > 0) {
        reportZoneListFull(outcome.refused);
    }
    updateCommentPane();
    m_counts->downloadCounts(outcome.counts);
}

qint16 MainWindow::findDirectoryServer(const QString& name) const
{
    const QString lowered = name.toLower();
    for (int i = 0; i < m_ui.directoryServerBox->count(); ++i) {
        if (m_ui.directoryServerBox->itemText(i).toLower() == lowered) {
            return static_cast<qint16>(i + 1);
        }
    }
    return 0;
}

void MainWindow::rememberDirectoryServer()
{
    const QString name = m_ui.directoryServerBox->currentText();
    if (findDirectoryServer(name) == 0) {
        m_ui.directoryServerBox->addItem(name);
        m_ui.directoryServerBox->setCurrentIndex(m_ui.directoryServerBox->count() - 1);
    }
}

void MainWindow::setDownloadColor(DownloadColor color)
{
    m_downloadColor = color;
    // One palette per colour, made once: every new palette has a new cache key, and the style
    // would keep another cached picture of the button for each download for ever.
    std::optional<QPalette>& made = m_downloadPalettes[static_cast<std::size_t>(color)];
    if (!made) {
        QPalette palette = m_ui.downloadButton->palette();
        const QPalette standard = QApplication::palette(m_ui.downloadButton);
        switch (color) {
        case DownloadColor::Normal:
            palette.setColor(QPalette::ButtonText, standard.color(QPalette::ButtonText));
            break;
        case DownloadColor::Yellow:
            palette.setColor(QPalette::ButtonText, readableOn(QColor(255, 255, 0), standard.color(QPalette::Button)));
            break;
        case DownloadColor::Green:
            palette.setColor(QPalette::ButtonText, readableOn(QColor(0, 255, 0), standard.color(QPalette::Button)));
            break;
        case DownloadColor::Red:
            palette.setColor(QPalette::ButtonText, readableOn(QColor(255, 0, 0), standard.color(QPalette::Button)));
            break;
        }
        // Every colour set on its own, so the widget takes the palette as it is instead of
        // resolving it into a new one at each change.
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                palette.setColor(g, r, palette.color(g, r));
            }
        }
        made = palette;
    }
    m_ui.downloadButton->setPalette(*made);
}

void MainWindow::setBusyPointer(bool busy)
{
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace zonarium
